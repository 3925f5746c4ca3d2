# The sound system in a whole program: a headless test game with
# --dump-audio and the audio log (VARDLE_TEST_AUDIO_LOG), twice, and once
# without the dump:
# - the effects bank of the sample disc loads ("audio: effects bank, 59
#   samples");
# - the crowd's idle bed (set 1) starts when the game starts, and every
#   second of the game's part of the WAV (from that block to the set's
#   stop) has an RMS of -40 dBFS or more (audiobuild wavstats);
# - the two runs write the same WAV bytes and the same audio logs;
# - the game's digests are the same with and without the dump.
#   cmake -DVARDLE=path -DAUDIOBUILD=path -DWORK=dir -P sound_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 1200)
set(ENV{VARDLE_TEST_GAME_DIGEST} 300)

function(run_game name)
  set(ENV{VARDLE_TEST_AUDIO_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 3200 ${ARGN}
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

run_game(first --dump-audio ${WORK}/first.wav)
run_game(second --dump-audio ${WORK}/second.wav)
run_game(plain)
foreach(kind wav log)
  file(SHA256 ${WORK}/first.${kind} a)
  file(SHA256 ${WORK}/second.${kind} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the two runs wrote different ${kind} files")
  endif()
endforeach()
file(STRINGS ${WORK}/first.log sets REGEX " set 1$")
if(NOT sets)
  message(FATAL_ERROR "the crowd's idle bed did not start")
endif()
list(GET sets 0 start)
string(REGEX REPLACE ".*block=([0-9]+) .*" "\\1" from "${start}")
set(range --from-block ${from})
file(STRINGS ${WORK}/first.log stops REGEX " set stop$")
foreach(stop IN LISTS stops)
  string(REGEX REPLACE ".*block=([0-9]+) .*" "\\1" to "${stop}")
  if(to GREATER from)
    list(APPEND range --to-block ${to})
    break()
  endif()
endforeach()
execute_process(COMMAND ${AUDIOBUILD} wavstats ${WORK}/first.wav ${range} --min-rms -40
                RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
string(REGEX MATCH "windows [0-9]+, quietest [^\n]*" summary "${stats}")
message(STATUS "the game's sound (${range}): ${summary}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a second of the game is quieter than -40 dBFS (or no whole second):\n${stats}")
endif()
if(NOT first STREQUAL plain)
  message(FATAL_ERROR "the dump changed the game:\n${first}\n${plain}")
endif()
