# The in-game picture of a whole program: the game-start test hook, 1200
# headless frames, every 120th written.
# - Two runs write the same files byte for byte, and print the same game
#   digests as a run that writes (and so draws) nothing: drawing never
#   changes the game.
# - With -DCONTENT=ON, under batting view 0 "Low Zoom" (from behind the
#   batter toward the mound and the scoreboard): the first frame written
#   after the first pitch started (event 11) drew at least the 6 figures
#   that view shows (the catcher and the plate umpire are hidden in it) and
#   more than half of its pixels differ from the clear colour (black); a
#   night game (VARDLE_TEST_NIGHT=1) writes another picture of the pitch
#   (frame 960) than the day game, with light smears or flares (near-white
#   pixels in its top quarter) and lens-flare sprites (the host's count
#   for the picture; none by day); frame 960 by day and by night are
#   goldens (SHA-256 of the PNG files below; a change of the picture prints
#   the new hash to put here, after looking at the pictures left in
#   WORK/first and WORK/night).
#   cmake -DVARDLE=path -DPROBE=png_probe -DWORK=dir [-DCONTENT=ON] -P frame_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 100000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)
set(ENV{VARDLE_TEST_BATTING_CAMERA} 0)
set(base --headless --frames 1200)

function(run_game name)
  execute_process(COMMAND ${VARDLE} ${base} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 3)
    message(FATAL_ERROR "${name}: expected at least 3 game digests, got ${count}\n${out}")
  endif()
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_game(first --dump-frames ${WORK}/first --dump-every 120)
run_game(second --dump-frames ${WORK}/second --dump-every 120)
run_game(plain)

file(GLOB written RELATIVE ${WORK}/first ${WORK}/first/*.png)
list(SORT written)
list(LENGTH written count)
if(NOT count EQUAL 10)
  message(FATAL_ERROR "expected 10 frames written, got '${written}'")
endif()
foreach(name IN LISTS written)
  file(SHA256 ${WORK}/first/${name} a)
  file(SHA256 ${WORK}/second/${name} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
if(NOT first_digests STREQUAL second_digests)
  message(FATAL_ERROR "two runs differ:\n${first_digests}\n---\n${second_digests}")
endif()
if(NOT first_digests STREQUAL plain_digests)
  message(FATAL_ERROR "drawing changed the game:\n${first_digests}\n---\n${plain_digests}")
endif()

if(NOT CONTENT)
  return()
endif()
# The first frame written after the first pitch's start.
string(FIND "${first_out}" "host: event 11 " pitch)
if(pitch EQUAL -1)
  message(FATAL_ERROR "no pitch within the run\n${first_out}")
endif()
string(SUBSTRING "${first_out}" ${pitch} -1 after)
if(NOT after MATCHES "host: frame ([0-9]+) written: ([0-9]+) characters drawn")
  message(FATAL_ERROR "no frame written after the first pitch\n${first_out}")
endif()
set(frame ${CMAKE_MATCH_1})
set(characters ${CMAKE_MATCH_2})
if(characters LESS 6)
  message(FATAL_ERROR "frame ${frame}: ${characters} characters drawn, expected at least 6")
endif()
string(LENGTH "000000${frame}" len)
math(EXPR start "${len} - 6")
string(SUBSTRING "000000${frame}" ${start} 6 padded)
execute_process(COMMAND ${PROBE} ${WORK}/first/frame-${padded}.png RESULT_VARIABLE s OUTPUT_VARIABLE probe ERROR_VARIABLE probe)
if(NOT s EQUAL 0 OR NOT probe MATCHES "^([0-9]+) x ([0-9]+), ([0-9]+) not black")
  message(FATAL_ERROR "frame ${frame}: ${probe}")
endif()
math(EXPR half "${CMAKE_MATCH_1} * ${CMAKE_MATCH_2} / 2")
if(NOT CMAKE_MATCH_3 GREATER half)
  message(FATAL_ERROR "frame ${frame}: ${CMAKE_MATCH_3} pixels drawn, expected more than ${half}")
endif()
set(ENV{VARDLE_TEST_NIGHT} 1)
run_game(night --dump-frames ${WORK}/night --dump-every 120)
unset(ENV{VARDLE_TEST_NIGHT})
file(SHA256 ${WORK}/first/frame-000960.png day)
file(SHA256 ${WORK}/night/frame-000960.png night)
if(day STREQUAL night)
  message(FATAL_ERROR "the night game's picture is the day game's")
endif()
# The light smears and flares: near-white pixels in the picture's top
# quarter (the light towers above the stands), at least 50 by night and
# more than the day game's.
foreach(kind first night)
  execute_process(COMMAND ${PROBE} ${WORK}/${kind}/frame-000960.png RESULT_VARIABLE s OUTPUT_VARIABLE probe ERROR_VARIABLE probe)
  if(NOT s EQUAL 0 OR NOT probe MATCHES ", ([0-9]+) bright on top")
    message(FATAL_ERROR "${kind} frame 960: ${probe}")
  endif()
  set(${kind}_bright ${CMAKE_MATCH_1})
endforeach()
if(night_bright LESS 50 OR NOT night_bright GREATER first_bright)
  message(FATAL_ERROR "no light smears or flares by night: ${night_bright} bright pixels on top "
                      "(the day game's ${first_bright})")
endif()
# The lens flares: by night the flare sources on the scoreboard lie in the
# flare cone of the view, so the pitch picture drew at least one whole chain
# of 12 sprites; by day none.
foreach(kind first night)
  if(NOT "${${kind}_out}" MATCHES "host: frame 960 written: [0-9]+ characters drawn, ([0-9]+) flare sprites")
    message(FATAL_ERROR "${kind}: no report of frame 960\n${${kind}_out}")
  endif()
  set(${kind}_flares ${CMAKE_MATCH_1})
endforeach()
if(NOT first_flares EQUAL 0 OR night_flares LESS 12)
  message(FATAL_ERROR "flare sprites in frame 960: ${first_flares} by day (expected 0), "
                      "${night_flares} by night (expected at least 12)")
endif()
# One golden for every compiler: GCC and clang builds draw the same bytes.
set(day_golden 65292cd3a14ec531c6a5d5bef415eea1c802eaccd33642a5c47f5b1550e6d7f5)
set(night_golden 5df1bdbf3225ded68bd7ec4765169fcdb611515b5d243c335a80e1b47194b12c)
if(NOT day STREQUAL day_golden OR NOT night STREQUAL night_golden)
  message(FATAL_ERROR "frame 960 differs from its golden: day ${day} (golden ${day_golden}), "
                      "night ${night} (golden ${night_golden})")
endif()
