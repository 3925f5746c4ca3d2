# The sound system in a whole program: the headless test game with
# --dump-audio, the audio log (VARDLE_TEST_AUDIO_LOG) and the game log:
# - with -DFULL=ON, once played to game over on the golden replay's seed:
#   the effects bank loads, every second from the crowd's idle bed's start
#   (set 1) to its stop is at -40 dBFS or more (audiobuild wavstats), and
#   audiobuild gamecheck finds the bat contacts heard over the crowd, the
#   umpire's positioned sounds at the strikes and balls and his spoken
#   calls at the strikes and balls two to four, the announcer and the
#   organ heard, a crowd reaction at every run and no effect refused; the
#   WAV (about 250 MB) is removed after;
# - twice capped at -DSTEPS game steps (default 20,000): the same WAV
#   bytes and audio and game logs, and once more without the dump: the
#   same game digests, so the sound never changes the game.
#   cmake -DVARDLE=path -DAUDIOBUILD=path -DWORK=dir [-DFULL=ON] [-DSTEPS=N] -P sound_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT STEPS)
  set(STEPS 20000)
endif()
file(WRITE ${WORK}/seed.input "vardle-input 1\n0 seed 20261214\n")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_DIGEST} 300)

function(run_game name)
  set(ENV{VARDLE_TEST_AUDIO_LOG} ${WORK}/${name}.log)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --input ${WORK}/seed.input ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(FIND "${out}" "audio: effects bank, 59 samples" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the effects bank did not load\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 3)
    message(FATAL_ERROR "${name}: expected at least 3 digests, got ${count}\n${out}")
  endif()
  set(${name} "${digests}" PARENT_SCOPE)
endfunction()

# The span of the game's sound in a run's audio log: from the idle bed's
# start to its stop (or the end of the file).
function(game_span name)
  file(STRINGS ${WORK}/${name}.log sets REGEX " set 1$")
  if(NOT sets)
    message(FATAL_ERROR "${name}: the crowd's idle bed did not start")
  endif()
  list(GET sets 0 start)
  string(REGEX REPLACE ".*block=([0-9]+) .*" "\\1" from "${start}")
  set(range --from-block ${from})
  file(STRINGS ${WORK}/${name}.log stops REGEX " set stop$")
  foreach(stop IN LISTS stops)
    string(REGEX REPLACE ".*block=([0-9]+) .*" "\\1" to "${stop}")
    if(to GREATER from)
      list(APPEND range --to-block ${to})
      break()
    endif()
  endforeach()
  set(range ${range} PARENT_SCOPE)
endfunction()

function(check_levels name)
  game_span(${name})
  execute_process(COMMAND ${AUDIOBUILD} wavstats ${WORK}/${name}.wav ${range} --min-rms -40
                  RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
  string(REGEX MATCH "windows [0-9]+, quietest [^\n]*" summary "${stats}")
  message(STATUS "${name}: the game's sound (${range}): ${summary}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: a second of the game is quieter than -40 dBFS (or no whole second):\n${stats}")
  endif()
endfunction()

if(FULL)
  unset(ENV{VARDLE_TEST_GAME_STEPS})
  run_game(full --dump-audio ${WORK}/full.wav)
  file(READ ${WORK}/full.game.log log)
  if(NOT log MATCHES "name=EVT_GAME_OVER ")
    message(FATAL_ERROR "full: the game did not reach its end")
  endif()
  check_levels(full)
  execute_process(COMMAND ${AUDIOBUILD} gamecheck ${WORK}/full.wav ${WORK}/full.log ${WORK}/full.game.log
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  message(STATUS "full: ${report}")
  file(REMOVE ${WORK}/full.wav)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "full: the game's sound check failed:\n${report}")
  endif()
endif()

set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
run_game(first --dump-audio ${WORK}/first.wav)
run_game(second --dump-audio ${WORK}/second.wav)
run_game(plain)
foreach(kind wav log game.log)
  file(SHA256 ${WORK}/first.${kind} a)
  file(SHA256 ${WORK}/second.${kind} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the two runs wrote different ${kind} files")
  endif()
endforeach()
check_levels(first)
file(REMOVE ${WORK}/second.wav)
if(NOT first STREQUAL plain)
  message(FATAL_ERROR "the dump changed the game:\n${first}\n${plain}")
endif()
