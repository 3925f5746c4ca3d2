# The pause in a whole program: the visitors played from controller 0
# (VARDLE_TEST_HUMAN_SIDE=0) by a committed input script, with the overlay's
# log (VARDLE_TEST_HUD_LOG), which also follows the pause's menus. Run A
# plays the script and records its input; run B plays the recording. The
# log of A must show, in order: R2 between pitches opens the quick keys, L1
# the lineups, and cross there goes back to the game; START between
# pitches opens the pause menu the play state calls for (no replay yet:
# Pause2_Menu), and Team Options, Team Setup and cross reach the team
# set-up page and leave the pause; START while the pitch is under way opens
# Pause3_Menu and cross on Resume (the first item) closes it; pulling
# controller 0 pauses on the pulled-controller menu, and plugging it back
# and Resume go on. Both runs write the same log, the same pictures and the
# same game digests.
# With -DGOLDEN=ON (optimized builds) the pause menu as it opens (frame
# 1020: Pause2_Menu, Resume lit) is a golden picture (SHA-256 of the PNG
# file; a change prints the new hash to put here, after looking at WORK/a).
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script [-DGOLDEN=ON] -P pause_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)
set(frames 1900)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --dump-frames ${WORK}/${name} --dump-every 10 ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 3)
    message(FATAL_ERROR "${name}: expected at least 3 game digests, got ${count}\n${out}")
  endif()
  file(READ ${WORK}/${name}.hud.log log)
  file(GLOB pictures ${WORK}/${name}/*.png)
  set(hashes "")
  foreach(p IN LISTS pictures)
    file(SHA256 ${p} h)
    get_filename_component(n ${p} NAME)
    string(APPEND hashes "${n} ${h}\n")
  endforeach()
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_log "${log}" PARENT_SCOPE)
  set(${name}_pictures "${hashes}" PARENT_SCOPE)
endfunction()

run_game(a --input ${INPUT} --record ${WORK}/a.input)
run_game(b --input ${WORK}/a.input)
if(NOT a_digests STREQUAL b_digests)
  message(FATAL_ERROR "the replay's game differs:\n${a_digests}\n---\n${b_digests}")
endif()
if(NOT a_log STREQUAL b_log)
  message(FATAL_ERROR "the replay wrote a different overlay log")
endif()
if(NOT a_pictures STREQUAL b_pictures)
  message(FATAL_ERROR "the replay drew different pictures:\n${a_pictures}\n---\n${b_pictures}")
endif()

# The menus of the log in order, each shown once where it changed.
file(STRINGS ${WORK}/a.hud.log lines)
set(menus "")
set(last "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step [0-9]+ menu ([^ ]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(menu ${CMAKE_MATCH_1})
  if(menu MATCHES "^HUD_(Menu|MenuL|MenuR|PitchCam)$")
    set(menu GAME)
  endif()
  if(NOT menu STREQUAL last)
    list(APPEND menus ${menu})
    set(last ${menu})
  endif()
endforeach()
set(expected GAME QuickKey_Menu Lineups_Menu GAME Pause2_Menu Pause_Options1_Menu TeamSetup_Menu GAME Pause3_Menu GAME
             Pause_ControllerPulled_Menu GAME)
set(rest "${menus}")
foreach(want IN LISTS expected)
  list(FIND rest ${want} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menus did not go ${expected}; the log's menus: ${menus}")
  endif()
  math(EXPR at "${at} + 1")
  list(LENGTH rest n)
  if(at LESS n)
    list(SUBLIST rest ${at} -1 rest)
  else()
    set(rest "")
  endif()
endforeach()

# The team set-up page's titles as R1 turns it: "Setup", "Gameplay",
# "Controls".
set(pages "")
set(lastPage "")
foreach(line IN LISTS lines)
  if(line MATCHES "^step [0-9]+ menu TeamSetup_Menu .* page \"([A-Za-z]+)\"")
    if(NOT CMAKE_MATCH_1 STREQUAL lastPage)
      list(APPEND pages ${CMAKE_MATCH_1})
      set(lastPage ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
if(NOT pages STREQUAL "Setup;Gameplay;Controls")
  message(FATAL_ERROR "the team set-up pages went \"${pages}\", not Setup, Gameplay, Controls")
endif()

if(GOLDEN)
  set(golden_001020 c24f90112bd33186ae199577a549c9b8f4872b18cc71e5db639fbd1d4fccef42)
  file(SHA256 ${WORK}/a/frame-001020.png hash)
  if(NOT hash STREQUAL golden_001020)
    message(FATAL_ERROR "the pause menu's golden picture changed (look at ${WORK}/a):\n  set(golden_001020 ${hash})")
  endif()
endif()
