# An exhibition between the two All-Star sides from the title
# (allstar_game_input.txt), headless with the game log. Checks:
#   - the set-up commits team 30 away and team 31 home;
#   - each side is built as an All-Star team of 25 players, all of its own
#     league (the "allstar" lines: side, team, players, own-league, ids);
#   - the game is played by the computer and every player of the box score
#     (the "bat" and "pitch" lines of each side) is one of that side's 25;
#   - the box score is shown and the main menu follows.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P allstar_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
execute_process(COMMAND ${VARDLE} --headless --frames 36400 --input ${INPUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${WORK}/screen.log "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status} (${WORK}/screen.log)")
endif()
file(READ ${WORK}/game.log log)
if(NOT log MATCHES "setup commit [^\n]* team0=30 [^\n]* team1=31 ")
  message(FATAL_ERROR "the set-up did not commit the All-Star sides 30 and 31 (${WORK}/game.log)")
endif()
foreach(side 0 1)
  math(EXPR team "30 + ${side}")
  if(NOT log MATCHES "allstar side=${side} team=${team} players=25 own-league=25 ids([ 0-9]+)\n")
    message(FATAL_ERROR "side ${side} is not 25 All-Stars of its own league (${WORK}/game.log)")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" ids)
  string(REPLACE " " ";" ids "${ids}")
  string(REGEX MATCHALL "(bat|pitch) side=${side} [^\n]*id=[0-9]+" lines "${log}")
  list(LENGTH lines count)
  if(count LESS 10)
    message(FATAL_ERROR "side ${side}: ${count} box-score lines, expected a lineup and a pitcher at least")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*id=([0-9]+)$" "\\1" id "${line}")
    list(FIND ids ${id} at)
    if(at LESS 0)
      message(FATAL_ERROR "side ${side}: player ${id} of the box score is not one of its All-Stars")
    endif()
  endforeach()
  message(STATUS "side ${side} (team ${team}): ${count} box-score lines, all All-Stars of its league")
endforeach()
string(FIND "${log}" "menu BoxScore2_Menu" box)
string(FIND "${log}" "menu MainSel_Menu step=36" back)
if(box LESS 0 OR back LESS box)
  message(FATAL_ERROR "the box score and then the main menu were not shown (${WORK}/game.log)")
endif()
