# A headless run with the frame dumper: 90 frames, every 30th written, so
# exactly frame-000030/60/90.png, each a 640 x 448 8-bit RGB PNG (its
# header read here) and all black (nothing is drawn before the front end).
#   cmake -DVARDLE=path -DPROBE=png_probe -DWORK=dir -P frame_dump_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames ${WORK}/frames)
execute_process(COMMAND ${VARDLE} --headless --frames 90 --dump-frames ${frames} --dump-every 30
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()
file(GLOB written RELATIVE ${frames} ${frames}/*)
list(SORT written)
set(expected frame-000030.png frame-000060.png frame-000090.png)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "frames written: '${written}', expected '${expected}'")
endif()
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
  if(NOT s EQUAL 0 OR NOT probe MATCHES "^640 x 448, 0 not black,")
    message(FATAL_ERROR "${name}: ${probe}, expected a black 640 x 448 picture")
  endif()
endforeach()
