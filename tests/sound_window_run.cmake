# The game's sound in a window, under SDL's dummy video and audio drivers
# (no display or sound card needed), against the headless run: the test
# game on the golden replay's seed capped at -DSTEPS game steps (default
# 3,000):
# - headless and in a window, each with --dump-audio and the audio log
#   (VARDLE_TEST_AUDIO_LOG): the same WAV bytes from the crowd's idle bed's
#   start (set 1) to the cap (the loading before it may take other steps
#   in a window; the game's sound may not). The bed starts with the game's
#   first steps, and a window's frame may run a few steps past the cap
#   before the run quits, so the span compared is STEPS - 10 blocks;
# - with -DDEVICE=ON instead, in a window on the dummy audio device: the
#   closing trace's underruns stay under 1 % of the blocks played. The
#   device plays in real time, so a machine too busy to run the game at
#   its pace starves it whatever the sound does: when the run takes more
#   than 1.5 times its steps' time (at 60 a second, with the loading's
#   1,000 steps), the underruns are not judged ("not judged: the machine
#   did not keep pace", which the test reports as skipped).
#   cmake -DVARDLE=path -DWORK=dir [-DSTEPS=N] [-DDEVICE=ON] -P sound_window_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT STEPS)
  set(STEPS 3000)
endif()
file(WRITE ${WORK}/seed.input "vardle-input 1\n0 seed 20261214\n")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
# The sound is compared step for step, so the window runs its scripted
# steps as fast as it draws them; a run on the device plays in real time.
if(NOT DEVICE)
  set(ENV{VARDLE_TEST_UNPACED} 1)
endif()

function(run_game name)
  execute_process(COMMAND ${VARDLE} --input ${WORK}/seed.input ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(FIND "${out}" "audio: effects bank, 59 samples" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the effects bank did not load\n${out}")
  endif()
  set(${name} "${out}" PARENT_SCOPE)
endfunction()

# The digest of a dump's WAV bytes from the idle bed's first block on,
# `span` blocks of them.
math(EXPR span "${STEPS} - 10")
function(game_sound name)
  file(STRINGS ${WORK}/${name}.log sets REGEX " set 1$")
  if(NOT sets)
    message(FATAL_ERROR "${name}: the crowd's idle bed did not start")
  endif()
  list(GET sets 0 line)
  string(REGEX REPLACE ".*block=([0-9]+) .*" "\\1" from "${line}")
  math(EXPR offset "44 + ${from} * 3200")
  file(SIZE ${WORK}/${name}.wav size)
  math(EXPR blocks "(${size} - ${offset}) / 3200")
  if(blocks LESS span)
    message(FATAL_ERROR "${name}: ${blocks} blocks of the game's sound, fewer than the ${span} compared")
  endif()
  math(EXPR bytes "${span} * 3200")
  file(READ ${WORK}/${name}.wav data OFFSET ${offset} LIMIT ${bytes} HEX)
  string(SHA256 digest "${data}")
  set(${name}_from ${from} PARENT_SCOPE)
  set(${name}_blocks ${blocks} PARENT_SCOPE)
  set(${name}_digest ${digest} PARENT_SCOPE)
endfunction()

if(DEVICE)
  string(TIMESTAMP start "%s")
  run_game(device)
  string(TIMESTAMP end "%s")
  string(REGEX MATCH "audio: closed, ([0-9]+) blocks played, ([0-9]+) underruns, ([0-9]+) dropped" closed "${device}")
  if(NOT closed)
    message(FATAL_ERROR "the device run did not trace its close:\n${device}")
  endif()
  set(played ${CMAKE_MATCH_1})
  set(underruns ${CMAKE_MATCH_2})
  math(EXPR seconds "${end} - ${start}")
  math(EXPR pace "(${STEPS} + 1000) * 3 / 120")
  message(STATUS "the dummy device: ${closed} (the run took ${seconds} s, ${pace} s at most to judge)")
  if(seconds GREATER pace)
    message(STATUS "underruns not judged: the machine did not keep pace")
    return()
  endif()
  if(played LESS 1000)
    message(FATAL_ERROR "the device played only ${played} blocks")
  endif()
  math(EXPR scaled "${underruns} * 100")
  if(NOT scaled LESS played)
    message(FATAL_ERROR "${underruns} underruns of ${played} blocks played: 1 % or more")
  endif()
  return()
endif()

set(ENV{VARDLE_TEST_AUDIO_LOG} ${WORK}/headless.log)
run_game(headless --headless --dump-audio ${WORK}/headless.wav)
set(ENV{VARDLE_TEST_AUDIO_LOG} ${WORK}/window.log)
run_game(window --dump-audio ${WORK}/window.wav)
if(NOT window MATCHES "window: open")
  message(FATAL_ERROR "the windowed run opened no window:\n${window}")
endif()
game_sound(headless)
game_sound(window)
message(STATUS "the game's sound: headless from block ${headless_from}, ${headless_blocks} blocks; "
               "in a window from block ${window_from}, ${window_blocks} blocks; ${span} compared")
if(NOT headless_digest STREQUAL window_digest)
  message(FATAL_ERROR "the window's game sound differs from the headless run's")
endif()

