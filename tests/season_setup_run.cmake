# A season from the title (season_setup_input.txt): the rules, the team
# pick, the main menu and its General Manager, Management, League and
# Statistics menus with the news, scouting, rosters, records, injured
# reserve and standings pages. The game log's menu trace must show the
# menus in the order the script visits them and name the season created
# (two user clubs, ten games a club, the ten-game schedule's 151 entries).
# The run is made twice: the second must write the same log lines and the
# same pictures.
# With -DGOLDEN=ON (optimized builds) the rules, the team pick, the news
# and the records pages are golden pictures (SHA-256 of the PNG files; a
# change prints the new hashes to put here, after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P season_setup_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_pictures.cmake)
set(golden
  frame-001000.png=d3b7c19b04d2901720b205bb57b01fa557429308e8baa1cf4f95609d1cb2f8a5
  frame-001240.png=b69008755a0974687f6219d914d0a36ae43bf43425876688c5372987ef939760
  frame-001530.png=7f01bbb3c1ae111c5b2b3d7b92770c43212732ef76e94fc357f2ffad8a4ac423
  frame-002170.png=2d08327a9d4540326c2318f1509859fc0fc6eeadf7b397ca5ec1310a6ee3501c)
set(pictures frame-001000.png frame-001240.png frame-001530.png frame-002170.png)

function(walk dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(ENV{VARDLE_TEST_GAME_LOG} ${dir}/game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 3100 --input ${INPUT} --dump-frames ${dir}/pictures
                          --dump-every 10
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
set(created "")
foreach(line IN LISTS lines)
  if(line MATCHES "^season created")
    set(created "${line}")
    list(APPEND walked season_created)
  else()
    string(REGEX REPLACE "^menu ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
    list(APPEND walked ${name})
  endif()
endforeach()
list(FIND walked MainSel_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the main menu never showed (see ${WORK}/first/game.log)")
endif()
list(SUBLIST walked ${first} -1 walked)
set(expected MainSel_Menu GameModes_Menu Season_SetRules_Menu season_created Season_PickTeams_Menu Season_Main_Menu
    Season_League_Menu Season_News_Menu Season_League_Menu Season_Scouting_Menu Season_League_Menu
    Season_Rosters_Menu Season_League_Menu Season_PLVRecords_Menu Season_League_Menu Season_Main_Menu
    Season_Management_Menu Season_Main_Menu Season_GenManager_Menu Season_InjuredReserve_Menu
    Season_GenManager_Menu Season_Main_Menu Season_Statistics_Menu Season_TeamStandings_Menu
    Season_Statistics_Menu Season_Main_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/first/game.log)")
endif()
if(NOT created STREQUAL "season created users=2 games=10 entries=151")
  message(FATAL_ERROR "the season created: '${created}'")
endif()

check_pictures(${WORK}/first/pictures ${WORK}/second/pictures "season set-up" ${pictures})
