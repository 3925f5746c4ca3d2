# A pitch that hits the batter's body in a whole CPU game (the season's game
# SEED, seeded SEED), found with the game log and kept with its step:
#   - the game passes the season's checks (the box score's hit batsmen equal
#     the event stream's);
#   - the hit-by-pitch event is posted at step STEP;
#   - the batter is awarded first base: a runner reaches first before the
#     next pitch is released.
#   cmake -DVARDLE=path -DWORK=dir -DSEED=N -DSTEP=S -P hit_batter_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name VARDLE_TEST_GAME_STEPS VARDLE_TEST_HUMAN_SIDE VARDLE_TEST_GAME_DIGEST VARDLE_TEST_GENERATED_LEAGUE)
  unset(ENV{${name}})
endforeach()
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAMES} 1)
set(ENV{VARDLE_TEST_FIRST_GAME} ${SEED})
set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
execute_process(COMMAND ${VARDLE} --headless RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${WORK}/out.txt "${out}")
if(NOT status EQUAL 0 OR NOT out MATCHES "season: 1 games played, 0 faults")
  message(FATAL_ERROR "game ${SEED} did not play out and pass its checks (see ${WORK}/out.txt)")
endif()
file(READ ${WORK}/game.log log)
string(REGEX MATCH "event step=${STEP} code=33 name=EVT_PITCH_HIT_BATTER [^\n]*\n" hit "${log}")
if(NOT hit)
  message(FATAL_ERROR "no hit-by-pitch event at step ${STEP} (see ${WORK}/game.log)")
endif()
string(FIND "${log}" "${hit}" at)
string(SUBSTRING "${log}" ${at} -1 after)
string(FIND "${after}" "name=EVT_PITCH_RELEASED" next)
if(next GREATER_EQUAL 0)
  string(SUBSTRING "${after}" 0 ${next} after)
endif()
if(NOT after MATCHES "name=EVT_RUNNER_BASE a=[0-9]+ b=1\n")
  message(FATAL_ERROR "after the hit-by-pitch at step ${STEP} no runner reached first before the next pitch")
endif()
