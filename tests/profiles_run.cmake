# The user records walk (profiles_input.txt): from the title's main menu to
# User Records, a profile named "Kate" on the USB keyboard, selected on
# Change User, and the high scores. The screen log shows the keyboard's
# name and the selection's box; the pictures of the hub with the default
# profile, the keyboard, the profiles list with Kate's row, the selection's
# box, the hub with "Selected User: Kate" and the high scores equal their
# goldens; a second run, recorded, and the replay of its recording write
# the same bytes.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK/first.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P profiles_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames frame-000880.png frame-001160.png frame-001280.png frame-001560.png frame-001760.png frame-001880.png)
set(golden
  frame-000880.png=b6201e9c6f847458e6be4d4d9eca21a06d9736e6115b9c7da38bdab83e7c2877
  frame-001160.png=f3387a94295b2b0add0125d396e0240d6e79625259126b764a168295aedfbde8
  frame-001280.png=28633168baea62a524a993c46d2fbe602bb112d237d1e7e18823d64b4b82f826
  frame-001560.png=17491d1848253ac073b26f31693cdc4b52d70231662f4e691e123098b5313d9d
  frame-001760.png=ecb33c08a11bea08939828cc8d6562e8ff0ef007bb0a2274e484f9607b9fd541
  frame-001880.png=abf71f6c02e966479a2b3897ce8204b62704e37e459119a8dc5b8adfc23a1572)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
function(run name)
  execute_process(COMMAND ${VARDLE} --headless --frames 1900 ${ARGN} --dump-frames ${WORK}/${name} --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  foreach(expect "set=ATTRACT first User_Stats(241)" "set=ATTRACT first UR_Stats_Menu(290)" "keyboard done \"Kate\""
                 "set=ATTRACT first Change_User_Menu(291)" "dialog open Season_Custom_Dialog dialog_choice"
                 "set=ATTRACT first UR_Highscores_Menu(292)")
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the screen log lacks \"${expect}\"\n${out}")
    endif()
  endforeach()
endfunction()
run(first --input ${INPUT})
run(second --input ${INPUT} --record ${WORK}/second.input)
run(replay --input ${WORK}/second.input)
set(failures "")
foreach(frame IN LISTS frames)
  file(SHA256 ${WORK}/first/${frame} hash)
  foreach(other second replay)
    file(SHA256 ${WORK}/${other}/${frame} again)
    if(NOT again STREQUAL hash)
      message(FATAL_ERROR "${frame}: the ${other} run wrote other bytes")
    endif()
  endforeach()
  if(NOT "${frame}=${hash}" IN_LIST golden)
    list(APPEND failures "${frame}=${hash}")
  endif()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "user records pictures differ from their goldens (see ${WORK}/first):\n  ${failures}")
endif()
