# The season's calendar from the title (season_calendar_input.txt): the
# month calendar and the day list, the simulation screen up to the club's
# game, the All-Star ballot, the award contenders, the All-Star game
# simulated with its box score from the day list and the rest of the
# season to the post-season menu. The game log's menu trace must show the
# menus in the order the script visits them, and the season's end line
# every club's ten games, the All-Star game's result (the National League
# visits the American League in the ten-game schedule) and the league
# home-field flag that follows it. The run is made twice: the second must
# write the same log lines and the same pictures.
# With -DGOLDEN=ON (optimized builds) the calendar, the day list, the
# simulation screen mid-run, the ballot and the contenders page are golden
# pictures (SHA-256 of the PNG files; a change prints the new hashes to put
# here, after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P season_calendar_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_pictures.cmake)
set(golden
  frame-001400.png=5284ac38753f521b694cc0d3db28de2416a2fa236c83bde74466c56235456141
  frame-001480.png=9d8c48b12a1170af9875b010f05deccfdbced88cb689d7345ba4662fc65ac00d
  frame-001800.png=a0564766ef072199934001a095ac888dc6428588770a312acbe069a9930ef0a9
  frame-003100.png=6b8584b12937967a2ffb44ce0db746aa20b3061faa3142e1189368f0c6db4818
  frame-003440.png=48b074baaea66c838ada3af7f2f48a07e1a799fead19207ebff8421adca885c8)
set(pictures frame-001400.png frame-001480.png frame-001800.png frame-003100.png frame-003440.png)

function(walk dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(ENV{VARDLE_TEST_GAME_LOG} ${dir}/game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 5700 --input ${INPUT} --dump-frames ${dir}/pictures
                          --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vardle exited with ${status}\n${out}")
  endif()
endfunction()

walk(${WORK}/first)
walk(${WORK}/second)

file(STRINGS ${WORK}/first/game.log lines REGEX "^(menu|season) ")
file(STRINGS ${WORK}/second/game.log again REGEX "^(menu|season) ")
if(NOT lines STREQUAL again)
  message(FATAL_ERROR "the second run's log differs (see ${WORK}/first/game.log and ${WORK}/second/game.log)")
endif()
set(walked "")
set(over "")
foreach(line IN LISTS lines)
  if(line MATCHES "^season created")
    list(APPEND walked season_created)
  elseif(line MATCHES "^season over")
    set(over "${line}")
    list(APPEND walked season_over)
  else()
    string(REGEX REPLACE "^menu ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
    list(APPEND walked ${name})
  endif()
endforeach()
list(FIND walked Season_Main_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the season's main menu never showed (see ${WORK}/first/game.log)")
endif()
list(SUBLIST walked ${first} -1 walked)
set(expected Season_Main_Menu Season_Schedule_Menu Season_Day_Menu Season_Schedule_Menu Franchise_Simulation_Menu
    Season_Schedule_Menu Season_Main_Menu Season_League_Menu Season_AllStar_Menu Season_League_Menu
    Season_AwardContenders_Menu Season_League_Menu Season_Main_Menu Season_Schedule_Menu Season_Day_Menu
    Franchise_Simulation_Menu BoxScore2_Menu Season_Schedule_Menu Franchise_Simulation_Menu season_over
    Season_MainPost_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/first/game.log)")
endif()
if(NOT over MATCHES "^season over games=10-10 allstar=([0-9]+)-([0-9]+) homefield=([01])$")
  message(FATAL_ERROR "the season's end: '${over}'")
endif()
# The home side wins with more runs, the visitors (the National League)
# otherwise; the flag is 1 when the National League won.
set(visitors ${CMAKE_MATCH_1})
set(home ${CMAKE_MATCH_2})
set(flag ${CMAKE_MATCH_3})
if(home GREATER visitors)
  set(want 0)
else()
  set(want 1)
endif()
if(NOT flag EQUAL want OR (visitors EQUAL 0 AND home EQUAL 0))
  message(FATAL_ERROR "the All-Star game and the home-field flag disagree: '${over}'")
endif()

check_pictures(${WORK}/first/pictures ${WORK}/second/pictures "season calendar" ${pictures})
