# The Traxa view in a whole program: a headless test game that swipes into
# the view of its third pitch (VARDLE_TEST_TRAXA_PITCH=3), every 10th frame
# written.
# - The view comes and goes through its swipes (GAME, SWIPE, TRAXA, SWIPE,
#   TRAXA, GAME) and the game then plays on to its step cap.
# - Every picture written in the view (application mode 15, camera mode 23
#   on the host's trace line) draws no character; while the view holds
#   still, the trail draws itself in: the light grey of its balls grows
#   from picture to picture (png_probe).
# - A second run writes the same pictures, byte for byte, and the same
#   game digests.
#   cmake -DVARDLE=path -DPROBE=png_probe -DWORK=dir -P traxa_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_TRAXA_PITCH} 3)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 500)

function(run_game name)
  execute_process(COMMAND ${VARDLE} --headless --dump-frames ${WORK}/${name} --dump-every 10
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run_game(first)
foreach(expect "test hook: the Traxa view of pitch 3" "test hook: step cap reached")
  string(FIND "${first_out}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${expect}' in the trace\n${first_out}")
  endif()
endforeach()
string(REGEX MATCHALL "mode APPDIR_MODE_[A-Z0-9_]+ -> APPDIR_MODE_[A-Z0-9_]+" changes "${first_out}")
string(REPLACE ";" "\n" changes_text "${changes}")
string(FIND "${changes_text}" "APPDIR_MODE_GAME -> APPDIR_MODE_SWIPE
mode APPDIR_MODE_SWIPE -> APPDIR_MODE_TRAXA
mode APPDIR_MODE_TRAXA -> APPDIR_MODE_SWIPE
mode APPDIR_MODE_SWIPE -> APPDIR_MODE_TRAXA
mode APPDIR_MODE_TRAXA -> APPDIR_MODE_GAME" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the view did not come and go through its swipes:\n${changes_text}")
endif()

# The view proper: its pictures before the swipe back. The short stay in
# the view after that swipe hands the game camera back and is not checked.
string(FIND "${first_out}" "mode APPDIR_MODE_TRAXA -> APPDIR_MODE_SWIPE" back)
string(SUBSTRING "${first_out}" 0 ${back} view_out)
string(REGEX MATCHALL "frame [0-9]+ written: [0-9]+ characters drawn, [0-9]+ flare sprites, app mode 15, camera mode [0-9]+ eye [-0-9. ]+,"
       views "${view_out}")
list(LENGTH views count)
if(count LESS 30)
  message(FATAL_ERROR "expected some 40 pictures of the view, found ${count}")
endif()
set(still_eye "")
set(last_grey -1)
set(first_grey -1)
set(index 0)
foreach(line IN LISTS views)
  string(REGEX REPLACE "^frame ([0-9]+) written: ([0-9]+) characters drawn, [0-9]+ flare sprites, app mode 15, camera mode ([0-9]+) eye ([-0-9. ]+),$"
         "\\1;\\2;\\3;\\4" fields "${line}")
  list(GET fields 0 frame)
  list(GET fields 1 characters)
  list(GET fields 2 mode)
  list(GET fields 3 eye)
  string(STRIP "${eye}" eye)
  if(NOT characters EQUAL 0 OR NOT mode EQUAL 23)
    message(FATAL_ERROR "picture ${frame} of the view: ${characters} characters drawn, camera mode ${mode}")
  endif()
  math(EXPR index "${index} + 1")
  # The first picture may still show the swipe; the view holds still from
  # the second while its eye stays the same.
  if(index EQUAL 2)
    set(still_eye "${eye}")
  endif()
  if(index GREATER 1 AND eye STREQUAL still_eye)
    string(LENGTH "${frame}" digits)
    math(EXPR pad "6 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    execute_process(COMMAND ${PROBE} ${WORK}/first/frame-${zeros}${frame}.png RESULT_VARIABLE s OUTPUT_VARIABLE probe ERROR_VARIABLE probe)
    if(NOT s EQUAL 0 OR NOT probe MATCHES ", ([0-9]+) grey")
      message(FATAL_ERROR "png_probe on picture ${frame}: ${probe}")
    endif()
    set(grey ${CMAKE_MATCH_1})
    if(grey LESS last_grey)
      message(FATAL_ERROR "the trail shrank at picture ${frame}: ${grey} grey pixels after ${last_grey}")
    endif()
    if(first_grey EQUAL -1)
      set(first_grey ${grey})
    endif()
    set(last_grey ${grey})
  endif()
endforeach()
math(EXPR growth "${last_grey} - ${first_grey}")
if(growth LESS 500)
  message(FATAL_ERROR "the trail did not draw itself in: grey ${first_grey} -> ${last_grey}")
endif()

run_game(second)
string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" first_digests "${first_out}")
string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" second_digests "${second_out}")
if(NOT first_digests STREQUAL second_digests OR first_digests STREQUAL "")
  message(FATAL_ERROR "the runs' digests differ:\n${first_digests}\n${second_digests}")
endif()
file(GLOB pictures RELATIVE ${WORK}/first ${WORK}/first/*.png)
list(LENGTH pictures written)
foreach(name IN LISTS pictures)
  file(SHA256 ${WORK}/first/${name} a)
  if(NOT EXISTS ${WORK}/second/${name})
    message(FATAL_ERROR "the second run wrote no ${name}")
  endif()
  file(SHA256 ${WORK}/second/${name} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the runs' pictures ${name} differ")
  endif()
endforeach()
message(STATUS "${count} pictures of the view, trail grey ${first_grey} -> ${last_grey}; ${written} pictures the same in both runs")
