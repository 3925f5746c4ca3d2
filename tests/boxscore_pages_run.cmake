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
  frame-089500.png=a97e4cd71361f536c19490cc98935f8146073d3fb99bcbf40abcd0f7b7595406
  frame-089600.png=5b306b26bfad3662ec5f6bd61bae20052a11a2ae22dd5c7a1be6321656585a8f
  frame-089700.png=d49587e6b18b37f653abb6c9b2dd7d19e7ea368eb2624b83d2175d90c79b59db
  frame-089800.png=8ddbd9e3637b5ca3c1c6518852b02ea4341b20d35ca0c54c6b3c5d90c4137e17
  frame-089900.png=8f9b1e8b41913e338267b50137db3267a3e84395334a592be1373d9b264cc4e2)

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
