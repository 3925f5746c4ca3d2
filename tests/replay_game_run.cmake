# Replays shown in whole programs.
# - Presentation on (VARDLE_TEST_PRESENTATION=1), a whole test game (seed
#   SEED), every 150th frame written: the game passes the season's checks
#   and ends; every replay start (event 57) names the kind of the replay
#   the log made pending last; the pictures written in ACTIONREPLAY
#   (application mode 10, camera mode 28 on the trace line) show figures
#   and look from the scripts' moving cameras. The first of them is a
#   golden.
# - The same game again, without pictures: the same log and digests.
# - Quick Play with VARDLE_TEST_INSTANT_REPLAY=1, 4,000 steps, every 10th
#   frame written, its input recorded: the first replay made available is
#   watched in INSTANTREPLAY2 (application mode 12, camera mode 24) and the
#   game goes on. The first picture of it is a golden. Played again from
#   the recorded input, the run writes the same digests and pictures.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK.
#   cmake -DVARDLE=path -DWORK=dir -DSEED=n -P replay_game_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_DIGEST} 600)

function(run_game name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless --dump-frames ${WORK}/${name} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  foreach(bad "season fault" "stalled")
    string(FIND "${out}" "${bad}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name}: the game failed its checks\n${out}")
    endif()
  endforeach()
  string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

function(picture_path dir frame var)
  string(LENGTH "${frame}" digits)
  math(EXPR pad "6 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(${var} ${dir}/frame-${zeros}${frame}.png PARENT_SCOPE)
endfunction()

# The pictures of one application and camera mode: frame numbers in ${var},
# and the count of different eyes in ${var}_eyes.
function(mode_pictures out app cam var)
  string(REGEX MATCHALL "frame [0-9]+ written: [0-9]+ characters drawn, [0-9]+ flare sprites, app mode ${app}, camera mode ${cam} eye [-0-9. ]+"
         lines "${out}")
  set(frames "")
  set(eyes "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^frame ([0-9]+) written: ([0-9]+) characters drawn, .* eye ([-0-9. ]+)$" "\\1;\\2;\\3" f "${line}")
    list(GET f 0 frame)
    list(GET f 1 characters)
    list(GET f 2 eye)
    if(characters GREATER 0)
      list(APPEND frames ${frame})
    endif()
    if(NOT eye IN_LIST eyes)
      list(APPEND eyes "${eye}")
    endif()
  endforeach()
  list(LENGTH eyes eye_count)
  set(${var} "${frames}" PARENT_SCOPE)
  set(${var}_eyes ${eye_count} PARENT_SCOPE)
endfunction()

function(same_pictures a b)
  file(GLOB pictures RELATIVE ${WORK}/${a} ${WORK}/${a}/*.png)
  list(LENGTH pictures n)
  if(n EQUAL 0)
    message(FATAL_ERROR "${a}: no pictures written")
  endif()
  foreach(p IN LISTS pictures)
    file(SHA256 ${WORK}/${a}/${p} ha)
    if(NOT EXISTS ${WORK}/${b}/${p})
      message(FATAL_ERROR "${b} wrote no ${p}")
    endif()
    file(SHA256 ${WORK}/${b}/${p} hb)
    if(NOT ha STREQUAL hb)
      message(FATAL_ERROR "the pictures ${p} of ${a} and ${b} differ")
    endif()
  endforeach()
endfunction()

# ---- Action replays in a whole game ----
set(ENV{VARDLE_TEST_PRESENTATION} 1)
set(ENV{VARDLE_TEST_GAMES} 1)
set(ENV{VARDLE_TEST_FIRST_GAME} ${SEED})
run_game(action --dump-every 150)
string(FIND "${action_out}" "test hook: game over" over)
if(over EQUAL -1)
  message(FATAL_ERROR "the game did not end\n${action_out}")
endif()
file(STRINGS ${WORK}/action.log lines REGEX "^replay |code=57 ")
set(kind "")
set(starts 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^replay step=[0-9]+ rule=[0-9]+ id=[0-9]+ kind=([0-9]+)$")
    set(kind ${CMAKE_MATCH_1})
  elseif(line MATCHES "code=57 .*a=([0-9]+) b=0$")
    if(NOT CMAKE_MATCH_1 STREQUAL kind)
      message(FATAL_ERROR "a replay of kind ${CMAKE_MATCH_1} started after a replay of kind '${kind}' was chosen: ${line}")
    endif()
    math(EXPR starts "${starts} + 1")
  else()
    message(FATAL_ERROR "a replay start out of form: ${line}")
  endif()
endforeach()
if(starts LESS 3)
  message(FATAL_ERROR "only ${starts} action replays started")
endif()
mode_pictures("${action_out}" 10 28 replayed)
list(LENGTH replayed count)
if(count LESS 10 OR replayed_eyes LESS 6)
  message(FATAL_ERROR "${count} action-replay pictures with figures, from ${replayed_eyes} eyes")
endif()
message(STATUS "${starts} action replays; ${count} pictures of them from ${replayed_eyes} eyes")

run_game(again --dump-every 1000000)
if(NOT action_digests STREQUAL again_digests OR action_digests STREQUAL "")
  message(FATAL_ERROR "the runs' digests differ:\n${action_digests}\n${again_digests}")
endif()
file(READ ${WORK}/action.log log_a)
file(READ ${WORK}/again.log log_b)
if(NOT log_a STREQUAL log_b)
  message(FATAL_ERROR "the runs' game logs differ")
endif()
unset(ENV{VARDLE_TEST_PRESENTATION})
unset(ENV{VARDLE_TEST_GAMES})
unset(ENV{VARDLE_TEST_FIRST_GAME})

# ---- The instant replay ----
set(ENV{VARDLE_TEST_INSTANT_REPLAY} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 4000)
run_game(instant --dump-every 10 --record ${WORK}/instant.input)
foreach(expect "test hook: the instant replay of replay 1" "test hook: the instant replay has played, back to the game"
               "test hook: step cap reached")
  string(FIND "${instant_out}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${expect}' in the trace\n${instant_out}")
  endif()
endforeach()
mode_pictures("${instant_out}" 12 24 watched)
list(LENGTH watched watched_count)
if(watched_count LESS 5)
  message(FATAL_ERROR "only ${watched_count} instant-replay pictures with figures")
endif()
run_game(played --dump-every 10 --input ${WORK}/instant.input)
if(NOT instant_digests STREQUAL played_digests OR instant_digests STREQUAL "")
  message(FATAL_ERROR "the recorded input played other digests:\n${instant_digests}\n${played_digests}")
endif()
same_pictures(instant played)
unset(ENV{VARDLE_TEST_INSTANT_REPLAY})
unset(ENV{VARDLE_TEST_GAME_STEPS})

# ---- Goldens ----
list(GET replayed 0 action_frame)
list(GET watched 0 instant_frame)
picture_path(${WORK}/action ${action_frame} action_png)
picture_path(${WORK}/instant ${instant_frame} instant_png)
file(SHA256 ${action_png} action_hash)
file(SHA256 ${instant_png} instant_hash)
set(action_golden 22a836a3b9b750eca3a6f4b174ed201686d2cd2de37198d92f6bf2c797134cc4)
set(instant_golden 6143610bb4deb0ce2700d5176119b4329293b2a99c46fd17987e636f2359ec4c)
if(NOT action_hash STREQUAL action_golden OR NOT instant_hash STREQUAL instant_golden)
  message(FATAL_ERROR "replay pictures differ from their goldens: action replay ${action_png} ${action_hash} "
                      "(golden ${action_golden}), instant replay ${instant_png} ${instant_hash} "
                      "(golden ${instant_golden})")
endif()
message(STATUS "${watched_count} instant-replay pictures; the same in the played-back run")
