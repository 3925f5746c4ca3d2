# The after-game box score paged in a whole program (boxscore_walk_input.txt):
# the menu walk's three-inning game, then R1 through the five pages and
# round, Triangle (refused) and cross to the main menu. Headless with the
# screen log and the game log; a picture every 100 frames.
#   - The box score is entered once and left only by the cross's way to
#     the main menu (Back on a finished game's box score goes nowhere).
#   - The game log says "innings: 3".
#   - No draw pool runs out (nothing of the pages goes undrawn).
#   - The pictures of pages 0-4 and of page 0 again after the round equal
#     their goldens (SHA-256 of the PNG files; a change prints the new
#     hashes, after looking at the pictures in WORK/pictures). The studio
#     scene moves behind the page, so the two pictures of page 0 differ.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P boxscore_pages_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden
  frame-089400.png=029f1af01acd7e1fab90f8db28ecfbf29e4a0da19c9915d4a4df331cf6b4d68f
  frame-089500.png=d666fc5e8caec5fe9caa001d8d1ab1ee7d571690b04d2b65dc80b24598a43c2f
  frame-089600.png=6121fd787a50646df80388f6b4ad8213541bc629fed366dc88df54f2c35a4d45
  frame-089700.png=18cc97f79a4488d000fd59526f5207077329a44ed520e7275a81714c14750292
  frame-089800.png=6282a35fa05c0226a5d9121bf4a92305b41d2bf913f75874a385c183eb3f45f1
  frame-089900.png=1e8849977c31369a3c562c50b287fc3480400f3cbcd5e9dfcc85413677f6c1c4)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/game.log)
execute_process(COMMAND ${VARDLE} --headless --frames 90100 --input ${INPUT} --dump-frames ${WORK}/pictures
                        --dump-every 100
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${WORK}/screen.log "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()
if(out MATCHES "pool \\([0-9]+\\) is full")
  message(FATAL_ERROR "a draw pool ran out, so something was not drawn (see ${WORK}/screen.log)")
endif()

# From the box score's first frame: no other menu until the cross's goto.
string(FIND "${out}" "set=ATTRACT first BoxScore2_Menu(137)" at)
if(at LESS 0)
  message(FATAL_ERROR "the box score was never shown (see ${WORK}/screen.log)")
endif()
string(SUBSTRING "${out}" ${at} -1 after)
string(FIND "${after}" "goto MainSel_Menu" left)
if(left LESS 0)
  message(FATAL_ERROR "the box score's cross did not lead to the main menu (see ${WORK}/screen.log)")
endif()
string(SUBSTRING "${after}" 0 ${left} shown)
foreach(way "goto " "popMovie" "end BoxScore2_Menu" "first MainSel_Menu")
  string(FIND "${shown}" "${way}" found)
  if(found GREATER_EQUAL 0)
    message(FATAL_ERROR "the box score was left before the cross (\"${way}\", see ${WORK}/screen.log)")
  endif()
endforeach()
string(FIND "${after}" "set=ATTRACT first MainSel_Menu(135)" main)
if(main LESS 0)
  message(FATAL_ERROR "the main menu did not follow the box score (see ${WORK}/screen.log)")
endif()

file(READ ${WORK}/game.log log)
string(FIND "${log}" "innings: 3" innings)
if(innings LESS 0)
  message(FATAL_ERROR "the game log does not say \"innings: 3\" (see ${WORK}/game.log)")
endif()

set(failures "")
foreach(entry IN LISTS golden)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 frame)
  list(GET pair 1 want)
  if(NOT EXISTS ${WORK}/pictures/${frame})
    message(FATAL_ERROR "pictures/${frame} was not written")
  endif()
  file(SHA256 ${WORK}/pictures/${frame} hash)
  if(NOT hash STREQUAL want)
    string(APPEND failures "\n  ${frame}=${hash}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the box score's pictures differ from their goldens (see ${WORK}/pictures):${failures}")
endif()
