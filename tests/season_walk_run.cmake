# A season from the title as a person plays it (season_input.txt): two
# user clubs, a ten-game season, the first game played for a few presses
# and simulated to its end from the pause menu, days simulated from the
# calendar, the standings, news and scouting pages, the All-Star ballot and
# game, the regular season's end, the whole playoffs simulated from the
# bracket, the awards and the way back to the main menu. The game log's
# menu trace (the start-up screens and the played game's own overlay
# menus left out) must show the menus in the script's order; the log must
# hold the season's creation, the person's game joined from the game cast with its box score, the
# season's end with every club's ten games, the seven playoff series of the
# 1-1-1 format each won in one game and the champion. The walk is made
# twice: the second must write the same log and the same pictures.
# With -DGOLDEN=ON (optimized builds) the rules, the calendar after the
# first game, the standings, the news, the All-Star ballot, the bracket
# with its champion and the awards
# page are golden pictures (SHA-256 of the PNG files; a change prints the
# new hashes to put here, after looking at WORK/first/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P season_walk_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_pictures.cmake)
set(golden
  frame-001080.png=f9cbdbeedeef2e8c896a75843665440cebe281484e8e825b572c0e84ee35efb3
  frame-006000.png=e06ef0997bae730adc9ef213198ffc578aea84c54c78c71627045bb005bd6f76
  frame-007080.png=d0aaa0272f7a2cec3b042cef96d70cbdb39dd907a35e60e6305b52acdacdc339
  frame-008400.png=a07d059a2f7302edaee6541666dad72dbe2cb3ae18e49e4d950cf65e73af3f98
  frame-009420.png=a1b6591fb6a4231034792c9d52be6e5e9c2600a186ee552c0f18b3efbe65f655
  frame-012600.png=dc5e8864584cd2fc0f87d8c0f24ae95dbd5ec6b392a2d18d03da0f99e6337465
  frame-012960.png=af86fb54f4d209b3d8ab6f61dc0972459fad0ee16ca0b88b1e75a04742492c14)
set(pictures frame-001080.png frame-006000.png frame-007080.png frame-008400.png frame-009420.png frame-012600.png
    frame-012960.png)

function(walk dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(ENV{VARDLE_TEST_GAME_LOG} ${dir}/game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 13900 --input ${INPUT} --card ${dir}/card
                          --dump-frames ${dir}/pictures --dump-every 60
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${dir}/out.txt "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vardle exited with ${status}\n${out}")
  endif()
endfunction()

walk(${WORK}/first)
walk(${WORK}/second)

set(kinds "^(menu|season|playoffs|cast|boxscore|allstar) ")
file(STRINGS ${WORK}/first/game.log lines REGEX "${kinds}")
file(STRINGS ${WORK}/second/game.log again REGEX "${kinds}")
if(NOT lines STREQUAL again)
  message(FATAL_ERROR "the second run's log differs (see ${WORK}/first/game.log and ${WORK}/second/game.log)")
endif()

set(walked "")
foreach(line IN LISTS lines)
  if(line MATCHES "^menu ([A-Za-z0-9_]+) ")
    set(name ${CMAKE_MATCH_1})
    if(NOT name MATCHES "^(HUD_|Position_|Pause|Loading_Menu|Blank_Menu)")
      list(APPEND walked ${name})
    endif()
  endif()
endforeach()
set(expected Title_Scrn MainSel_Menu GameModes_Menu Season_SetRules_Menu Season_PickTeams_Menu Season_Main_Menu
    Season_Management_Menu Season_Sub1_Menu Season_Management_Menu Season_PitcherRotation_Menu Season_Management_Menu
    Season_Main_Menu Season_Schedule_Menu Franchise_Simulation_Menu TeamSelect1_Menu PreGameSub_Menu
    Franchise_SlowSim_Menu Loading_Season_Menu BoxScore2_Menu Season_Schedule_Menu Franchise_Simulation_Menu
    Season_Schedule_Menu Season_Main_Menu Season_Statistics_Menu Season_TeamStandings_Menu Season_Statistics_Menu
    Season_Main_Menu Season_League_Menu Season_News_Menu Season_League_Menu Season_Scouting_Menu Season_League_Menu
    Season_AllStar_Menu Season_League_Menu Season_Main_Menu Season_Schedule_Menu Season_Day_Menu
    Franchise_Simulation_Menu BoxScore2_Menu Season_Schedule_Menu Franchise_Simulation_Menu Season_Schedule_Menu
    Franchise_Simulation_Menu Season_Schedule_Menu Franchise_Simulation_Menu Season_MainPost_Menu Trny_Ladder3_Menu
    Season_EndOfSeason_Menu Season_IndividualAwards_Menu Season_EndOfSeason_Menu Season_MainPost_Menu MainSel_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/first/game.log)")
endif()

function(expect pattern what)
  set(found 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
  if(NOT found EQUAL ${ARGN})
    message(FATAL_ERROR "${what}: ${found} lines match '${pattern}', expected ${ARGN} (see ${WORK}/first/game.log)")
  endif()
endfunction()
expect("^season created users=2 games=10 " "the season's creation" 1)
expect("^cast join inning=1 " "the person's game joined from the game cast" 1)
expect("^boxscore page=0 WP:" "the box scores (the person's game and the All-Star game)" 2)
expect("^season over games=10-10 allstar=[0-9]+-[0-9]+ homefield=[01]$" "the regular season's end" 1)
expect("^playoffs series=[0-6] winner=[0-9]+ wins=1-0$" "the seven one-game series" 7)
expect("^playoffs champion=[0-9]+$" "the champion" 1)

check_pictures(${WORK}/first/pictures ${WORK}/second/pictures "season walk" ${pictures})
