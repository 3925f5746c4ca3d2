# The statistics walk (statistics_walk_input.txt): from the main menu's
# Statistics button through the hub to each of the five league statistics
# menus, and from the player statistics to a player's card and his hitting
# statistics. The game log's menu trace must show the menus in the order
# the script visits them.
# With -DGOLDEN=ON (optimized builds) the standings (the National League's
# three divisions and wild card, the American League's wild card), the team
# statistics' pitching view, the player statistics, the card's hitting statistics and
# the batting and pitching leaders (the pitching page shows no
# "- BATTING") are golden pictures (SHA-256 of the PNG files; a change
# prints the new hashes to put here, after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P statistics_walk_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden
  frame-000920.png=78c7bf9f6454256e08868f2d8e256a746ff261be2e6cafe623faf6bc08b985dd
  frame-000940.png=21d669042ba5a2f8d261cb328b5b97f033ffc5ec684cec9de13b8e9b8b752c05
  frame-000960.png=fded9045bf48263d0ff07e3d1f4d9f4406d55e26160bc8504478d90a764ddf00
  frame-000980.png=eeb223db93c4ca7af4c1a88e29cc0b6de56a8804995a42f1108f8479dc50382c
  frame-001000.png=628bc3c3be4c496169da9e6381b4303a605b27b376c312026861477b43033db2
  frame-001200.png=7aa0e77423ad4ca22ec7473da45ea5938304615fc0c34c607d0e979ae20a5fa4
  frame-001380.png=113e1d64628b292459f4e64bcabe8447036d4526144aeb66f2aeaa2387164532
  frame-001520.png=df306ba44e0296b225277309c4426de09729ac729627fc5b8d963c263e3819b5
  frame-001780.png=cdaa4448870844178c30f8afe8bf1608b07240a88a5f5bd91b727d401376c2ee
  frame-001980.png=f22dc8680ed3306ea40c9e132508b4da6dbaef81585e4875be76b3b4ef3560b4)

set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
set(dump "")
if(GOLDEN)
  set(dump --dump-frames ${WORK}/pictures --dump-every 20)
endif()
execute_process(COMMAND ${VARDLE} --headless --frames 2120 --input ${INPUT} ${dump}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()

file(STRINGS ${WORK}/game.log lines REGEX "^menu ")
set(menus "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^menu ([A-Za-z0-9_]+) .*" "\\1" name "${line}")
  list(APPEND menus ${name})
endforeach()
# From the main menu on: every visit and every way back.
list(FIND menus MainSel_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the main menu never showed (see ${WORK}/game.log)")
endif()
list(SUBLIST menus ${first} -1 walked)
set(expected MainSel_Menu UserRecords_Menu Team_Standings_Menu UserRecords_Menu Team_Stats_Menu UserRecords_Menu
    Player_Stats_Menu Player_Card_Scouting_Menu Player_Card_BatStats_Menu Player_Stats_Menu UserRecords_Menu
    Batting_Leaders_Menu UserRecords_Menu Pitching_Leaders_Menu UserRecords_Menu MainSel_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/game.log)")
endif()

if(GOLDEN)
  set(failures "")
  foreach(entry IN LISTS golden)
    string(REGEX REPLACE "=.*" "" frame "${entry}")
    file(SHA256 ${WORK}/pictures/${frame} hash)
    if(NOT "${frame}=${hash}" IN_LIST golden)
      list(APPEND failures "${frame}=${hash}")
    endif()
  endforeach()
  if(failures)
    string(JOIN "\n  " failures ${failures})
    message(FATAL_ERROR "statistics walk pictures differ from their goldens (see ${WORK}/pictures):\n  ${failures}")
  endif()
endif()
