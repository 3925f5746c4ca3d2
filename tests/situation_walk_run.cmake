# A situation game set up from the menus (situation_input.txt): the
# situation page set to the bottom of the 7th, 2 out, runners on first and
# third and the home team ahead 3-2, then the team select starts a game of
# two computer sides. Headless with the screen log (VARDLE_TEST_SCREEN_LOG)
# and the game log (VARDLE_TEST_GAME_LOG), the game capped at STEPS steps.
#   - The menu trace goes Title, main menu, Game Modes, the situation page
#     with its values, the team select and into the game.
#   - The game log's first half-inning is the bottom of the 7th; its first
#     pitch is thrown with two out, first and third taken and second empty,
#     the line score 2-3; the commentary sees the bottom of the 7th at 2-3;
#     the third out leads to the top of the 8th.
#   - A second run writes the same screen log, game log and pictures (one
#     every 1,240 frames: the page with its values, a batter's card on the
#     way in, the third out, the top of the 8th).
#   - With GOLDEN, the pictures equal their goldens (SHA-256 of the PNG
#     files; a change prints the new hashes to put here, after looking at
#     the pictures in WORK/first).
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P situation_walk_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(steps 3000)
set(frames 5000)
set(golden
  frame-001240.png=72561ff1e1000c69700af84334adb0ca37ea7809c93875826d8d6c5aece6f93f
  frame-002480.png=6e463e1b2145deadb669ed079e0603b4a0ef6dc7476d6680c31ab08a23044338
  frame-003720.png=0af37c7d2860c285e806b581bfc8243e1b5ffd9a0efad42f41d46bdf666ffcb1
  frame-004960.png=30ddd803afa90977baf0d8bd82e612384e12ec1f667651abcc0b548da3a00bce)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} ${steps})
function(run name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --dump-frames ${WORK}/${name} --dump-every 1240
                          ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  if(NOT out MATCHES "shut down in order")
    message(FATAL_ERROR "${name}: no orderly shut-down\n${out}")
  endif()
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(menus "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(screen|focus|dialog|option|goto|pop|host: mode) ")
      string(APPEND menus "${line}\n")
    endif()
  endforeach()
  file(WRITE ${WORK}/${name}.screen.log "${menus}")
  file(READ ${WORK}/${name}.game.log log)
  file(GLOB pictures ${WORK}/${name}/*.png)
  set(hashes "")
  foreach(p IN LISTS pictures)
    file(SHA256 ${p} h)
    get_filename_component(n ${p} NAME)
    list(APPEND hashes "${n}=${h}")
  endforeach()
  set(${name}_menus "${menus}" PARENT_SCOPE)
  set(${name}_log "${log}" PARENT_SCOPE)
  set(${name}_pictures "${hashes}" PARENT_SCOPE)
endfunction()

run(first --input ${INPUT})
run(second --input ${INPUT})
foreach(part menus log pictures)
  if(NOT first_${part} STREQUAL second_${part})
    message(FATAL_ERROR "the second run differs from the first in its ${part} (see ${WORK})")
  endif()
endforeach()

# The way in: each screen in order, and the page's values as the script
# sets them.
set(menus "${first_menus}")
set(at 0)
foreach(want
    "first Title_Scrn(" "first MainSel_Menu(" "first GameModes_Menu(" "focus Situation_Btn"
    "first Situation_Rules_Menu(" "option Starting Inning=7\n" "option Half Inning=Bottom of the Inning\n"
    "option Number of outs=2\n" "option Home score=3\n" "option Away score=2\n"
    "option Men On Base=1st and 3rd base\n" "first TeamSelect1_Menu(" "-> APPDIR_MODE_PRE_GAMEINIT\n"
    "-> APPDIR_MODE_GAMEINIT\n" "set=INGAME first Loading_Exhibition_Menu(")
  string(SUBSTRING "${menus}" ${at} -1 rest)
  string(FIND "${rest}" "${want}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the screen log lacks '${want}' in its place (see ${WORK}/first.screen.log)")
  endif()
  math(EXPR at "${at} + ${found}")
endforeach()
foreach(wrong "option Starting Inning=8\n" "option Number of outs=0\n" "option Men On Base=2nd and 3rd base\n")
  string(FIND "${menus}" "${wrong}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the page stepped past its value: '${wrong}' (see ${WORK}/first.screen.log)")
  endif()
endforeach()

set(log "${first_log}")
if(NOT log MATCHES "\nmenu Situation_Rules_Menu step=[0-9]+\nmenu TeamSelect1_Menu step=")
  message(FATAL_ERROR "the game log does not go from the situation page to the team select (see ${WORK})")
endif()
string(REGEX MATCH "state step=[0-9]+ when=half [^\n]*" half "${log}")
if(NOT half MATCHES " inning=7 half=1 outs=0 ")
  message(FATAL_ERROR "the game does not open in the bottom of the 7th: '${half}'")
endif()
string(REGEX MATCH "name=EVT_HALF_INNING a=[0-9]+ b=[0-9]+" change "${log}")
if(NOT change STREQUAL "name=EVT_HALF_INNING a=1 b=7")
  message(FATAL_ERROR "the first half-inning event is '${change}', not the bottom of the 7th")
endif()
string(REGEX MATCH "state step=[0-9]+ when=pitch [^\n]*" pitch "${log}")
if(NOT pitch MATCHES " inning=7 half=1 outs=2 r1=[1-9][0-9]* r2=0 r3=[1-9][0-9]* "
   OR NOT pitch MATCHES " box0=2,[^ ]* box1=3,")
  message(FATAL_ERROR "the first pitch is not thrown in the situation: '${pitch}'")
endif()
string(REGEX MATCH "comment step=[0-9]+ [^\n]* inning=7 [^\n]*" comment "${log}")
if(NOT comment MATCHES " half=1 " OR NOT comment MATCHES " score=2-3 ")
  message(FATAL_ERROR "the commentary does not see the situation: '${comment}'")
endif()
string(REGEX MATCHALL "name=EVT_HALF_INNING a=[0-9]+ b=[0-9]+" changes "${log}")
list(LENGTH changes n)
if(n LESS 2)
  message(FATAL_ERROR "no second half-inning in ${steps} steps")
endif()
list(GET changes 1 next)
if(NOT next STREQUAL "name=EVT_HALF_INNING a=0 b=8")
  message(FATAL_ERROR "after the bottom of the 7th: '${next}'")
endif()

list(LENGTH first_pictures count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected four pictures, got ${count} (see ${WORK}/first)")
endif()
if(GOLDEN)
  set(failures "")
  foreach(entry IN LISTS first_pictures)
    if(NOT entry IN_LIST golden)
      list(APPEND failures "${entry}")
    endif()
  endforeach()
  if(failures)
    string(JOIN "\n  " failures ${failures})
    message(FATAL_ERROR "the pictures differ from their goldens (see ${WORK}/first):\n  ${failures}")
  endif()
endif()
