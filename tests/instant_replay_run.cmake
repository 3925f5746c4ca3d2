# The pause menu's instant replay in a whole program: the visitors played
# from controller 0 (VARDLE_TEST_HUMAN_SIDE=0) by a committed input script,
# with the overlay's log (VARDLE_TEST_HUD_LOG) and the game log
# (VARDLE_TEST_GAME_LOG). Run A plays the script and records its input; run
# B plays the recording. Checked: the overlay goes from the game to the
# pause menu with the replay item (Pause2_Replay_Menu), to the replay page
# (Replay_Menu) and back to the game; the application goes PAUSE ->
# INSTANTREPLAY2 -> GAME; while the replay stands its free camera (mode 24)
# stays where it started, and once cross plays it the camera follows the
# replayed pitch; after START the game's own camera is back and the game
# plays on to the next pitch. Both runs write the same logs, digests and
# pictures.
# With -DGOLDEN=ON (optimized builds) the replay in play (frame 1260: the
# batter at the plate as the pitch comes in, the replay's keys below) is a
# golden picture (SHA-256 of the PNG file; a change prints the new hash to
# put here, after looking at WORK/a).
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=script [-DGOLDEN=ON] -P instant_replay_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)
set(frames 1900)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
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
  file(READ ${WORK}/${name}.hud.log hud)
  file(GLOB pictures ${WORK}/${name}/*.png)
  set(hashes "")
  foreach(p IN LISTS pictures)
    file(SHA256 ${p} h)
    get_filename_component(n ${p} NAME)
    string(APPEND hashes "${n} ${h}\n")
  endforeach()
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_hud "${hud}" PARENT_SCOPE)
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
if(NOT a_pictures STREQUAL b_pictures)
  message(FATAL_ERROR "the replay drew different pictures:\n${a_pictures}\n---\n${b_pictures}")
endif()

# The overlay's menus in order, each shown once where it changed.
file(STRINGS ${WORK}/a.hud.log lines)
set(menus "")
set(last "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step [0-9]+ menu ([^ ]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(menu ${CMAKE_MATCH_1})
  if(menu MATCHES "^HUD_(Menu|MenuL|MenuR|PitchCam|BannerL|BannerR)$")
    set(menu GAME)
  endif()
  if(NOT menu STREQUAL last)
    list(APPEND menus ${menu})
    set(last ${menu})
  endif()
endforeach()
if(NOT menus STREQUAL "GAME;Pause2_Replay_Menu;Replay_Menu;GAME")
  message(FATAL_ERROR "the overlay went ${menus}, not GAME, Pause2_Replay_Menu, Replay_Menu, GAME")
endif()

# The application's modes: the pause (11), the instant replay (12), back
# to the game (7).
file(STRINGS ${WORK}/a.game.log modes REGEX "code=87 name=EVT_APPMODE_CHANGED a=(7|11|12) b=(7|11|12)$")
set(changes "")
foreach(line IN LISTS modes)
  string(REGEX REPLACE ".* a=([0-9]+) b=([0-9]+)$" "\\1>\\2" change "${line}")
  list(APPEND changes ${change})
endforeach()
if(NOT changes STREQUAL "7>11;11>12;12>7")
  message(FATAL_ERROR "the modes went ${changes}, not 7>11, 11>12, 12>7")
endif()

# The frames' camera: standing in the replay before cross, moving after
# it, the game's own once the replay is left.
function(frame_line n out)
  string(REGEX MATCH "host: frame ${n} written: [^\n]*" line "${a_out}")
  if(line STREQUAL "")
    message(FATAL_ERROR "no line for frame ${n}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
frame_line(1190 standing)
frame_line(1250 started)
frame_line(1350 played)
frame_line(1500 back)
foreach(v standing started played)
  if(NOT ${v} MATCHES "app mode 12, camera mode 24 ")
    message(FATAL_ERROR "not in the instant replay's free camera: ${${v}}")
  endif()
endforeach()
string(REGEX MATCH "eye [-0-9. ]+" eyeStanding "${standing}")
string(REGEX MATCH "eye [-0-9. ]+" eyeStarted "${started}")
string(REGEX MATCH "eye [-0-9. ]+" eyePlayed "${played}")
if(NOT eyeStanding STREQUAL eyeStarted)
  message(FATAL_ERROR "the replay moved before it was played: ${standing} / ${started}")
endif()
if(eyePlayed STREQUAL eyeStarted)
  message(FATAL_ERROR "the replay did not play: ${started} / ${played}")
endif()
if(NOT back MATCHES "app mode 7, camera mode 1 ")
  message(FATAL_ERROR "not back in the game's pitch camera: ${back}")
endif()
# The game plays on: a pitch is released after the replay.
file(STRINGS ${WORK}/a.game.log released REGEX "code=23 name=EVT_PITCH_RELEASED")
list(LENGTH released pitches)
if(pitches LESS 2)
  message(FATAL_ERROR "no pitch after the replay (${pitches} released)")
endif()

if(GOLDEN)
  set(golden_001260 19020f8658b1325dd251812a8737dec26af703d83a19dc4ea6ed11f23fdc456d)
  file(SHA256 ${WORK}/a/frame-001260.png hash)
  if(NOT hash STREQUAL golden_001260)
    message(FATAL_ERROR "the instant replay's golden picture changed (look at ${WORK}/a):\n  set(golden_001260 ${hash})")
  endif()
endif()
