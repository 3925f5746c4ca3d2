# The Load page in the whole program (vardle_save_delete_walk), headless,
# with the screen log, on a card of three exhibition saves made by
# cardbuild (save_delete_walk_input.txt):
#   delete   square on EExhib2 asks, yes deletes it: its folder is gone,
#            the other two stay and the list shows them;
#   card out the no-card alert over the page; its close goes back a page,
#            to the main menu;
#   again    the same run on a second card: the same pictures and card.
# With -DGOLDEN=ON (optimized builds) the page after the delete and the
# alert are golden pictures (SHA-256 of the PNG files; a change prints the
# new hashes to put here, after looking at WORK/first).
#   cmake -DVARDLE=path -DCARDBUILD=path -DINPUT=script -DWORK=dir [-DGOLDEN=ON] -P save_delete_walk_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)
set(golden
  frame-001080.png=17d0bf15030e7ea44696565fc3ecd0cec0be5c9a86bedd8972a14fea31837536
  frame-001160.png=591dbe54cc4256cff2948cad121d5818014babf242a127baef7a0e3b3aa84e76)

function(run name card)
  execute_process(COMMAND ${VARDLE} --headless --frames 1320 --card ${card} --input ${INPUT}
                          --dump-frames ${WORK}/${name} --dump-every 40
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

foreach(pass first second)
  execute_process(COMMAND ${CARDBUILD} ${WORK}/${pass}_card --count E 3 RESULT_VARIABLE status OUTPUT_VARIABLE built
                  ERROR_VARIABLE built)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cardbuild exited with ${status}\n${built}")
  endif()
  run(${pass} ${WORK}/${pass}_card)
  expect_in_order(${pass} "${out}" "first Load_Menu(1794)" "dialog open DeleteChoice_Dialog dialog_choice"
                  "dialog answer DeleteChoice_Dialog 1" "host: frame 1080 written"
                  "dialog open Season_Custom_Dialog dialog_choice" "dialog answer Season_Custom_Dialog 0"
                  "goto PreviousPage" "1320 frames run, quitting")
  foreach(name EExhib1 EExhib3)
    if(NOT EXISTS ${WORK}/${pass}_card/BASLUS-53168${name})
      message(FATAL_ERROR "${pass}: the save ${name} went with the deleted one")
    endif()
  endforeach()
  if(EXISTS ${WORK}/${pass}_card/BASLUS-53168EExhib2)
    message(FATAL_ERROR "${pass}: the deleted save EExhib2 is still on the card")
  endif()
endforeach()

file(GLOB pictures RELATIVE ${WORK}/first ${WORK}/first/*.png)
list(LENGTH pictures count)
if(count LESS 30)
  message(FATAL_ERROR "only ${count} pictures written")
endif()
foreach(p IN LISTS pictures)
  file(SHA256 ${WORK}/first/${p} a)
  file(SHA256 ${WORK}/second/${p} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${p} differs between two runs")
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE ${WORK}/first_card ${WORK}/first_card/*)
foreach(f IN LISTS files)
  file(SHA256 ${WORK}/first_card/${f} a)
  file(SHA256 ${WORK}/second_card/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the card's ${f} differs between two runs")
  endif()
endforeach()

if(GOLDEN)
  set(failures "")
  foreach(entry IN LISTS golden)
    string(REGEX REPLACE "=.*" "" frame "${entry}")
    file(SHA256 ${WORK}/first/${frame} hash)
    if(NOT "${frame}=${hash}" IN_LIST golden)
      string(APPEND failures "  ${frame}=${hash}\n")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "the Load page's pictures differ from their goldens (see ${WORK}/first):\n${failures}")
  endif()
endif()
