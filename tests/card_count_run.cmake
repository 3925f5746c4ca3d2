# The memory card from the whole program:
# - a card of 25 saves made by cardbuild: the start-up count's message
#   (text 21) comes up over the main menu, the advance closes it and the
#   menu goes on; with the card pulled from frame 0 nothing is said;
# - a run without --card makes XDG_DATA_HOME's vardle/card1 as a new card,
#   and a run with --card naming a missing folder makes that one;
# - two runs write the same pictures and leave the same card bytes.
#   cmake -DVARDLE=path -DCARDBUILD=path -DINPUT=script -DWORK=dir -P card_count_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)

execute_process(COMMAND ${CARDBUILD} ${WORK}/card --count E 25 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cardbuild exited with ${status}\n${out}")
endif()

function(run name card input)
  execute_process(COMMAND ${VARDLE} --headless --frames 800 --card ${card} --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every 40
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

# 25 saves: the message over the main menu; cross closes it; the menu goes on.
file(COPY ${WORK}/card/ DESTINATION ${WORK}/card2)
run(full ${WORK}/card ${INPUT})
expect_in_order(full "${out}" "set=ATTRACT first MainSel_Menu(135)" "dialog open Season_Custom_Dialog dialog_choice"
                "dialog answer Season_Custom_Dialog" "focus Main_FirstPerson_Btn" "800 frames run, quitting")

# The same with the card pulled at frame 0: nothing is said.
file(READ ${INPUT} script)
string(REPLACE "vardle-input 1\n" "vardle-input 1\n0 card out\n" script "${script}")
file(WRITE ${WORK}/pulled_input.txt "${script}")
run(pulled ${WORK}/card2 ${WORK}/pulled_input.txt)
expect_in_order(pulled "${out}" "set=ATTRACT first MainSel_Menu(135)" "800 frames run, quitting")
string(FIND "${out}" "dialog open Season_Custom_Dialog" pos)
if(NOT pos EQUAL -1)
  message(FATAL_ERROR "pulled: the count spoke with the card out\n${out}")
endif()

# Determinism: a second run of the first case writes the same pictures.
file(REMOVE_RECURSE ${WORK}/card2)
execute_process(COMMAND ${CARDBUILD} ${WORK}/card2 --count E 25)
run(again ${WORK}/card2 ${INPUT})
file(GLOB pictures RELATIVE ${WORK}/full ${WORK}/full/*.png)
list(LENGTH pictures count)
if(count LESS 10)
  message(FATAL_ERROR "full: only ${count} pictures written")
endif()
foreach(p IN LISTS pictures)
  file(SHA256 ${WORK}/full/${p} a)
  file(SHA256 ${WORK}/again/${p} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${p} differs between two runs")
  endif()
endforeach()
foreach(f IN ITEMS .vardle-card BASLUS-53168EExhib7/BASLUS-53168EExhib7 BASLUS-53168EExhib7/icon.sys
                   BASLUS-53168EExhib7/ZORVVIEW.ICO)
  file(SHA256 ${WORK}/card/${f} a)
  file(SHA256 ${WORK}/card2/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the card's ${f} differs between two builds")
  endif()
endforeach()

# Without --card: XDG_DATA_HOME's vardle/card1 is made as a new card.
execute_process(COMMAND ${VARDLE} --headless --frames 5 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
expect_in_order(xdg "${out}" "host: card: new card ${WORK}/xdg/vardle/card1")
if(NOT EXISTS ${WORK}/xdg/vardle/card1/.vardle-card)
  message(FATAL_ERROR "xdg: no card header in ${WORK}/xdg/vardle/card1\n${out}")
endif()
# --card naming a missing folder makes that one.
execute_process(COMMAND ${VARDLE} --headless --frames 5 --card ${WORK}/new/card RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
expect_in_order(named "${out}" "host: card: new card ${WORK}/new/card")
if(NOT EXISTS ${WORK}/new/card/.vardle-card)
  message(FATAL_ERROR "named: no card header\n${out}")
endif()
