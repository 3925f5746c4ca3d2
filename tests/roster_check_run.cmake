# The roster check script (roster_check_input.txt): two of team 5's
# position players released in the roster editor; leaving the rosters'
# menu asks about team 5's roster, Fix This Roster fixes it, and an
# exhibition starts with team 5 at home.
#   a  the whole script headless with pictures every 50 frames: the
#      question's picture equals its golden; the screen log has the box
#      opened and answered Yes; the game log has the fix's one line, team 5
#      at 12 pitchers and 13 position players with the two call-ups, and
#      the exhibition set up with team 5 at home;
#   b  the same again: the same picture and the same game log.
#   The golden is the SHA-256 of the PNG file; a change prints the new
#   hash, to put here after looking at the picture in WORK/a.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P roster_check_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames 3200)
set(golden frame-001650.png=ea5cde70ddf9044d8063d3f83a9a964c300286b5de6b431a0a51e1219bcc41d4)
set(screen_steps "dialog open Rosters_Validate_Dialog" "dialog answer Rosters_Validate_Dialog 1")

function(run name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
  execute_process(COMMAND ${VARDLE} --headless --input ${INPUT} --frames ${frames} --dump-frames ${WORK}/${name}
                          --dump-every 50
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{VARDLE_TEST_GAME_LOG})
  unset(ENV{VARDLE_TEST_SCREEN_LOG})
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name}: vardle exited with ${status} (${WORK}/${name}.out)\n${out}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

run(a)
set(rest "${a_out}")
foreach(step IN LISTS screen_steps)
  string(FIND "${rest}" "${step}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the screen log lacks \"${step}\" (in order; ${WORK}/a.out)")
  endif()
  string(LENGTH "${step}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
file(READ ${WORK}/a.log log)
foreach(pattern
    "\nroster fix club 5: 12 pitchers 13 position players, moved [0-9]+ [0-9]+\n"
    "\nsetup start mode=[0-9]+ innings=[0-9]+ home=[0-9]+ team0=[0-9]+ uniform0=[0-9]+ control0=[0-9]+ pad0=[0-9]+ team1=5 ")
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "the game log has no line matching ${pattern} (${WORK}/a.log)")
  endif()
endforeach()
string(REGEX MATCHALL "\nroster fix [^\n]*" fixes "${log}")
list(LENGTH fixes fix_count)
if(NOT fix_count EQUAL 1)
  message(FATAL_ERROR "the game log has ${fix_count} roster fix lines, not one (${WORK}/a.log)")
endif()
run(b)
file(READ ${WORK}/b.log again)
if(NOT again STREQUAL log)
  message(FATAL_ERROR "the second run's game log differs (${WORK}/a.log, ${WORK}/b.log)")
endif()
set(failures "")
foreach(line IN LISTS golden)
  string(REGEX REPLACE "=.*" "" frame "${line}")
  file(SHA256 ${WORK}/a/${frame} hash)
  file(SHA256 ${WORK}/b/${frame} second)
  if(NOT second STREQUAL hash)
    message(FATAL_ERROR "${frame}: the second run wrote other bytes (${WORK}/a, ${WORK}/b)")
  endif()
  if(NOT "${frame}=${hash}" IN_LIST golden)
    list(APPEND failures "${frame}=${hash}")
  endif()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "the roster question's picture differs from its golden (see ${WORK}/a):\n  ${failures}")
endif()
message("the roster check script: team 5 fixed at the exhibition's start")
