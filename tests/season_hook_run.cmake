# The headless season of the test hook: runs VARDLE with
# VARDLE_TEST_SEASON=SEASON (GAMES:SEED[:USERS]) and checks what it prints:
# exit status 0, "season check: ok" (every club's wins and losses are its
# scheduled games), thirty club lines (whose wins and losses add up to
# GAMES when it is not 0), eight seeds and, in a 162-game season, simulated
# injuries. With TWICE the run is made again
# and must print the same season lines (standings, seeds and digest).
# Usage: cmake -DVARDLE=... -DSEASON=162:7[:2] -DGAMES=162 [-DTWICE=ON] -P season_hook_run.cmake
foreach(name START_GAME GAMES FIRST_GAME GENERATED_LEAGUE GAME_STEPS GAME_LOG GAME_DIGEST)
  unset(ENV{VARDLE_TEST_${name}})
endforeach()
set(ENV{VARDLE_TEST_SEASON} ${SEASON})

function(run_season out_lines)
  string(TIMESTAMP t0 "%s")
  execute_process(COMMAND ${VARDLE} --headless RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(TIMESTAMP t1 "%s")
  math(EXPR seconds "${t1} - ${t0}")
  string(REGEX MATCHALL "season[ :][^\n]*" lines "${out}")
  foreach(line ${lines})
    message(STATUS "${line}")
  endforeach()
  message(STATUS "wall time about ${seconds} s")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the season run exited with ${status}")
  endif()
  if(NOT out MATCHES "season check: ok")
    message(FATAL_ERROR "the season run did not pass its check")
  endif()
  string(REGEX MATCHALL "season team=[0-9]+ w=[0-9]+ l=[0-9]+" clubs "${out}")
  list(LENGTH clubs count)
  if(NOT count EQUAL 30)
    message(FATAL_ERROR "${count} club lines, not 30")
  endif()
  foreach(club ${clubs})
    string(REGEX REPLACE ".* w=([0-9]+) l=([0-9]+)" "\\1+\\2" sum "${club}")
    math(EXPR games "${sum}")
    if(NOT GAMES EQUAL 0 AND NOT games EQUAL GAMES)
      message(FATAL_ERROR "${club}: ${games} games, not ${GAMES}")
    endif()
  endforeach()
  if(NOT out MATCHES "season seeds( [0-9]+)( [0-9]+)( [0-9]+)( [0-9]+)( [0-9]+)( [0-9]+)( [0-9]+)( [0-9]+)\n")
    message(FATAL_ERROR "no eight seeds")
  endif()
  # A whole season meets simulated injuries.
  if(GAMES EQUAL 162 AND NOT out MATCHES "season injuries: [1-9][0-9]* hurt")
    message(FATAL_ERROR "a whole season without an injury")
  endif()
  string(REGEX MATCHALL "season (team|seeds|digest|injuries)[^\n]*" kept "${out}")
  set(${out_lines} "${kept}" PARENT_SCOPE)
endfunction()

run_season(first)
if(TWICE)
  run_season(second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same season twice printed different books")
  endif()
endif()
