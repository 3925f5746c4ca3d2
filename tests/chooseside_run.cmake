# The pause's choose-side page in a whole program: controller 0 plays the
# visitors (VARDLE_TEST_HUMAN_SIDE=0) in the test hook's game, set in the
# top of the ninth with the home side ahead 1-0 so it is short. The script
# pauses before the first pitch, takes Controller to ChooseSide_Menu, moves
# pad 0 from the away side to the middle and advances. Run A plays the
# script and records its input; run B plays the recording. The overlay's
# log must go from the game through Pause2_Menu and ChooseSide_Menu back to
# the game; afterwards the visitors' batters swing at pitches (a person's
# batter whose pad does nothing never offers at a pitch, so only the
# computer can have swung); the game ends with its box score. Both runs
# write the same logs and digests.
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script -P chooseside_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_SITUATION} 9:0:0:1:0:0)
set(ENV{VARDLE_TEST_GAME_DIGEST} 600)
set(frames 12000)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(FIND "${out}" "test hook: game over, quitting" over)
  if(over EQUAL -1)
    message(FATAL_ERROR "${name}: the game did not end within ${frames} frames\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  file(READ ${WORK}/${name}.hud.log hud)
  file(READ ${WORK}/${name}.game.log game)
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_hud "${hud}" PARENT_SCOPE)
  set(${name}_game "${game}" PARENT_SCOPE)
endfunction()

run_game(a --input ${INPUT} --record ${WORK}/a.input)
run_game(b --input ${WORK}/a.input)
if(NOT a_digests STREQUAL b_digests)
  message(FATAL_ERROR "the replay's game differs:\n${a_digests}\n---\n${b_digests}")
endif()
if(NOT a_hud STREQUAL b_hud)
  message(FATAL_ERROR "the replay wrote a different overlay log")
endif()
if(NOT a_game STREQUAL b_game)
  message(FATAL_ERROR "the replay wrote a different game log")
endif()

# The menus of the overlay's log in order, each once where it changed, and
# the step at which the page was left.
file(STRINGS ${WORK}/a.hud.log lines)
set(menus "")
set(last "")
set(sideStep "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step ([0-9]+) menu ([^ ]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(menu ${CMAKE_MATCH_2})
  if(menu STREQUAL "ChooseSide_Menu")
    set(sideStep ${CMAKE_MATCH_1})
  endif()
  if(menu MATCHES "^HUD_(Menu|MenuL|MenuR|PitchCam|BannerL)$")
    set(menu GAME)
  endif()
  if(NOT menu STREQUAL last)
    list(APPEND menus ${menu})
    set(last ${menu})
  endif()
endforeach()
set(expected GAME Pause2_Menu ChooseSide_Menu GAME)
string(FIND "${menus}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the menus did not go ${expected}; the log's menus: ${menus}")
endif()

# Before the page no visitor offered at a pitch; after it they do.
string(REGEX MATCHALL "event step=[0-9]+ code=[0-9]+ name=EVT_BATTER_OFFERS" offers "${a_game}")
set(before 0)
set(after 0)
foreach(offer IN LISTS offers)
  string(REGEX MATCH "step=([0-9]+)" _ "${offer}")
  if(CMAKE_MATCH_1 LESS_EQUAL sideStep)
    math(EXPR before "${before} + 1")
  else()
    math(EXPR after "${after} + 1")
  endif()
endforeach()
if(NOT before EQUAL 0 OR after EQUAL 0)
  message(FATAL_ERROR "the visitors' batters offered ${before} times before the side change (step ${sideStep}) "
                      "and ${after} times after it: the computer did not take the side")
endif()
if(NOT a_game MATCHES "name=EVT_GAME_OVER " OR NOT a_game MATCHES "innings: 9")
  message(FATAL_ERROR "no game over or line score in ${WORK}/a.game.log")
endif()
