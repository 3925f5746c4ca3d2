# The menu walk in a whole program (frontend_walk_input.txt): from the
# title through the help box, a new user's name on the keyboard and the
# exhibition's rules at three innings to a computer-vs-computer game, its
# box score and the main menu again. Headless with the screen log
# (VARDLE_TEST_SCREEN_LOG), the game log (VARDLE_TEST_GAME_LOG) and the
# game's digests every 600 steps; the first run also draws a picture every
# 600 frames, and the way to the game is run again to its first 2,600
# frames with a picture every 100 frames.
#   - The screen log equals tests/frontend_walk_screen.txt, but for the
#     lines of the game itself (from the game's first step to its way back
#     to the front end: the overlay follows the game's own course, which
#     the runs' identity below and the game log check).
#   - The game log says "innings: 3".
#   - The pictures of the title, the main menu, its help box, the keyboard
#     with "Ann", the rules at 3 and the matchup page equal their goldens
#     (SHA-256 of the PNG files; a change prints the new hashes to put
#     here, after looking at the pictures in WORK/pictures_first); so do
#     the box score and the main menu after the game (WORK/after_game),
#     the first pictures drawn back on the front end.
#   - A second run, recorded, and the replay of its recording write the
#     same screen log, game log, digests and pictures as the first.
# A mismatch of the screen log prints the log with its steps: on the front
# end's set a screen's step is the frame less 427, so the input's frames
# are easily brought up to date when the boot changes length.
#   cmake -DVARDLE=path -DINPUT=script -DGOLDEN_LOG=file -DWORK=dir -P frontend_walk_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames 90100)
set(golden
  frame-000600.png=285b2d7b7f551a63c6606b39d25d77a632804dc12349000ed3103ce3d15bb9a9
  frame-000700.png=7e9ff563e369de586950675b4f6b86b5ef22cc7eefa8db8c1e5b7c9a05a32e50
  frame-000800.png=b46877cbda5e1ab00decd2f875030248f6e244fb3d919fed94a53d0fef5d16b3
  frame-001500.png=b87c52be26f77451a497e581bf5c0825d6659bb7ede6666274b2d771ad4527c2
  frame-002200.png=bccd0534a2dfe8feb5268f12f3d1d417f6c5b973b11f03784ba20f0c60d6840a
  frame-002400.png=d5f57b56d7786fcb4a2adfdc5b2d5187d37e6b86fae48476db134e5f3f8c5c61)
set(golden_after_game
  frame-089400.png=fc92dd9d48ad5c4eee0edcf9cfc7ca29eef95936ac57403baa619bc8df202244
  frame-090000.png=93d4f06e07af6cee11d71410360869618f6e51bcb61aba8108f1f4e60e024bb0)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{VARDLE_TEST_GAME_DIGEST} 600)
function(run name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  # The screen log's lines; those of the game itself apart. After the way
  # back the box score waits for the walk's press, whose distance from the
  # game's end follows the game's own course: those steps are written "*".
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(menus "")
  set(game "")
  set(inGame 0)
  set(back 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^host: mode APPDIR_MODE_GAMEINIT -> ")
      set(inGame 1)
    elseif(line MATCHES "^host: mode .* -> APPDIR_MODE_GAMETOSHELL")
      set(inGame 0)
      set(back 1)
    endif()
    if(back)
      string(REGEX REPLACE "^screen step=[0-9]+ " "screen step=* " line "${line}")
    endif()
    if(line MATCHES "^(screen|focus|dialog|keyboard|option|goto|pop) ")
      if(inGame)
        string(APPEND game "${line}\n")
      else()
        string(APPEND menus "${line}\n")
      endif()
    endif()
  endforeach()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 10)
    message(FATAL_ERROR "${name}: expected the game's digests, got ${count}\n${out}")
  endif()
  file(READ ${WORK}/${name}.game.log log)
  file(WRITE ${WORK}/${name}.screen.log "${menus}")
  set(${name}_menus "${menus}" PARENT_SCOPE)
  set(${name}_game "${game}" PARENT_SCOPE)
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_log "${log}" PARENT_SCOPE)
endfunction()

# The way to the game pictured.
function(picture name)
  set(ENV{VARDLE_TEST_GAME_LOG} "")
  execute_process(COMMAND ${VARDLE} --headless --frames 2600 ${ARGN} --dump-frames ${WORK}/${name} --dump-every 100
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  file(GLOB pictures ${WORK}/${name}/*.png)
  set(hashes "")
  foreach(p IN LISTS pictures)
    file(SHA256 ${p} h)
    get_filename_component(n ${p} NAME)
    string(APPEND hashes "${n}=${h}\n")
  endforeach()
  set(${name}_pictures "${hashes}" PARENT_SCOPE)
endfunction()

run(first --input ${INPUT} --dump-frames ${WORK}/after_game --dump-every 600)
run(second --input ${INPUT} --record ${WORK}/second.input)
run(replay --input ${WORK}/second.input)
picture(pictures_first --input ${INPUT})
picture(pictures_second --input ${INPUT} --record ${WORK}/pictures_second.input)
picture(pictures_replay --input ${WORK}/pictures_second.input)
foreach(other second replay)
  if(NOT pictures_first_pictures STREQUAL pictures_${other}_pictures)
    message(FATAL_ERROR "the ${other} run drew other pictures than the first (see ${WORK})")
  endif()
  foreach(part menus game digests log)
    if(NOT first_${part} STREQUAL ${other}_${part})
      message(FATAL_ERROR "the ${other} run differs from the first in its ${part} (see ${WORK})")
    endif()
  endforeach()
endforeach()

file(READ ${GOLDEN_LOG} want)
if(NOT first_menus STREQUAL want)
  message(FATAL_ERROR "the screen log differs from ${GOLDEN_LOG} (the run's log is ${WORK}/first.screen.log):\n"
                      "${first_menus}")
endif()
if(NOT first_log MATCHES "\ninnings: 3\n")
  message(FATAL_ERROR "the game log does not say \"innings: 3\" (see ${WORK}/first.game.log)")
endif()

set(failures "")
foreach(pair golden:pictures_first golden_after_game:after_game)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 set)
  list(GET pair 1 dir)
  foreach(entry IN LISTS ${set})
    string(REGEX REPLACE "=.*" "" frame "${entry}")
    if(NOT EXISTS ${WORK}/${dir}/${frame})
      message(FATAL_ERROR "${dir}/${frame} was not written")
    endif()
    file(SHA256 ${WORK}/${dir}/${frame} hash)
    if(NOT "${frame}=${hash}" IN_LIST ${set})
      list(APPEND failures "${dir}/${frame}=${hash}")
    endif()
  endforeach()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "the walk's pictures differ from their goldens (see ${WORK}):\n  ${failures}")
endif()
