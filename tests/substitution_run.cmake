# A pinch hitter chosen from the pause in a whole program: controller 0
# plays the visitors (VARDLE_TEST_HUMAN_SIDE=0) in the test hook's game,
# set in the top of the ninth with the home side ahead 1-0 so it is short.
# The script pauses before the first pitch and goes Substitutions, Pinch
# Hitter (the batter due is marked and the bench opens), chooses the first
# bench player and leaves with Back, which commits the change and closes
# the pause; then it hands the side to the computer on the choose-side page
# so the game plays to its end. Run A plays the script and records its
# input; run B plays the recording. Checked: the overlay's log goes through
# Pause2_Menu, Substitutions2_Menu, OffensiveSub1_Menu, Bench_Menu and back
# to the game; the game log shows the visitors' lineup change while the game
# stood paused, and its box score a second line in that batting slot, the
# pinch hitter's, with his plate appearance. Both runs write the same logs,
# digests and pictures.
# With -DGOLDEN=ON (optimized builds) the pause's bench list (frame 1300:
# the batter due marked, the bench below) is a golden picture (SHA-256 of
# the PNG file; a change prints the new hash to put here, after looking at
# WORK/a).
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script [-DGOLDEN=ON] -P substitution_run.cmake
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
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --dump-frames ${WORK}/${name} --dump-every 100 ${ARGN}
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
  file(GLOB pictures ${WORK}/${name}/*.png)
  set(hashes "")
  foreach(p IN LISTS pictures)
    file(SHA256 ${p} h)
    get_filename_component(n ${p} NAME)
    string(APPEND hashes "${n} ${h}\n")
  endforeach()
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_hud "${hud}" PARENT_SCOPE)
  set(${name}_game "${game}" PARENT_SCOPE)
  set(${name}_pictures "${hashes}" PARENT_SCOPE)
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
if(NOT a_pictures STREQUAL b_pictures)
  message(FATAL_ERROR "the replay drew different pictures:\n${a_pictures}\n---\n${b_pictures}")
endif()

# The menus of the overlay's log in order, each once where it changed, and
# the step at which the bench was shown.
file(STRINGS ${WORK}/a.hud.log lines)
set(menus "")
set(last "")
set(benchStep "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step ([0-9]+) menu ([^ ]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(menu ${CMAKE_MATCH_2})
  if(menu STREQUAL "Bench_Menu")
    set(benchStep ${CMAKE_MATCH_1})
  endif()
  if(menu MATCHES "^HUD_(Menu|MenuL|MenuR|PitchCam|BannerL)$")
    set(menu GAME)
  endif()
  if(NOT menu STREQUAL last)
    list(APPEND menus ${menu})
    set(last ${menu})
  endif()
endforeach()
set(expected GAME Pause2_Menu Substitutions2_Menu OffensiveSub1_Menu Bench_Menu OffensiveSub1_Menu GAME Pause2_Menu
             ChooseSide_Menu GAME)
string(FIND "${menus}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the menus did not go ${expected}; the log's menus: ${menus}")
endif()

# The visitors' lineup changed while the game stood paused.
if(NOT a_game MATCHES "event step=${benchStep} code=5 name=EVT_LINEUP_SET a=0 b=([0-9]+)")
  message(FATAL_ERROR "no lineup change of the visitors at step ${benchStep} in the game log")
endif()

# The box score: the batting slot of the change holds the starter's line and
# then the pinch hitter's, another player, with his plate appearance.
if(NOT a_game MATCHES "innings: [0-9]+")
  message(FATAL_ERROR "no box score in ${WORK}/a.game.log")
endif()
string(REGEX MATCHALL "bat side=0 order=[0-9] pos=[0-9]+ id=[0-9]+ pa=[0-9]+" batters "${a_game}")
set(seen "")
set(pinch "")
foreach(b IN LISTS batters)
  string(REGEX MATCH "order=([0-9]) pos=[0-9]+ id=([0-9]+) pa=([0-9]+)" _ "${b}")
  set(order ${CMAKE_MATCH_1})
  set(id ${CMAKE_MATCH_2})
  set(pa ${CMAKE_MATCH_3})
  list(FIND seen ${order} earlier)
  if(NOT earlier EQUAL -1)
    set(pinch "${order} ${id} ${pa}")
  endif()
  list(APPEND seen ${order})
endforeach()
if(NOT pinch MATCHES "^[0-8] [0-9]+ [1-9]")
  message(FATAL_ERROR "no pinch hitter's line with a plate appearance in the box score:\n${batters}")
endif()

if(GOLDEN)
  set(golden_001300 9de25c5fcfb5b109f1b7e2231d2f59633405a4066d69a65e85cd68cfd19106a2)
  file(SHA256 ${WORK}/a/frame-001300.png hash)
  if(NOT hash STREQUAL golden_001300)
    message(FATAL_ERROR "the bench list's golden picture changed (look at ${WORK}/a):\n  set(golden_001300 ${hash})")
  endif()
endif()
