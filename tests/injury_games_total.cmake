# The hundred seeded games of the injury runs together: the game logs the
# ten runs of injury_games_run.cmake kept (DIRS, games 1-100 in runs of
# ten) hold 5 to 20 injuries between them.
#   cmake "-DDIRS=dir1;dir2;..." -P injury_games_total.cmake
set(total 0)
set(all "")
foreach(dir IN LISTS DIRS)
  if(NOT EXISTS ${dir}/a.game.log)
    message(FATAL_ERROR "no game log in ${dir}")
  endif()
  file(STRINGS ${dir}/a.game.log lines REGEX "^injury: ")
  list(LENGTH lines count)
  math(EXPR total "${total} + ${count}")
  list(APPEND all ${lines})
endforeach()
if(total LESS 5 OR total GREATER 20)
  string(REPLACE ";" "\n" all "${all}")
  message(FATAL_ERROR "${total} injuries in the hundred games, not 5 to 20:\n${all}")
endif()
message(STATUS "${total} injuries in the hundred games")
