# A later game of a run of several (VARDLE_TEST_GAMES) plays as it does
# alone: game K+1 after game K in one process has the same starters and the
# same game digests as game K+1 run by itself. Both games are capped, so
# game K is left unfinished: the front end then rests both clubs and steps
# their rotations, and one of them plays again in game K+1. The digests
# are compared from the first, at step 250 (before the first pitch), on.
# Each run counts its capped games as faults and exits with status 1.
#   cmake -DVARDLE=path -DFIRST=K -P hook_games_run.cmake
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 250)
function(play games first out)
  set(ENV{VARDLE_TEST_GAMES} ${games})
  set(ENV{VARDLE_TEST_FIRST_GAME} ${first})
  execute_process(COMMAND ${VARDLE} --headless RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE text)
  string(FIND "${text}" "season: ${games} games played, ${games} faults" at)
  if(NOT status EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "${games} games from ${first}: status ${status}\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
math(EXPR next "${FIRST} + 1")
play(2 ${FIRST} run)
play(1 ${next} alone)
# The run's second game: from its set-up line on.
string(FIND "${run}" "test hook: game ${next} of ${next}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the run has no game ${next}\n${run}")
endif()
string(SUBSTRING "${run}" ${at} -1 run)
foreach(kind run alone)
  string(REGEX MATCHALL "test hook: lineup of club [0-9]+: starter [0-9-]+|game digest step [0-9]+: [0-9a-f]+"
         ${kind}_lines "${${kind}}")
endforeach()
list(LENGTH alone_lines count)
string(FIND "${alone_lines}" "game digest step 250:" first)
if(count LESS 14 OR first EQUAL -1)
  message(FATAL_ERROR "game ${next} alone: ${count} lineup and digest lines, from step 250 to 3000 wanted\n${alone}")
endif()
if(NOT run_lines STREQUAL alone_lines)
  string(REPLACE ";" "\n" run_lines "${run_lines}")
  string(REPLACE ";" "\n" alone_lines "${alone_lines}")
  message(FATAL_ERROR "game ${next} after game ${FIRST}:\n${run_lines}\nalone:\n${alone_lines}")
endif()
