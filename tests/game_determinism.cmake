# The game's determinism, headless with the game-start test hook and its
# digests every 50 steps:
# - two runs print the same digests, and no game draw happens outside a step;
# - a run recorded with --record and played back with --input prints the
#   same digests (the recording carries the generator's seed line);
# - a run whose input file gives another seed prints other digests.
# With -DSTEPS=N (and -DEVERY=M) it plays one long game of N steps with a
# digest every M steps, twice, and only compares the two runs.
#   cmake -DVARDLE=path -DWORK=dir [-DSTEPS=N -DEVERY=M] -P game_determinism.cmake
file(MAKE_DIRECTORY ${WORK})
if(NOT DEFINED STEPS)
  set(STEPS 300)
  set(EVERY 50)
  set(long FALSE)
else()
  set(long TRUE)
endif()
math(EXPR frames "${STEPS} + 2000")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
set(ENV{VARDLE_TEST_GAME_DIGEST} ${EVERY})
set(base --headless --frames ${frames})

function(run_game name)
  execute_process(COMMAND ${VARDLE} ${base} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 6)
    message(FATAL_ERROR "${name}: expected at least 6 digests, got ${count}\n${out}")
  endif()
  string(FIND "${out}" "host: game draws outside a step: 0" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "${name}: game draws outside a step, or no count\n${out}")
  endif()
  set(${name} "${digests}" PARENT_SCOPE)
endfunction()

run_game(first)
run_game(second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs differ:\n${first}\n---\n${second}")
endif()
if(long)
  return()
endif()

run_game(recorded --record ${WORK}/game.input)
file(READ ${WORK}/game.input recording)
if(NOT recording MATCHES "\n[0-9]+ seed [0-9]+\n")
  message(FATAL_ERROR "the recording has no seed line:\n${recording}")
endif()
run_game(replayed --input ${WORK}/game.input)
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the replay differs from the recording:\n${recorded}\n---\n${replayed}")
endif()

# The same input with another seed.
string(REGEX REPLACE "\n([0-9]+) seed [0-9]+\n" "\n\\1 seed 777\n" reseeded "${recording}")
string(REGEX MATCH "\n[0-9]+ seed [0-9]+\n" old_seed "${recording}")
if(old_seed MATCHES " seed 777\n")
  string(REGEX REPLACE "\n([0-9]+) seed [0-9]+\n" "\n\\1 seed 778\n" reseeded "${recording}")
endif()
file(WRITE ${WORK}/reseeded.input "${reseeded}")
run_game(reseeded --input ${WORK}/reseeded.input)
if(reseeded STREQUAL replayed)
  message(FATAL_ERROR "another seed gave the same digests:\n${reseeded}")
endif()
