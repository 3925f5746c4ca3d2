# The seed sweep (tools/sweep.sh) over a range of games.
# With -DBUILD=dir it plays the real program of that build over games
# FIRST..LAST: every check must pass, and the closing lines give the count
# and the averages. Without, it plays a stand-in program made here that
# answers the test hooks' environment as the program does: a run of games
# prints a "season game" line per game, and game FAIL breaks a check
# ("season fault: ..." and exit status 1); game STALL stalls. The sweep
# must stop with that game's seed and fault, and exit 1.
#   cmake -DSWEEP=tools/sweep.sh -DWORK=dir [-DBUILD=dir] [-DFAIL=K] [-DSTALL=K] -DFIRST=A -DLAST=B
#         -P sweep_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT BUILD)
  set(BUILD ${WORK}/build)
  if(NOT FAIL)
    set(FAIL 0)
  endif()
  if(NOT STALL)
    set(STALL 0)
  endif()
  file(WRITE ${BUILD}/vardle.sh [=[#!/bin/sh
# A stand-in for vardle's test-hook runs: games FIRST_GAME.. GAMES of them.
k=$VARDLE_TEST_FIRST_GAME
last=$((k + VARDLE_TEST_GAMES - 1))
faults=0
while [ "$k" -le "$last" ]; do
  if [ "$k" -eq FAIL_GAME ]; then
    echo "host: season fault: game $k seed $k side 1: runs of the events and of the box score differ (3)" >&2
    faults=$((faults + 1))
  fi
  if [ "$k" -eq STALL_GAME ]; then
    echo "host: game stalled at step 1296000" >&2
    echo "host: season fault: game $k seed $k: stalled at step 1296000 (inning 3, half 1, outs 1, play state 22)" >&2
    faults=$((faults + 1))
  else
    echo "host: season game $k seed $k steps 90000 innings 9 runs 4 $((k % 7)) hits 8 9 so 8 7 bb 3 2 hr 1 0 e 1 0" >&2
  fi
  k=$((k + 1))
done
echo "host: season: $VARDLE_TEST_GAMES games played, $faults faults" >&2
echo "host: shut down in order" >&2
[ "$faults" -eq 0 ]
]=])
  file(READ ${BUILD}/vardle.sh script)
  string(REPLACE "FAIL_GAME" "${FAIL}" script "${script}")
  string(REPLACE "STALL_GAME" "${STALL}" script "${script}")
  file(WRITE ${BUILD}/vardle "${script}")
  file(CHMOD ${BUILD}/vardle PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
execute_process(COMMAND ${SWEEP} -j 2 -c 2 -b ${BUILD} -o ${WORK}/games.txt ${FIRST} ${LAST}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${out}")
math(EXPR games "${LAST} - ${FIRST} + 1")
if(FAIL OR STALL)
  if(FAIL)
    set(seed ${FAIL})
  else()
    set(seed ${STALL})
  endif()
  if(NOT status EQUAL 1 OR NOT out MATCHES "sweep: seed ${seed} fails:\n  season fault: game ${seed} seed ${seed}")
    message(FATAL_ERROR "the sweep did not stop at seed ${seed} with its fault (status ${status})")
  endif()
  if(STALL AND NOT out MATCHES "host: game stalled at step 1296000")
    message(FATAL_ERROR "the stall's step is not shown")
  endif()
  return()
endif()
if(NOT status EQUAL 0 OR NOT out MATCHES "sweep: ${games} games played, every check passed")
  message(FATAL_ERROR "the sweep of games ${FIRST}-${LAST} did not pass (status ${status})")
endif()
if(NOT out MATCHES "averages per team and game: runs [0-9.]+ hits [0-9.]+ so [0-9.]+ bb [0-9.]+ hr [0-9.]+ e [0-9.]+")
  message(FATAL_ERROR "no averages")
endif()
file(STRINGS ${WORK}/games.txt lines REGEX "^season game ")
list(LENGTH lines written)
if(NOT written EQUAL games)
  message(FATAL_ERROR "${written} of ${games} games written to ${WORK}/games.txt")
endif()
