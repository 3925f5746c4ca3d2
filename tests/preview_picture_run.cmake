# The player preview in its window: the preview hook shows the league's
# first player in a 192 x 336 window at (400, 56) over the front end's
# menus. Runs of 950 frames writing every 475th (the figure starts with
# the title's menu near frame 440; at 950 it is halfway through its throw,
# the cycle's ninth motion): two runs with the
# preview write the same bytes; the preview's figure adds its light grey
# uniform to the picture (png_probe's grey count) against a run without
# it; the last picture is golden.
#   Goldens are SHA-256 of the PNG files; a change prints the new hash, to
#   put here after looking at the picture in WORK.
#   cmake -DVARDLE=path -DPROBE=png_probe -DWORK=dir -P preview_picture_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden frame-000950.png=82a10ad9b196aa9a9ec6f0f66eeea4975723289a6612e244c09c5b0714ef2e9a)

function(run name preview)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VARDLE_TEST_PREVIEW=${preview}
                          ${VARDLE} --headless --frames 950 --dump-frames ${WORK}/${name} --dump-every 475
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(${name}_log "${out}" PARENT_SCOPE)
endfunction()

function(grey file out)
  execute_process(COMMAND ${PROBE} ${file} RESULT_VARIABLE s OUTPUT_VARIABLE probe ERROR_VARIABLE probe)
  if(NOT s EQUAL 0 OR NOT probe MATCHES ", ([0-9]+) grey")
    message(FATAL_ERROR "${file}: ${probe}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run(first 1)
run(second 1)
run(plain 0)
if(NOT first_log MATCHES "test hook: preview of ")
  message(FATAL_ERROR "the preview did not start:\n${first_log}")
endif()
if(first_log MATCHES "preview of " AND plain_log MATCHES "preview of ")
  message(FATAL_ERROR "the run without the hook showed the preview")
endif()

set(last frame-000950.png)
foreach(name frame-000475.png ${last})
  file(SHA256 ${WORK}/first/${name} a)
  file(SHA256 ${WORK}/second/${name} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name}: the second run wrote other bytes")
  endif()
endforeach()
grey(${WORK}/first/${last} with)
grey(${WORK}/plain/${last} without)
math(EXPR added "${with} - ${without}")
if(added LESS 2000)
  message(FATAL_ERROR "${last}: ${added} more grey pixels with the preview (${with} against ${without}): no figure in its window")
endif()
file(SHA256 ${WORK}/first/${last} hash)
if(NOT "${last}=${hash}" IN_LIST golden)
  message(FATAL_ERROR "golden moved; new: ${last}=${hash} (look at ${WORK}/first/${last})")
endif()
