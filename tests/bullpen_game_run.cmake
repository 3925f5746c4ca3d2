# The bullpen in a whole program: the visitors played from controller 0
# (VARDLE_TEST_HUMAN_SIDE=0) by a committed input script send a reliever
# to warm up in their first fielding half and bring him in from the list of
# pitchers warming up. Run A plays the script and records its input; run B
# plays the recording. The overlay's log must show the pause going through
# Substitutions3_Menu, BullPen_Menu, BullPen2_Menu and back to
# BullPen_Menu before the game goes on; the game's log must show the
# visitors' pitcher changed (lineup event, side 0, position 1) while the
# game stood paused. Both runs write the same logs and the same digests.
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script -P bullpen_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_GAME_STEPS} 20000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 600)
set(frames 7700)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 3)
    message(FATAL_ERROR "${name}: expected at least 3 game digests, got ${count}\n${out}")
  endif()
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

# The menus of the overlay's log in order, each once where it changed.
file(STRINGS ${WORK}/a.hud.log lines)
set(menus "")
set(last "")
set(pauseStep "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step ([0-9]+) menu ([^ ]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(menu ${CMAKE_MATCH_2})
  if(menu STREQUAL "BullPen2_Menu")
    set(pauseStep ${CMAKE_MATCH_1})
  endif()
  if(menu MATCHES "^HUD_(Menu|MenuL|MenuR|PitchCam|BannerL)$")
    set(menu GAME)
  endif()
  if(NOT menu STREQUAL last)
    list(APPEND menus ${menu})
    set(last ${menu})
  endif()
endforeach()
set(expected GAME Pause2_Replay_Menu Substitutions3_Menu BullPen_Menu BullPen2_Menu BullPen_Menu GAME)
string(FIND "${menus}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the menus did not go ${expected}; the log's menus: ${menus}")
endif()

# The reliever came in at the visitors' position 1 while the pause stood.
if(NOT a_game MATCHES "event step=${pauseStep} code=5 name=EVT_LINEUP_SET a=0 b=1")
  message(FATAL_ERROR "no pitching change of the visitors at step ${pauseStep} in the game log")
endif()
