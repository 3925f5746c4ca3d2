# The game camera in a whole program.
# - A whole headless test game (seed 1) with its game log: the log's camera
#   lines show the pitch, batted-ball and fielding modes
#   (1, 2, 5), at least one of the views of a ball in play (3, 4, 14, 15)
#   and at least one of the throw views (6, 7).
# - The first 5400 frames of a test game, every 30th written:
#   every picture written in mode 1 has the eye of batting view 0 "Low
#   Zoom": 26 ft from (0.5, 0.5, 3.5) back along the diagonal through
#   second base, 2 degrees below it (read from the host's trace line).
# - The first picture written in mode 2 or 4 and the first in mode 5 are
#   goldens (SHA-256 of the PNG files; a change prints the new hashes to
#   put here, after looking at the pictures left in WORK/broadcast).
# - The first 60000 steps (about four innings) of a test game with
#   VARDLE_TEST_FIRST_PERSON=1 (a computer defence): the subject mode 16
#   follows every ball in play (between a mode 2 and the next mode 1).
#   cmake -DVARDLE=path -DWORK=dir -P camera_game_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)

# Runs vardle with the arguments after the name, the game log in
# WORK/name.log; sets name_modes (the camera modes in order) and name_out.
function(run_game name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  file(STRINGS ${WORK}/${name}.log lines REGEX "^camera step=")
  set(modes "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^camera step=[0-9]+ mode=([0-9]+)$" "\\1" mode "${line}")
    list(APPEND modes ${mode})
  endforeach()
  set(${name}_modes "${modes}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

function(require_any name modes wanted what)
  foreach(m IN LISTS wanted)
    if(${m} IN_LIST modes)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${name}: no camera mode among ${wanted} (${what}); modes seen: ${modes}")
endfunction()

set(ENV{VARDLE_TEST_GAMES} 1)
run_game(whole)
foreach(m 1 2 5)
  require_any(whole "${whole_modes}" ${m} "mode ${m}")
endforeach()
require_any(whole "${whole_modes}" "3;4;14;15" "a ball in play")
require_any(whole "${whole_modes}" "6;7" "a throw")
unset(ENV{VARDLE_TEST_GAMES})

set(ENV{VARDLE_TEST_GAME_STEPS} 100000)
run_game(broadcast --frames 5400 --dump-frames ${WORK}/broadcast --dump-every 30)

# The frames written, each with its camera mode and eye.
string(REGEX MATCHALL "frame [0-9]+ written: [^\n]*camera mode [0-9]+ eye [-0-9.]+ [-0-9.]+ [-0-9.]+"
       frames "${broadcast_out}")
list(LENGTH frames count)
if(count LESS 150)
  message(FATAL_ERROR "expected 180 frames written, found ${count} trace lines\n${broadcast_out}")
endif()
set(pitch_frames 0)
set(ball_golden_frame "")
set(fielding_golden_frame "")
foreach(f IN LISTS frames)
  string(REGEX MATCH "^frame ([0-9]+) written: .*camera mode ([0-9]+) eye ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)$" _ "${f}")
  set(frame ${CMAKE_MATCH_1})
  set(mode ${CMAKE_MATCH_2})
  if(mode EQUAL 1)
    # (0.5 - 26 cos 2 deg / sqrt 2, the same, 3.5 - 26 sin 2 deg)
    if(NOT "${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5}" STREQUAL "-17.87 -17.87 2.59")
      message(FATAL_ERROR "frame ${frame} in mode 1: eye ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5}, "
                          "expected the Low Zoom view's -17.87 -17.87 2.59")
    endif()
    math(EXPR pitch_frames "${pitch_frames} + 1")
  elseif((mode EQUAL 2 OR mode EQUAL 4) AND ball_golden_frame STREQUAL "")
    set(ball_golden_frame ${frame})
  elseif(mode EQUAL 5 AND fielding_golden_frame STREQUAL "")
    set(fielding_golden_frame ${frame})
  endif()
endforeach()
if(pitch_frames LESS 10)
  message(FATAL_ERROR "only ${pitch_frames} pictures written in mode 1")
endif()
if(ball_golden_frame STREQUAL "" OR fielding_golden_frame STREQUAL "")
  message(FATAL_ERROR "no picture written in mode 2 or 4 ('${ball_golden_frame}') or in mode 5 "
                      "('${fielding_golden_frame}')")
endif()
function(frame_file frame out)
  string(LENGTH "000000${frame}" len)
  math(EXPR start "${len} - 6")
  string(SUBSTRING "000000${frame}" ${start} 6 padded)
  set(${out} ${WORK}/broadcast/frame-${padded}.png PARENT_SCOPE)
endfunction()
frame_file(${ball_golden_frame} ball_png)
frame_file(${fielding_golden_frame} fielding_png)
file(SHA256 ${ball_png} ball)
file(SHA256 ${fielding_png} fielding)
# One golden for every compiler: GCC and clang builds draw the same bytes.
set(ball_golden b16f0e62ef001a940bea3611f9f4b026eb87753f5341890a172d8a1b52c0d609)
set(fielding_golden 30dd3325dc250945a62a99248372e4a38786701e40fbeabecb93e97531b08d5d)
if(NOT ball STREQUAL ball_golden OR NOT fielding STREQUAL fielding_golden)
  message(FATAL_ERROR "camera pictures differ from their goldens: ball in play ${ball_png} ${ball} "
                      "(golden ${ball_golden}), fielding ${fielding_png} ${fielding} (golden ${fielding_golden})")
endif()

# First person against a computer defence: the batter-runner's view
# follows every ball in play.
set(ENV{VARDLE_TEST_GAME_STEPS} 60000)
set(ENV{VARDLE_TEST_FIRST_PERSON} 1)
run_game(first_person)
unset(ENV{VARDLE_TEST_FIRST_PERSON})
# Between each mode 2 and the next pitch's mode 1 the subject mode 16 runs.
set(open_ball OFF)
set(balls_in_play 0)
foreach(m IN LISTS first_person_modes)
  if(m EQUAL 2)
    set(open_ball ON)
    math(EXPR balls_in_play "${balls_in_play} + 1")
  elseif(m EQUAL 16)
    set(open_ball OFF)
  elseif(m EQUAL 1 AND open_ball)
    message(FATAL_ERROR "first person: a ball in play without mode 16; modes: ${first_person_modes}")
  endif()
endforeach()
if(balls_in_play LESS 1)
  message(FATAL_ERROR "first person: no ball in play; modes: ${first_person_modes}")
endif()
