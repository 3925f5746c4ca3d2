# The team select's advance after a controller moves to a side
# (teamselect_walk_input.txt): from the title through Game Modes and
# Exhibition, pad 0 goes to the away side and advances to the lineups,
# comes back, goes to the home side and advances again, then leaves for
# Game Modes. The game log's menu trace must show the menus in that order.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P teamselect_walk_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
execute_process(COMMAND ${VARDLE} --headless --frames 3300 --input ${INPUT}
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
list(FIND menus MainSel_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the main menu never showed (see ${WORK}/game.log)")
endif()
list(SUBLIST menus ${first} -1 walked)
set(expected MainSel_Menu GameModes_Menu TeamSelect1_Menu PreGameSub_Menu TeamSelect1_Menu PreGameSub_Menu
    TeamSelect1_Menu GameModes_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the walk's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/game.log)")
endif()
