# A game with a person's side: the visitors played from controller 0
# (VARDLE_TEST_HUMAN_SIDE=0) by a committed input script that takes a pitch
# and swings at fixed frames, against the computer. Run A
# plays the script and records its input (--record); run B plays A's
# recording. Both must write the same game log (every event, and the box
# score when the game ends) and print the same digests. The game must move
# on under the person's control: pitches thrown, the scripted swings made,
# outs made, and a pitch taken before the first swing. No hash is kept:
# tuning changes would rewrite it.
# With -DPATTERN_FROM=F, controller 0 then repeats a pattern every 97 frames
# from frame F on (cross held half a second, then circle tapped): at bat he
# swings, in the field he chooses, winds up and confirms his pitches. Then
# the person's side must pitch in the bottom of the first. He never moves
# the fielder he controls; his side's other fielders still chase a ball he
# leaves, so the game goes on. -DHALVES=N asks for at least N half-innings.
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script -DSTEPS=N [-DEVERY=M]
#         [-DPATTERN_FROM=F -DHALVES=N] -P human_game_run.cmake
file(MAKE_DIRECTORY ${WORK})
if(NOT EVERY)
  set(EVERY 250)
endif()
math(EXPR frames "${STEPS} + 2000")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
set(ENV{VARDLE_TEST_GAME_DIGEST} ${EVERY})

set(script ${WORK}/script.input)
file(READ ${INPUT} text)
if(PATTERN_FROM)
  math(EXPR last "${frames} - 100")
  foreach(f RANGE ${PATTERN_FROM} ${last} 97)
    math(EXPR up "${f} + 30")
    math(EXPR circle "${f} + 45")
    math(EXPR circle_up "${f} + 48")
    string(APPEND text "${f} pad 0 analog cross\n${up} pad 0 analog\n${circle} pad 0 analog circle\n"
                       "${circle_up} pad 0 analog\n")
  endforeach()
endif()
file(WRITE ${script} "${text}")

function(run_game name)
  set(log ${WORK}/${name}.log)
  file(REMOVE ${log})
  set(ENV{VARDLE_TEST_GAME_LOG} ${log})
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  foreach(line "test hook: side 0 played from controller 0" "shut down in order")
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: missing \"${line}\"\n${out}")
    endif()
  endforeach()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  set(${name}_digests "${digests}" PARENT_SCOPE)
  file(READ ${log} text)
  set(${name}_log "${text}" PARENT_SCOPE)
endfunction()

run_game(recorded --input ${script} --record ${WORK}/recorded.input)
run_game(replayed --input ${WORK}/recorded.input)

list(LENGTH recorded_digests ndigests)
if(ndigests LESS 3)
  message(FATAL_ERROR "expected digests, got: ${recorded_digests}")
endif()
if(NOT recorded_digests STREQUAL replayed_digests)
  message(FATAL_ERROR "the replay prints other digests:\n${recorded_digests}\n---\n${replayed_digests}")
endif()
if(NOT recorded_log STREQUAL replayed_log)
  message(FATAL_ERROR "the replay writes another game log (${WORK}/recorded.log, ${WORK}/replayed.log)")
endif()

# The person's side at bat: pitches come, he takes one, then swings; outs
# are made.
foreach(what EVT_PITCH_RELEASED EVT_BATTER_OFFERS EVT_PLAYER_OUT EVT_BAT_CONTACT EVT_HALF_INNING)
  string(REGEX MATCHALL "name=${what} " found "${recorded_log}")
  list(LENGTH found n)
  set(count_${what} ${n})
endforeach()
if(count_EVT_PITCH_RELEASED LESS 4 OR count_EVT_BATTER_OFFERS LESS 1 OR count_EVT_PLAYER_OUT LESS 1)
  message(FATAL_ERROR "the game did not move on: ${count_EVT_PITCH_RELEASED} pitches, ${count_EVT_BATTER_OFFERS} "
                      "swings, ${count_EVT_PLAYER_OUT} outs\n${recorded_log}")
endif()
string(FIND "${recorded_log}" "name=EVT_BATTER_OFFERS " swing)
string(SUBSTRING "${recorded_log}" 0 ${swing} before)
if(NOT before MATCHES "name=EVT_(BALL|STRIKE) ")
  message(FATAL_ERROR "no pitch was taken before the first swing\n${before}")
endif()
if(PATTERN_FROM)
  string(FIND "${recorded_log}" "name=EVT_HALF_INNING a=1 b=1" bottom)
  if(bottom EQUAL -1)
    message(FATAL_ERROR "no bottom of the first in ${STEPS} steps (${WORK}/recorded.log)")
  endif()
  string(SUBSTRING "${recorded_log}" ${bottom} -1 fielding)
  string(REGEX MATCHALL "name=EVT_PITCH_RELEASED " pitched "${fielding}")
  list(LENGTH pitched n)
  # One pitch shows his side took the mound.
  if(n LESS 1)
    message(FATAL_ERROR "the person's side pitched ${n} times in the bottom of the first (${WORK}/recorded.log)")
  endif()
endif()
if(HALVES)
  math(EXPR halves "${count_EVT_HALF_INNING} - 1")
  if(halves LESS HALVES)
    message(FATAL_ERROR "only ${halves} half-innings ended in ${STEPS} steps (${WORK}/recorded.log)")
  endif()
endif()
message(STATUS "${count_EVT_PITCH_RELEASED} pitches, ${count_EVT_BATTER_OFFERS} swings, "
               "${count_EVT_BAT_CONTACT} balls hit, ${count_EVT_PLAYER_OUT} outs, ${count_EVT_HALF_INNING} half-innings")
