# A person watches a simulated game from the title (quorril_input.txt): the
# team select without a controller on a side leads to the game cast, which
# plays by itself, shows the batting order and the field again, warns about
# both starters, ends on the final score's box and gives way to the box
# score and the main menu.
#   a  headless, the game log and a picture every 50 frames
#   b  the same again: the same log and pictures
#   w  with -DXVFB_RUN=path: in a real window under Xvfb (VARDLE_TEST_UNPACED=1,
#      --scale 1): the same pictures at the same frames
# Run a's checks:
#   - the menu trace runs Title_Scrn, MainSel_Menu, GameModes_Menu,
#     TeamSelect1_Menu, Franchise_SlowSim_Menu, Franchise_Quorril1_Menu,
#     Franchise_SlowSim_Menu, BoxScore2_Menu, MainSel_Menu;
#   - the cast's final score is the box score's runs (its two batting
#     pages' totals), and it lasted at least the set-up's innings;
#   - no draw pool runs out; the pictures of the field, the batting order,
#     the final score's box and the box score were written.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DXVFB_RUN=path] -P quorril_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(FRAMES 14000)
set(expected_menus Title_Scrn MainSel_Menu GameModes_Menu TeamSelect1_Menu Franchise_SlowSim_Menu
                   Franchise_Quorril1_Menu Franchise_SlowSim_Menu BoxScore2_Menu MainSel_Menu)
# Pictures a person sees: the field in the first innings, the batting order,
# the field again, the final score's box and the box score's first page.
set(shown frame-001300.png frame-001450.png frame-002000.png frame-012900.png frame-013100.png)

function(run name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${ARGN} --input ${INPUT} --frames ${FRAMES} --dump-frames ${WORK}/${name} --dump-every 50
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{VARDLE_TEST_GAME_LOG})
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name}: vardle exited with ${status} (${WORK}/${name}.out)\n${out}")
  endif()
  if(out MATCHES "pool \\([0-9]+\\) is full")
    message(FATAL_ERROR "run ${name}: a draw pool ran out, so something was not drawn (${WORK}/${name}.out)")
  endif()
endfunction()

function(pictures name result)
  file(GLOB list ${WORK}/${name}/frame-*.png)
  set(lines "")
  foreach(p IN LISTS list)
    get_filename_component(n ${p} NAME)
    file(SHA256 ${p} h)
    string(APPEND lines "${n}=${h}\n")
  endforeach()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
run(a ${VARDLE} --headless)

# ---- The menu trace ----
file(STRINGS ${WORK}/a.log trace REGEX "^menu ")
set(names "")
foreach(line IN LISTS trace)
  string(REGEX REPLACE "^menu ([^ ]+) step=.*" "\\1" n "${line}")
  if(NOT n STREQUAL "Loading_Menu" AND NOT n STREQUAL "Blank_Menu")
    list(APPEND names ${n})
  endif()
endforeach()
if(NOT names STREQUAL expected_menus)
  message(FATAL_ERROR "the menu trace is \"${names}\", not \"${expected_menus}\" (${WORK}/a.log)")
endif()

# ---- The score and the innings ----
file(READ ${WORK}/a.log log)
if(NOT log MATCHES "cast final innings=([0-9]+) runs=([0-9]+)-([0-9]+)")
  message(FATAL_ERROR "the cast never ended (${WORK}/a.log)")
endif()
set(innings ${CMAKE_MATCH_1})
set(away ${CMAKE_MATCH_2})
set(home ${CMAKE_MATCH_3})
if(NOT log MATCHES "boxscore page=1 TOTALS\\|[0-9]+\\|([0-9]+)\\|")
  message(FATAL_ERROR "the box score's visitors' batting page was not shown (${WORK}/a.log)")
endif()
set(box_away ${CMAKE_MATCH_1})
if(NOT log MATCHES "boxscore page=2 TOTALS\\|[0-9]+\\|([0-9]+)\\|")
  message(FATAL_ERROR "the box score's home batting page was not shown (${WORK}/a.log)")
endif()
set(box_home ${CMAKE_MATCH_1})
if(NOT away EQUAL box_away OR NOT home EQUAL box_home)
  message(FATAL_ERROR "the cast ended ${away}-${home}, the box score says ${box_away}-${box_home}")
endif()
if(NOT log MATCHES "setup commit mode=[0-9]+ innings=([0-9]+) ")
  message(FATAL_ERROR "no set-up was committed (${WORK}/a.log)")
endif()
if(innings LESS CMAKE_MATCH_1)
  message(FATAL_ERROR "the cast lasted ${innings} innings, the set-up asked for ${CMAKE_MATCH_1}")
endif()
file(READ ${WORK}/a.out a_out)
string(REGEX MATCHALL "dialog open Season_Custom_Dialog" boxes "${a_out}")
list(LENGTH boxes box_count)
if(NOT box_count EQUAL 3)
  message(FATAL_ERROR "${box_count} boxes opened, not the two warnings and the final score (${WORK}/a.out)")
endif()
foreach(p IN LISTS shown)
  if(NOT EXISTS ${WORK}/a/${p})
    message(FATAL_ERROR "${p} was not written")
  endif()
endforeach()

# ---- The same again ----
pictures(a a_pictures)
run(b ${VARDLE} --headless)
pictures(b b_pictures)
if(NOT a_pictures STREQUAL b_pictures)
  message(FATAL_ERROR "run b drew other pictures than run a (${WORK}/a, ${WORK}/b)")
endif()
file(SHA256 ${WORK}/a.log ha)
file(SHA256 ${WORK}/b.log hb)
if(NOT ha STREQUAL hb)
  message(FATAL_ERROR "run b's log differs from run a's (${WORK}/a.log, ${WORK}/b.log)")
endif()
file(REMOVE_RECURSE ${WORK}/b)

# ---- In a window ----
if(XVFB_RUN)
  set(ENV{VARDLE_TEST_UNPACED} 1)
  set(ENV{SDL_AUDIODRIVER} dummy)
  run(w ${XVFB_RUN} -a ${VARDLE} --scale 1)
  unset(ENV{VARDLE_TEST_UNPACED})
  unset(ENV{SDL_AUDIODRIVER})
  pictures(w w_pictures)
  if(NOT a_pictures STREQUAL w_pictures)
    message(FATAL_ERROR "the window drew other pictures than the headless run (${WORK}/w, ${WORK}/a)")
  endif()
  file(REMOVE_RECURSE ${WORK}/w)
endif()
message("the game cast: ${innings} innings, ${away}-${home}, the box score alike; two runs alike")
