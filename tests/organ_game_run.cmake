# The ballpark's organ in a whole program: a headless test game of 80 s of
# game clock with --dump-audio and the audio log (VARDLE_TEST_AUDIO_LOG),
# twice, and once without the dump:
# - the crowd's idle bed (set 1) starts from the crowd's start;
# - after 60 s of game clock the organ's ambient songs (cues 9331-9379)
#   start on its song voice (log voice 2: the commentary's speech voice,
#   made first at the audio set-up, is 0 and the announcer's 1), and
#   the first five seconds of the first song stand above the median of the
#   bed's blocks before it (audiobuild wavstats);
# - the two runs write the same WAV bytes and the same audio logs;
# - the game's digests are the same with and without the dump.
#   cmake -DVARDLE=path -DAUDIOBUILD=path -DWORK=dir -P organ_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 4800)
set(ENV{VARDLE_TEST_GAME_DIGEST} 1200)

function(run_game name)
  set(ENV{VARDLE_TEST_AUDIO_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 7200 ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 4)
    message(FATAL_ERROR "${name}: expected at least 4 digests, got ${count}\n${out}")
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
if(NOT first STREQUAL plain)
  message(FATAL_ERROR "the dump changed the game:\n${first}\n${plain}")
endif()

file(STRINGS ${WORK}/first.log sets REGEX " set 1$")
if(NOT sets)
  message(FATAL_ERROR "the crowd's idle bed did not start")
endif()
list(GET sets 0 line)
string(REGEX REPLACE ".*block=([0-9]+) step=([0-9]+) .*" "\\1;\\2" bed "${line}")
list(GET bed 0 bedBlock)
list(GET bed 1 bedStep)

# Ambient songs: clips 9331-9379 on log voice 2, none in the game's first
# minute (the game clock and the bed start within a few steps of each
# other: none within 3,540 steps of the bed's start).
file(STRINGS ${WORK}/first.log songs REGEX " clip id=93(3[1-9]|[4-6][0-9]|7[0-9]) voice=2$")
if(NOT songs)
  file(STRINGS ${WORK}/first.log clips REGEX " clip ")
  message(FATAL_ERROR "no ambient organ song played; the clips:\n${clips}")
endif()
list(LENGTH songs songCount)
list(GET songs 0 line)
string(REGEX REPLACE ".*block=([0-9]+) step=([0-9]+) clip id=([0-9]+) .*" "\\1;\\2;\\3" song "${line}")
list(GET song 0 songBlock)
list(GET song 1 songStep)
list(GET song 2 songCue)
math(EXPR elapsed "${songStep} - ${bedStep}")
if(elapsed LESS 3540)
  message(FATAL_ERROR "an ambient song at game step ${songStep}, ${elapsed} steps after the game's start")
endif()

# The bed's blocks before the song, one block each: their median; the
# song's first five seconds as one window.
execute_process(COMMAND ${AUDIOBUILD} wavstats ${WORK}/first.wav --block 800 --from-block ${bedBlock}
                        --to-block ${songBlock}
                RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
string(REGEX MATCH "median (-?[0-9.]+|-inf) dBFS" median "${stats}")
set(bedMedian ${CMAKE_MATCH_1})
math(EXPR songEnd "${songBlock} + 300")
execute_process(COMMAND ${AUDIOBUILD} wavstats ${WORK}/first.wav --block 240000 --from-block ${songBlock}
                        --to-block ${songEnd}
                RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
string(REGEX MATCH "\n0 [0-9]+ [^\n]*" window "${stats}")
string(REGEX MATCH "median (-?[0-9.]+|-inf) dBFS" songLine "${stats}")
set(songRms ${CMAKE_MATCH_1})
message(STATUS "organ: ${songCount} ambient songs, the first (cue ${songCue}) at game step ${songStep}; "
               "its first 5 s ${songRms} dBFS over the bed's median ${bedMedian} dBFS")
if(bedMedian STREQUAL "" OR songRms STREQUAL "" OR songRms STREQUAL "-inf")
  message(FATAL_ERROR "no levels:\n${stats}")
endif()
if(NOT bedMedian STREQUAL "-inf" AND NOT songRms GREATER bedMedian)
  message(FATAL_ERROR "the ambient song (${songRms} dBFS) does not stand above the bed (${bedMedian} dBFS)")
endif()
