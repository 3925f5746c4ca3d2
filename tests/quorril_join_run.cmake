# A watched game joined as a played one (quorril_join_input.txt): the game
# cast's join starts the played game from the cast's inning, half and
# score. Headless with the game log; checks:
#   - the menu trace runs the cast, then the exhibition's loading page and
#     the overlay;
#   - the cast joined in the fourth inning or later, and the played game's
#     first half starts in the cast's inning and half with the cast's runs
#     in both sides' box scores.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P quorril_join_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
execute_process(COMMAND ${VARDLE} --headless --frames 4800 --input ${INPUT} --dump-frames ${WORK}/pictures
                        --dump-every 100
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${WORK}/out.txt "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status} (${WORK}/out.txt)")
endif()
if(out MATCHES "pool \\([0-9]+\\) is full")
  message(FATAL_ERROR "a draw pool ran out, so something was not drawn (${WORK}/out.txt)")
endif()
file(READ ${WORK}/game.log log)
if(NOT log MATCHES "menu Franchise_SlowSim_Menu step=[0-9]+\n.*cast join inning=([0-9]+) half=([0-9]) outs=[0-9] runs=([0-9]+)-([0-9]+)\n.*menu Loading_Exhibition_Menu step=[0-9]+\n.*menu HUD_Menu step=")
  message(FATAL_ERROR "no join from the cast into the played game (${WORK}/game.log)")
endif()
set(inning ${CMAKE_MATCH_1})
set(half ${CMAKE_MATCH_2})
set(away ${CMAKE_MATCH_3})
set(home ${CMAKE_MATCH_4})
if(inning LESS 4)
  message(FATAL_ERROR "the cast was joined in inning ${inning}, before the fourth")
endif()
if(NOT log MATCHES "state step=0 when=half inning=([0-9]+) half=([0-9]) [^\n]* box0=([0-9]+),[^\n]* box1=([0-9]+),")
  message(FATAL_ERROR "the played game logged no first half (${WORK}/game.log)")
endif()
if(NOT CMAKE_MATCH_1 EQUAL inning OR NOT CMAKE_MATCH_2 EQUAL half)
  message(FATAL_ERROR "the played game starts in inning ${CMAKE_MATCH_1} half ${CMAKE_MATCH_2}, the cast was in ${inning} half ${half}")
endif()
if(NOT CMAKE_MATCH_3 EQUAL away OR NOT CMAKE_MATCH_4 EQUAL home)
  message(FATAL_ERROR "the played game starts ${CMAKE_MATCH_3}-${CMAKE_MATCH_4}, the cast stood ${away}-${home}")
endif()
message("the join: inning ${inning}, half ${half}, ${away}-${home}")
