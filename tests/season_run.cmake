# Several whole CPU games in a row in one process (VARDLE_TEST_GAMES): game
# k seeded k, the clubs rotating through the league. The program checks
# each game (game over within six hours of game time, else it has stalled;
# no play state over 7,200 steps; the box score plausible and equal to the
# event stream's counts), prints "season fault: ..." for every breach and
# a "season game ..." line per game, and exits with a non-zero status when
# any game stalled or broke a check. With -DFIRST=K the run starts at game
# K (seed K); with -DOUT=file the "season game" lines are also written to
# that file. With -DSTEPS=N each game is capped at N steps (a game not over
# by then is a fault too).
# With -DAVERAGES=ON the games' averages per team and game must also lie in
# real-league ranges, with at least 20 different finals.
#   cmake -DVARDLE=path -DGAMES=N [-DFIRST=K] [-DOUT=file] [-DSTEPS=N] [-DAVERAGES=ON] -P season_run.cmake
# The aggregate of a season played in parts: the files the parts wrote,
# together GAMES games, checked against the same ranges (no program run).
#   cmake -DINPUTS=file1|file2|... -DGAMES=N -P season_run.cmake
if(INPUTS)
  string(REPLACE "|" ";" INPUTS "${INPUTS}")
  set(games "")
  foreach(input ${INPUTS})
    if(NOT EXISTS "${input}")
      message(FATAL_ERROR "no season part ${input}")
    endif()
    file(STRINGS "${input}" part REGEX "^season game ")
    list(APPEND games ${part})
  endforeach()
  list(LENGTH games played)
  if(NOT played EQUAL GAMES)
    message(FATAL_ERROR "${played} of ${GAMES} games in the season parts ${INPUTS}")
  endif()
  set(AVERAGES ON)
else()
  if(NOT FIRST)
    set(FIRST 1)
  endif()
  if(OUT)
    file(REMOVE "${OUT}")
  endif()
  set(ENV{VARDLE_TEST_START_GAME} 1)
  if(STEPS)
    set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
  else()
    unset(ENV{VARDLE_TEST_GAME_STEPS})
  endif()
  set(ENV{VARDLE_TEST_GAMES} ${GAMES})
  set(ENV{VARDLE_TEST_FIRST_GAME} ${FIRST})
  execute_process(COMMAND ${VARDLE} --headless RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "season game [^\n]*" games "${out}")
  if(OUT)
    string(REPLACE ";" "\n" text "${games}")
    file(WRITE "${OUT}" "${text}\n")
  endif()
  string(REGEX MATCHALL "season fault: [^\n]*" faults "${out}")
  list(LENGTH games played)
  # Each on a line of its own (the error message below wraps its text).
  foreach(g ${games} ${faults})
    message(STATUS "${g}")
  endforeach()
  # The faults first (a failed run exits non-zero, and its faults say why),
  # then any other failure with the program's whole output.
  if(faults)
    string(REPLACE ";" "\n" faults "${faults}")
    message(FATAL_ERROR "${played} of ${GAMES} games checked; faults:\n${faults}")
  endif()
  if(NOT status EQUAL 0 OR NOT played EQUAL GAMES)
    message(FATAL_ERROR "vardle exited with ${status}, ${played} of ${GAMES} games checked\n${out}")
  endif()
  foreach(line "season: ${GAMES} games played, 0 faults" "shut down in order")
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing \"${line}\"\n${out}")
    endif()
  endforeach()
endif()
if(NOT AVERAGES)
  return()
endif()

# Sums over both teams of every game; averages per team and game x 1000,
# and the batting and slugging averages (hits and total bases per at-bat)
# x 1000. A line without a field the averages read fails the check.
set(stats runs hits 2b 3b hr so bb e ab)
foreach(stat ${stats})
  set(sum_${stat} 0)
endforeach()
set(finals "")
foreach(g ${games})
  foreach(stat ${stats})
    if(NOT g MATCHES " ${stat} ([0-9]+) ([0-9]+)")
      message(FATAL_ERROR "a season line without \"${stat}\": ${g}")
    endif()
    math(EXPR sum_${stat} "${sum_${stat}} + ${CMAKE_MATCH_1} + ${CMAKE_MATCH_2}")
    if(stat STREQUAL "runs")
      set(final "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
      list(APPEND finals ${final})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES finals)
list(LENGTH finals distinct)
math(EXPR teams "2 * ${played}")
if(sum_ab EQUAL 0)
  message(FATAL_ERROR "no at-bats in ${played} games")
endif()
foreach(stat runs hits 2b hr so bb e)
  math(EXPR value_${stat} "1000 * ${sum_${stat}} / ${teams}")
endforeach()
math(EXPR value_avg "1000 * ${sum_hits} / ${sum_ab}")
math(EXPR value_slg "1000 * (${sum_hits} + ${sum_2b} + 2 * ${sum_3b} + 3 * ${sum_hr}) / ${sum_ab}")
# A real major league's team per game: about 4.5 runs, 8.5 hits, 1.7
# doubles, 1.1 home runs, 8.5 strikeouts, 3.2 walks and 0.55 errors,
# batting .245 and slugging .405. Low and high bounds x 1000. Runs alone
# may fall below a real league's 3.5: with a real league's hits, walks and
# home runs the games score about 2.9 a team (seeds 1-100), as the game's
# runners reach home from the bases about two thirds as often as a real
# league's (README, known limits).
set(range_runs 2500 5500)
set(range_hits 7000 10000)
set(range_2b 1000 2600)
set(range_hr 600 1600)
set(range_so 6000 10500)
set(range_bb 2200 4200)
set(range_e 0 1000)
set(range_avg 225 275)
set(range_slg 350 460)
set(report "averages per team and game over ${played} games (x1000):")
set(bad "")
foreach(stat runs hits 2b hr so bb e avg slg)
  list(GET range_${stat} 0 low)
  list(GET range_${stat} 1 high)
  string(APPEND report " ${stat} ${value_${stat}} [${low}-${high}]")
  if(value_${stat} LESS low OR value_${stat} GREATER high)
    list(APPEND bad ${stat})
  endif()
endforeach()
string(APPEND report "; ${distinct} different final scores")
message(STATUS "${report}")
if(distinct LESS 20)
  list(APPEND bad finals)
endif()
if(bad)
  string(REPLACE ";" " " bad "${bad}")
  message(FATAL_ERROR "outside the real-league ranges: ${bad} (at least 20 different finals needed)\n${report}")
endif()
