# The front end's pictures on a person's way in (front_end_walk_input.txt):
# the splash, the title and the main menu with its first button lit, each
# golden; a second run, recorded, and the replay of its recording write the
# same bytes.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P front_end_frames_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden
  frame-000480.png=239d1c8ddf7eaa9046edb781d7743a08c6724e27664179d51d8e23baf888f513
  frame-000560.png=76ba6dd5ab8c42f292ed79889373fbabaa6b16bdc6bb9b554237477bf4d7b398
  frame-000620.png=b89ae5153ab4e14438fba013dbff6573a321c51125af5b2a8734bf8dd2da280c)

function(run name)
  execute_process(COMMAND ${VARDLE} --headless --frames 620 ${ARGN} --dump-frames ${WORK}/${name} --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
endfunction()
run(first --input ${INPUT})
run(second --input ${INPUT} --record ${WORK}/second.input)
run(replay --input ${WORK}/second.input)
set(failures "")
foreach(frame frame-000480.png frame-000560.png frame-000620.png)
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
  message(FATAL_ERROR "front-end pictures differ from their goldens (see ${WORK}/first):\n  ${failures}")
endif()
