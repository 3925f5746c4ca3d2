# A disc that fails after the title loads (VARDLE_TEST_DISC_ERROR_STEP):
# once the dialog files are loaded, the critical-error box shows over the
# screen then up (here the front end's title) in the dumped frame after the
# failing step (golden), and
# the run ends through the disc halt with its message; before they are
# loaded, the run halts at once with the same message.
#   Goldens are SHA-256 of the PNG files; a change prints the new hash, to
#   put here after looking at the picture in WORK.
#   cmake -DVARDLE=path -DWORK=dir -P disc_error_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(golden d12bb771daec0fc802281dc2d905df688af5e63a15fcfed446f5318374c029dc)
set(halt "The disc could not be read. Please restart the game.\nvardle: halted (disc read error)\n")

# Failing from step 597: the box opens there, shows and halts three frames
# later, at frame 600.
execute_process(COMMAND ${CMAKE_COMMAND} -E env VARDLE_TEST_DISC_ERROR_STEP=597
                        ${VARDLE} --headless --frames 900 --dump-frames ${WORK}/late --dump-every 300
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "late: exit ${status}\n${out}${err}")
endif()
string(FIND "${err}" "${halt}" at)
string(FIND "${err}" "title: league loaded" loaded)
if(at EQUAL -1 OR loaded EQUAL -1)
  message(FATAL_ERROR "late: not the disc halt after the title's load\n${err}")
endif()
file(GLOB written RELATIVE ${WORK}/late ${WORK}/late/*)
list(SORT written)
if(NOT written STREQUAL "frame-000300.png;frame-000600.png")
  message(FATAL_ERROR "late: frames written '${written}'")
endif()
file(SHA256 ${WORK}/late/frame-000600.png hash)
if(NOT hash STREQUAL golden)
  message(FATAL_ERROR "late: frame-000600.png is ${hash}, golden ${golden} (see ${WORK}/late)")
endif()

# Failing from step 60, before the title: no box to wait for.
execute_process(COMMAND ${CMAKE_COMMAND} -E env VARDLE_TEST_DISC_ERROR_STEP=60
                        ${VARDLE} --headless --frames 900
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "${halt}" at)
string(FIND "${err}" "the title" title)
if(NOT status EQUAL 3 OR at EQUAL -1 OR NOT title EQUAL -1)
  message(FATAL_ERROR "early: exit ${status}, not halted at once\n${err}")
endif()
