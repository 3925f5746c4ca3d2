# Headless runs with the frame dumper over the loading movie: 180 frames,
# every 60th written, so exactly frame-000060/120/180.png, each a 640 x 448
# 8-bit RGB PNG (its header read here) showing the movie (not black) and
# golden. A second run writes the same bytes, and a run writing every frame
# writes the same bytes at those frames.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK.
#   cmake -DVARDLE=path -DPROBE=png_probe -DWORK=dir -P frame_dump_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(expected frame-000060.png frame-000120.png frame-000180.png)
set(golden
  frame-000060.png=0bddbcd72577d51e859610f1393e0989ddc6e7afd92097757761d839beec659a
  frame-000120.png=0bddbcd72577d51e859610f1393e0989ddc6e7afd92097757761d839beec659a
  frame-000180.png=0bddbcd72577d51e859610f1393e0989ddc6e7afd92097757761d839beec659a)

function(run name every)
  execute_process(COMMAND ${VARDLE} --headless --frames 180 --dump-frames ${WORK}/${name} --dump-every ${every}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
endfunction()

run(first 60)
run(second 60)
run(every 1)

set(frames ${WORK}/first)
file(GLOB written RELATIVE ${frames} ${frames}/*)
list(SORT written)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "frames written: '${written}', expected '${expected}'")
endif()
set(failures "")
foreach(name IN LISTS written)
  # Signature, IHDR length and type, width, height, bit depth, colour type.
  file(READ ${frames}/${name} head LIMIT 26 HEX)
  set(want "89504e470d0a1a0a" "0000000d49484452" "00000280" "000001c0" "08" "02")
  string(JOIN "" want ${want})
  if(NOT head STREQUAL want)
    message(FATAL_ERROR "${name}: header ${head}, expected ${want} (a 640 x 448 RGB PNG)")
  endif()
  execute_process(COMMAND ${PROBE} ${frames}/${name} RESULT_VARIABLE s OUTPUT_VARIABLE probe ERROR_VARIABLE probe)
  string(STRIP "${probe}" probe)
  if(NOT s EQUAL 0 OR probe MATCHES "^640 x 448, 0 not black,")
    message(FATAL_ERROR "${name}: ${probe}, expected the loading movie")
  endif()
  file(SHA256 ${frames}/${name} hash)
  foreach(other second every)
    file(SHA256 ${WORK}/${other}/${name} other_hash)
    if(NOT other_hash STREQUAL hash)
      message(FATAL_ERROR "${name}: the ${other} run wrote other bytes")
    endif()
  endforeach()
  if(NOT "${name}=${hash}" IN_LIST golden)
    list(APPEND failures "${name}=${hash}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "pictures differ from the goldens (look at ${WORK}/first):\n  ${shown}")
endif()
