# A season's roster screens from the title (season_rosters_input.txt): the
# rotation with a role stepped and two pitchers swapped, the lineup and
# depth-chart pages through the variants, a promotion and a demotion, and a
# trade proposed. The game log's menu trace must show the screens in the
# order the script visits them, and the roster area's log the moves
# (`roster move` lines); the run is made twice: the second must write the
# same log lines and the same pictures.
# With -DGOLDEN=ON (optimized builds) the rotation, a depth chart, the
# roster-move page with its marks and the trade page are golden pictures
# (SHA-256 of the PNG files; a change prints the new hashes to put here,
# after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P season_rosters_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_pictures.cmake)
set(golden
  frame-001700.png=81d103d2f623535676c17de277094718dde85c0f87f2fd2f5002cd8ca4925e8d
  frame-002100.png=6742fe66cfc8cff3399f97b4d76511f2c6ab5a4004608ac3a3c8d9e765d5001c
  frame-002860.png=66125d832eca011a1588ba023cfd2a4892fad01eed60eb610b56e335f78fd47a
  frame-003540.png=55ab36a10fc2ab4bee4f10718d36034e81cba35f56baeaefeacceabfafee338c)
set(pictures frame-001700.png frame-002100.png frame-002860.png frame-003540.png)

function(walk dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(ENV{VARDLE_TEST_GAME_LOG} ${dir}/game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 3700 --input ${INPUT} --dump-frames ${dir}/pictures
                          --dump-every 10
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vardle exited with ${status}\n${out}")
  endif()
endfunction()

walk(${WORK}/first)
walk(${WORK}/second)

file(STRINGS ${WORK}/first/game.log lines REGEX "^(menu|season|roster move|trade) ")
file(STRINGS ${WORK}/second/game.log again REGEX "^(menu|season|roster move|trade) ")
if(NOT lines STREQUAL again)
  message(FATAL_ERROR "the second run's log differs (see ${WORK}/first/game.log and ${WORK}/second/game.log)")
endif()
set(walked "")
foreach(line IN LISTS lines)
  if(line MATCHES "^menu ([A-Za-z0-9_]+) ")
    list(APPEND walked ${CMAKE_MATCH_1})
  endif()
endforeach()
list(FIND walked Season_Main_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the season's main menu never showed (see ${WORK}/first/game.log)")
endif()
list(SUBLIST walked ${first} -1 walked)
set(expected Season_Main_Menu Season_Management_Menu Season_PitcherRotation_Menu Season_Management_Menu
    Season_Sub1_Menu Season_Sub2_Menu Season_Sub3_Menu Season_Sub4_Menu Season_Sub5_Menu Season_Sub2_Menu
    Season_Management_Menu
    Season_Main_Menu Season_GenManager_Menu Season_Minor_Roster Season_Main_Menu Season_GenManager_Menu
    Season_TradeInfo_Menu Season_TradeRoster_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/first/game.log)")
endif()
file(STRINGS ${WORK}/first/game.log moves REGEX "^roster move ")
list(LENGTH moves count)
if(count LESS 2)
  message(FATAL_ERROR "the promotion and the demotion are not in the log (see ${WORK}/first/game.log)")
endif()

check_pictures(${WORK}/first/pictures ${WORK}/second/pictures "season roster" ${pictures})
