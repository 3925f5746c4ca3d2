# The commentary in a whole program: a headless test game on the sample
# disc loads the commentary at its audio set-up (one trace line with the
# clip, line and name counts) and plays as before: its game digests equal
# those of the same game on a disc whose COMMENT.DIR cannot be opened,
# where the commentary is refused with one message and stays silent.
#   cmake -DVARDLE=path -DMKDISC=path -DTREE=data/disc -DSTAGE=stage -DWORK=dir -P comment_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/overlay/AUDIO)
file(WRITE ${WORK}/overlay/AUDIO/COMMENT.DIR "")
execute_process(COMMAND ${MKDISC} iso ${WORK}/silent.iso --volume VARDLE ${TREE} ${STAGE} ${WORK}/overlay
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkdisc: ${out}")
endif()
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 6000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 1000)

function(run_game name expect)
  execute_process(COMMAND ${VARDLE} --headless --frames 8000 ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  # Counted by replacing each match (a match may hold a ';').
  string(REGEX REPLACE "${expect}" "@MATCH@" marked "${out}")
  string(REGEX MATCHALL "@MATCH@" found "${marked}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${name}: expected one line matching \"${expect}\", found ${count}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests n)
  if(n LESS 5)
    message(FATAL_ERROR "${name}: expected at least 5 digests, got ${n}\n${out}")
  endif()
  set(${name} "${digests}" PARENT_SCOPE)
endfunction()

run_game(spoken "host: commentary: [1-9][0-9]* clips, [0-9]+ lines, [1-9][0-9]* names on the field")
run_game(silent "commentary: audio.Comment.dir refused \\(missing\\). the commentary stays silent" --disc ${WORK}/silent.iso)
if(NOT spoken STREQUAL silent)
  message(FATAL_ERROR "the commentary changed the game\n${spoken}\n---\n${silent}")
endif()
