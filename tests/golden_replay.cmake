# A whole CPU game replays byte for byte: run A plays from an input file
# with a seed line and records its input; run B plays A's recording (so the
# same seed line) after waiting 300 frames in the front end. Both write the
# game log (every event, the line score and the box score) and print game
# digests; the two logs (but for the commentary lines' update steps) and
# the two digest lists must be the same.
#
# With -DTUNABLES=T run B also runs with GLIBC_TUNABLES=T: the C library
# then picks other variants of its float functions (sinf, cosf, expf ...),
# as on a processor without the features T takes away, and the game must
# still come out the same to the bit. When the loader (-DLOADER=ld.so)
# reports the same active processor levels with T as without, T takes
# nothing away on this machine and the run says "skipped: ...".
#   cmake -DVARDLE=path -DWORK=dir [-DSEED=S] [-DSTEPS=N] [-DEVERY=M]
#         [-DTUNABLES=T -DLOADER=ld.so] -P golden_replay.cmake
file(MAKE_DIRECTORY ${WORK})
if(NOT SEED)
  set(SEED 20261214)
endif()
if(NOT STEPS)
  set(STEPS 600000)
endif()
if(NOT EVERY)
  set(EVERY 7200)
endif()
if(TUNABLES AND LOADER)
  # The loader's diagnostics name the processor levels whose libraries and
  # variants it may use; the tunable must take one away.
  foreach(kind plain tuned)
    if(kind STREQUAL "tuned")
      set(ENV{GLIBC_TUNABLES} ${TUNABLES})
    endif()
    execute_process(COMMAND ${LOADER} --list-diagnostics OUTPUT_VARIABLE diag ERROR_QUIET)
    string(REGEX MATCH "dl_hwcaps_subdirs_active=[0-9a-fx]+" ${kind} "${diag}")
    unset(ENV{GLIBC_TUNABLES})
  endforeach()
  if(plain STREQUAL tuned)
    message("skipped: GLIBC_TUNABLES=${TUNABLES} changes nothing on this processor (${plain})")
    return()
  endif()
  message("run B under GLIBC_TUNABLES=${TUNABLES}: ${plain} -> ${tuned}")
endif()
file(WRITE ${WORK}/seed.input "vardle-input 1\n0 seed ${SEED}\n")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})
set(ENV{VARDLE_TEST_GAME_DIGEST} ${EVERY})

function(play name delay)
  set(ENV{VARDLE_TEST_START_DELAY} ${delay})
  if(name STREQUAL "b" AND TUNABLES)
    set(ENV{GLIBC_TUNABLES} ${TUNABLES})
  endif()
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  file(REMOVE ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{GLIBC_TUNABLES})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name}: vardle exited with ${status}\n${out}")
  endif()
  string(FIND "${out}" "test hook: game over, quitting" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "run ${name}: the game did not reach its end within ${STEPS} steps\n${out}")
  endif()
  string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 5)
    message(FATAL_ERROR "run ${name}: only ${count} digests\n${out}")
  endif()
  set(${name}_digests "${digests}" PARENT_SCOPE)
endfunction()

play(a 0 --input ${WORK}/seed.input --record ${WORK}/a.input)
file(READ ${WORK}/a.input recording)
if(NOT recording MATCHES "\n[0-9]+ seed ${SEED}\n")
  message(FATAL_ERROR "run A's recording has no seed line ${SEED}:\n${recording}")
endif()
play(b 300 --input ${WORK}/a.input)

set(b_kind "run B")
if(TUNABLES)
  set(b_kind "run B (GLIBC_TUNABLES=${TUNABLES})")
endif()
if(NOT a_digests STREQUAL b_digests)
  message(FATAL_ERROR "the digests of run A and ${b_kind} differ:\n${a_digests}\n---\n${b_digests}")
endif()
# The commentary's lines and the menu trace carry the main loop's update
# step, which run B's wait in the front end moves on: the logs are compared
# without it. The front end's menus move on during the wait too (the splash
# to the title), so the logs are compared from the game's set-up on.
foreach(name a b)
  file(READ ${WORK}/${name}.log text)
  string(FIND "${text}" "setup commit " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "run ${name}'s game log has no set-up line (${WORK}/${name}.log)")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(REGEX REPLACE " update=[0-9]+" "" text "${text}")
  string(REGEX REPLACE "menu ([^ \n]+) step=[0-9]+" "menu \\1" text "${text}")
  file(WRITE ${WORK}/${name}.game.log "${text}")
endforeach()
file(SHA256 ${WORK}/a.game.log a_hash)
file(SHA256 ${WORK}/b.game.log b_hash)
if(NOT a_hash STREQUAL b_hash)
  execute_process(COMMAND diff ${WORK}/a.game.log ${WORK}/b.game.log OUTPUT_VARIABLE d)
  string(SUBSTRING "${d}" 0 3000 d)
  message(FATAL_ERROR "the game logs of run A and ${b_kind} differ (${WORK}/a.game.log, ${WORK}/b.game.log):\n${d}")
endif()
file(STRINGS ${WORK}/a.log box REGEX "^(innings:|bat side=|pitch side=)")
list(LENGTH box lines)
if(lines LESS 20)
  message(FATAL_ERROR "run A's log has no box score (${lines} lines)")
endif()
list(LENGTH a_digests count)
message("run A and ${b_kind}: the same ${count} digests and the same game log")
