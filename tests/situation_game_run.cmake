# A situation game through the test hook: the bottom of the 7th, 2 out,
# runners on second and third, the home team ahead 3-2. The half-inning trace
# opens in that half, the first pitch is thrown with two out, second and
# third taken and first empty, and the box score's runs 2 and 3; the third out
# leads to the top of the 8th. Two runs write the same log.
#   cmake -DVARDLE=path -DWORK=dir [-DSTEPS=N] -P situation_game_run.cmake
file(MAKE_DIRECTORY ${WORK})
if(NOT STEPS)
  set(STEPS 4000)
endif()
math(EXPR frames "${STEPS} + 2000")
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_SITUATION} 7:1:2:3:2:6)
set(ENV{VARDLE_TEST_GAME_STEPS} ${STEPS})

function(run_game name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(FIND "${out}" "shut down in order" done)
  if(done EQUAL -1)
    message(FATAL_ERROR "${name}: no orderly shut-down\n${out}")
  endif()
  file(READ ${WORK}/${name}.log log)
  set(${name}_log "${log}" PARENT_SCOPE)
endfunction()

run_game(first)
run_game(second)
set(log "${first_log}")

string(REGEX MATCH "state step=[0-9]+ when=half [^\n]*" half "${log}")
if(NOT half MATCHES " inning=7 half=1 outs=0 ")
  message(FATAL_ERROR "the game does not open in the bottom of the 7th: '${half}'")
endif()
string(REGEX MATCH "name=EVT_HALF_INNING a=[0-9]+ b=[0-9]+" change "${log}")
if(NOT change STREQUAL "name=EVT_HALF_INNING a=1 b=7")
  message(FATAL_ERROR "the first half-inning event is '${change}', not the bottom of the 7th")
endif()
string(REGEX MATCH "state step=[0-9]+ when=pitch [^\n]*" pitch "${log}")
if(NOT pitch MATCHES " inning=7 half=1 outs=2 r1=0 r2=[1-9][0-9]* r3=[1-9][0-9]* "
   OR NOT pitch MATCHES " box0=2,[^ ]* box1=3,")
  message(FATAL_ERROR "the first pitch is not thrown in the situation: '${pitch}'")
endif()
string(REGEX MATCH "comment step=[0-9]+ [^\n]* inning=7 [^\n]*" comment "${log}")
if(NOT comment MATCHES " half=1 " OR NOT comment MATCHES " score=2-3 ")
  message(FATAL_ERROR "the commentary does not see the situation: '${comment}'")
endif()
# The third out ends the half: the next one is the top of the 8th.
string(REGEX MATCHALL "name=EVT_HALF_INNING a=[0-9]+ b=[0-9]+" changes "${log}")
list(LENGTH changes n)
if(n LESS 2)
  message(FATAL_ERROR "no second half-inning in ${STEPS} steps")
endif()
list(GET changes 1 next)
if(NOT next STREQUAL "name=EVT_HALF_INNING a=0 b=8")
  message(FATAL_ERROR "after the bottom of the 7th: '${next}'")
endif()
if(NOT first_log STREQUAL second_log)
  message(FATAL_ERROR "two runs write different game logs (${WORK}/first.log, ${WORK}/second.log)")
endif()
