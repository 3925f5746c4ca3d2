# Ziv Azuz's screens in a whole program: a game of two computer players,
# two rounds and one out a turn through the test hook, every 20th frame
# written. Two pictures are goldens (SHA-256 of the PNG files; a change
# prints the new hashes to put here, after looking at the pictures in
# WORK/first): the round screen after the first round (frame 3500) and the
# overlay of a right-handed hitter's turn (4760). A second run writes the
# same bytes.
#   cmake -DVARDLE=path -DWORK=dir -P duel_frames_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_START_DUEL} 2:2:1)
set(golden
  frame-003500.png=7d1931c83b36e62eee6093bc751a6340765447b5aaaa52c08ae5acac1d9dcbfe
  frame-004760.png=7210f254abf860c1103c8df512fa063c674532456c62824f70f7322ee5f87043)

function(run name)
  execute_process(COMMAND ${VARDLE} --headless --frames 4780 --dump-frames ${WORK}/${name} --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
endfunction()
run(first)
run(second)
set(failures "")
foreach(frame frame-003500.png frame-004760.png)
  file(SHA256 ${WORK}/first/${frame} hash)
  file(SHA256 ${WORK}/second/${frame} again)
  if(NOT again STREQUAL hash)
    message(FATAL_ERROR "${frame}: the second run wrote other bytes")
  endif()
  if(NOT "${frame}=${hash}" IN_LIST golden)
    list(APPEND failures "${frame}=${hash}")
  endif()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "pictures differ from the goldens (look at ${WORK}/first):\n  ${failures}")
endif()
