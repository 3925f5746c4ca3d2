# The pause's box score in a whole program (pause_boxscore_input.txt): the
# game started by the test hook, the visitors played from controller 0.
# The game log's menu trace must show the pause menu, its Box Score item's
# BoxScore1_Menu, the way back to the pause menu, the box score again and
# its cross back to the game (HUD_Menu), after which the game's play states
# go on.
# With -DGOLDEN=ON (optimized builds) the box score's pages 1 and 2 are
# golden pictures (SHA-256 of the PNG files; a change prints the new hashes
# to put here, after looking at WORK/pictures).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P pause_boxscore_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden
  frame-000960.png=b2c0e95ab0f1ba016a46b1284b125508ec7dc8b3233549f5af9fbf2030c4edfa
  frame-001020.png=99db770949034f1c3817d1a58cc14f69f7341a6e166fe5c9834e9027b59f6450)

set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
set(dump "")
if(GOLDEN)
  set(dump --dump-frames ${WORK}/pictures --dump-every 20)
endif()
execute_process(COMMAND ${VARDLE} --headless --frames 1300 --input ${INPUT} ${dump}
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
list(FIND menus Pause2_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the pause menu never showed (see ${WORK}/game.log)")
endif()
list(SUBLIST menus ${first} 5 walked)
set(expected Pause2_Menu BoxScore1_Menu Pause2_Menu BoxScore1_Menu HUD_Menu)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" " " walked "${walked}")
  string(REPLACE ";" " " expected "${expected}")
  message(FATAL_ERROR "the pause's menus:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/game.log)")
endif()
# The game stood still while paused and goes on after the box score's
# cross: the application mode changes back and play states follow.
file(READ ${WORK}/game.log log)
string(FIND "${log}" "menu Pause2_Menu " paused)
string(SUBSTRING "${log}" ${paused} -1 after)
string(REGEX MATCH "\nevent step=([0-9]+) " first "${after}")
set(pause_step ${CMAKE_MATCH_1})
string(REGEX MATCHALL "\nevent step=[0-9]+ code=1 name=EVT_PLAY_STATE" states "${after}")
set(resumed 0)
foreach(state IN LISTS states)
  string(REGEX MATCH "step=([0-9]+)" _ "${state}")
  if(CMAKE_MATCH_1 GREATER pause_step)
    set(resumed 1)
  endif()
endforeach()
if(NOT resumed)
  message(FATAL_ERROR "the game did not go on after the pause (see ${WORK}/game.log)")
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
    message(FATAL_ERROR "pause box score pictures differ from their goldens (see ${WORK}/pictures):\n  ${failures}")
  endif()
endif()
