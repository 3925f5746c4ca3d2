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
  frame-089400.png=fc92dd9d48ad5c4eee0edcf9cfc7ca29eef95936ac57403baa619bc8df202244
  frame-089500.png=6e973eee6cc720dc5304b341b00df717377f4319a60cd27b4813671a80401ec9
  frame-089600.png=0250d6266c3a65d216b90ec321a3e1cfe89413c0cef6a83f947786edd4f635da
  frame-089700.png=dfd6ab3e2998c48201434b705e90e23c57afdb21c0e57ef53edf21e86fc2d6be
  frame-089800.png=6ef9aa80d6c427e209560e4eddc431c60583d719819d1c23f6ea4c5d347fa1b4
  frame-089900.png=cca2532178aa569800d3d44c669ac200f7342c88fd9cd5afcb0870f69332298f)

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
