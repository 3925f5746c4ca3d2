# The user records walk (profiles_input.txt): from the title's main menu to
# User Records, a profile named "Kate" on the USB keyboard, selected on
# Change User, the high scores and the trophy room. The screen log shows
# the keyboard's name, the selection's box and the room; the pictures of the hub with the default
# profile, the keyboard, the profiles list with Kate's row and "[create new
# user]" after it, the selection's
# box, the hub with "Selected User: Kate", the high scores (rank, name and
# the category's column) and the trophy
# room with its cursor on the first trophy and then the next equal their
# goldens; a second run, recorded, and the replay of its recording write
# the same bytes.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK/first.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P profiles_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames frame-000880.png frame-001160.png frame-001280.png frame-001560.png frame-001760.png frame-001880.png frame-002480.png frame-002560.png)
set(golden
  frame-000880.png=0e937f68739e3031666d0977dcf1cd3b1963ca858748d5097a496cb9a4a5aafc
  frame-001160.png=cdef573f1eaf2b2e1938e708509ffea0fbdfde455fb9d62903425c024b1a67d4
  frame-001280.png=8f1c0c7ff75925a8ff9b7823ef10d36193f3ad45e79c2439d14dd429cadc1644
  frame-001560.png=31f2858ddfc8ab3d99125c6258fe4c2620a617c64187bb9cb83c4003bd49d63a
  frame-001760.png=c1255b421deb3ede3df3586925fbed753f287514b0c9dad43f5d474a6758c18d
  frame-001880.png=cb39f3fed0f4a5b46500c0835c1deaa11d41152dcdfdc380920bd630320582c4
  frame-002480.png=8fc7b8519c725ce635c1d19aea179c5d2b5cf9b614822b7eab5f8a5148163a28
  frame-002560.png=4af92aa10e48b13d2d7079e398e2457b98a472124307bd2e50d75c8a22944714)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
function(run name)
  execute_process(COMMAND ${VARDLE} --headless --frames 2600 ${ARGN} --dump-frames ${WORK}/${name} --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  foreach(expect "set=ATTRACT first User_Stats(241)" "set=ATTRACT first UR_Stats_Menu(290)" "keyboard done \"Kate\""
                 "set=ATTRACT first Change_User_Menu(291)" "dialog open Season_Custom_Dialog dialog_choice"
                 "set=ATTRACT first UR_Highscores_Menu(292)" "set=ATTRACT first UR_TrophyRoom_Menu(282)")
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
