# The tournament walk (tournament_input.txt): from the title through Game
# Modes into the stand-alone playoffs (4 teams, 1-1), the pick-team rows,
# the main menu's manager, rotation, league, statistics and team statistics
# pages, the bracket, and three series: one game simulated with its box
# score, one series simulated, the rest of the playoffs simulated, each
# ending on its winner's trophy screen. The game log's menu trace must show
# the menus in the order the script visits them, the log three recorded
# games, each series won by its winner's one win, and a champion. The
# script runs twice: the second run writes the same log (and, with
# -DGOLDEN=ON, the same pictures).
# With -DGOLDEN=ON (optimized builds) the rules, the pick-team rows, the
# bracket with its names and scores, the final's schedule with its series
# line and pitchers, and the final's trophy screen on its "SERIES MVP" page
# are golden pictures (SHA-256 of the PNG files; a change prints the new
# hashes to put here, after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P tournament_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden
  frame-000980.png=cae6297724a9bb1cd73f47d3475681712f28d05aaf7824c9e7e250e5812838a8
  frame-001200.png=53e7c2b63a02a67ec0a04c32dc17a1bca769b42a179a982f933e3994f8886db3
  frame-003100.png=7f44865a512c07f0252684d06346bf4a0a71269167deabac59294058cb289da0
  frame-003220.png=f8b610983897065a6a82d55d55f67d0b51561649ee7f78329725e6559c0176d9
  frame-003700.png=8a9835901f32f082a6ee8de9e1800e1ea7775166a89b8f3944a2358ab822779b)

foreach(run 1 2)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game${run}.log)
  set(dump "")
  if(GOLDEN)
    set(dump --dump-frames ${WORK}/pictures${run} --dump-every 20)
  endif()
  execute_process(COMMAND ${VARDLE} --headless --frames 4300 --input ${INPUT} ${dump}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vardle (run ${run}) exited with ${status}\n${out}")
  endif()
endforeach()

file(STRINGS ${WORK}/game1.log lines REGEX "^menu ")
set(menus "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^menu ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
  list(APPEND menus ${name})
endforeach()
list(FIND menus MainSel_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the main menu never showed (see ${WORK}/game1.log)")
endif()
list(SUBLIST menus ${first} -1 walked)
set(expected MainSel_Menu GameModes_Menu Trny_SetRules_Menu Trny_PickTeam_Menu Trny_Play_Menu
    Trny_Manager_Menu Trny_PitcherRotation_Menu Trny_Manager_Menu Trny_Play_Menu
    Trny_League_Menu Trny_Stats_Menu Trny_Team_Stats_Menu Trny_Stats_Menu Trny_League_Menu Trny_Play_Menu
    Trny_Ladder2_Menu Trny_SeriesSchedule_Menu BoxScore2_Menu Trophy_ScreenNLCS_Menu Trny_SeriesSchedule_Menu
    Trny_Ladder2_Menu Trny_SeriesSchedule_Menu Trophy_ScreenNLCS_Menu Trny_SeriesSchedule_Menu
    Trny_Ladder2_Menu Trny_SeriesSchedule_Menu Trophy_ScreenWS_Menu Trny_SeriesSchedule_Menu
    Trny_Ladder2_Menu Trny_Play_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/game1.log)")
endif()

# Three games, one a series (the lower first-round series, the upper, the
# final), each series won 1-0 by its winner, and a champion: the final's
# winner.
file(STRINGS ${WORK}/game1.log games REGEX "^playoffs recorded ")
file(STRINGS ${WORK}/game1.log series REGEX "^playoffs series=")
file(STRINGS ${WORK}/game1.log champion REGEX "^playoffs champion=")
list(LENGTH games gameCount)
list(LENGTH series seriesCount)
if(NOT gameCount EQUAL 3 OR NOT seriesCount EQUAL 3)
  message(FATAL_ERROR "expected 3 games and 3 decided series, got ${gameCount} and ${seriesCount} (see ${WORK}/game1.log)")
endif()
foreach(line IN LISTS series)
  if(NOT line MATCHES " wins=1-0$")
    message(FATAL_ERROR "a series not won by its winner's one win: ${line}")
  endif()
endforeach()
list(GET series 2 final)
string(REGEX REPLACE "^playoffs series=0 winner=([0-9]+) .*" "\\1" finalWinner "${final}")
if(NOT champion STREQUAL "playoffs champion=${finalWinner}")
  message(FATAL_ERROR "the champion (${champion}) is not the final's winner (${final})")
endif()

file(READ ${WORK}/game1.log first)
file(READ ${WORK}/game2.log second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the second run's log differs (see ${WORK}/game1.log and game2.log)")
endif()

if(GOLDEN)
  set(failures "")
  foreach(entry IN LISTS golden)
    string(REGEX REPLACE "=.*" "" frame "${entry}")
    file(SHA256 ${WORK}/pictures1/${frame} hash)
    file(SHA256 ${WORK}/pictures2/${frame} again)
    if(NOT hash STREQUAL again)
      list(APPEND failures "${frame} differs between the two runs")
    elseif(NOT "${frame}=${hash}" IN_LIST golden)
      list(APPEND failures "${frame}=${hash}")
    endif()
  endforeach()
  if(failures)
    string(JOIN "\n  " failures ${failures})
    message(FATAL_ERROR "tournament walk pictures differ from their goldens (see ${WORK}/pictures1):\n  ${failures}")
  endif()
endif()
