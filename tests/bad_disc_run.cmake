# Runs the program on disc images that can never be read (a missing path, a
# directory, an empty file, a file of random bytes) and requires each run to
# stop at once with exit status 3 and exactly two lines on stderr: the cause,
# naming the image, and the halt. No module load is tried.
#   cmake -DVARDLE=path -DWORK=dir -P bad_disc_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder.iso)
file(WRITE ${WORK}/empty.iso "")
string(RANDOM LENGTH 40000 noise)
file(WRITE ${WORK}/random.iso "${noise}")
set(cases
  "${WORK}/missing.iso=cannot open the disc image ${WORK}/missing.iso: No such file or directory"
  "${WORK}/folder.iso=${WORK}/folder.iso is not a disc image: a directory"
  "${WORK}/empty.iso=${WORK}/empty.iso is not a disc image: an empty file"
  "${WORK}/random.iso=${WORK}/random.iso is not a disc image: it holds no ISO 9660 volume")
foreach(case IN LISTS cases)
  string(FIND "${case}" "=" eq)
  string(SUBSTRING "${case}" 0 ${eq} image)
  math(EXPR eq "${eq} + 1")
  string(SUBSTRING "${case}" ${eq} -1 cause)
  execute_process(COMMAND ${VARDLE} --headless --frames 10 --disc ${image}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(want "vardle: ${cause}\nvardle: halted (no disc to play)\n")
  if(NOT status EQUAL 3 OR NOT err STREQUAL want)
    message(FATAL_ERROR "${image}: exit ${status}\n--- stderr ---\n${err}--- wanted ---\n${want}--- stdout ---\n${out}")
  endif()
  string(FIND "${out}" "Can't load module" pos)
  if(NOT pos EQUAL -1)
    message(FATAL_ERROR "${image}: a module load was tried\n${out}")
  endif()
endforeach()
