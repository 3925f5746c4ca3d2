# The settings file written by the autosave and loaded at the next start,
# in whole programs (vardle_autosave_walk), headless with the screen log:
#   saved    a card made by cardbuild; a profile made on User Records and
#            the autosave question answered yes (autosave_input.txt): the
#            settings file on the card;
#   loaded   the next start on that card (autoload_input.txt): the file
#            loaded with both profiles at the main menu, then Profiles;
#   again    the same two runs on a second card: the same pictures, logs
#            and card bytes.
#   cmake -DVARDLE=path -DCARDBUILD=path -DSAVE_INPUT=script -DLOAD_INPUT=script -DWORK=dir -P autosave_walk_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)
set(settings_file BASLUS-53168OOptions/BASLUS-53168OOptions)

function(run name card input frames)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --card ${card} --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every 20
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

foreach(pass first second)
  execute_process(COMMAND ${CARDBUILD} ${WORK}/${pass}_card RESULT_VARIABLE status OUTPUT_VARIABLE built ERROR_VARIABLE built)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cardbuild exited with ${status}\n${built}")
  endif()
  run(${pass}_saved ${WORK}/${pass}_card ${SAVE_INPUT} 1600)
  expect_in_order(${pass}_saved "${out}" "first UR_Stats_Menu(290)" "keyboard done \"Kate\""
                  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
                  "dialog open Saving_Dialog dialog_vmu" "host: save: autosave wrote OOptions (32768 bytes)"
                  "dialog answer Saving_Dialog 0" "1600 frames run, quitting")
  if(NOT EXISTS ${WORK}/${pass}_card/${settings_file})
    message(FATAL_ERROR "${pass}: the autosave left no settings file on the card")
  endif()
  file(SHA256 ${WORK}/${pass}_card/${settings_file} saved_${pass})
  run(${pass}_loaded ${WORK}/${pass}_card ${LOAD_INPUT} 1100)
  expect_in_order(${pass}_loaded "${out}" "first MainSel_Menu(135)" "dialog open Saving_Dialog dialog_vmu"
                  "host: save: settings file loaded (2 profiles)" "first User_Stats(241)"
                  "first UR_Stats_Menu(290)" "1100 frames run, quitting")
endforeach()

if(NOT saved_first STREQUAL saved_second)
  message(FATAL_ERROR "the two autosaves wrote other bytes")
endif()
foreach(name saved loaded)
  file(GLOB pictures RELATIVE ${WORK}/first_${name} ${WORK}/first_${name}/*.png)
  list(LENGTH pictures count)
  if(count LESS 50)
    message(FATAL_ERROR "${name}: only ${count} pictures written")
  endif()
  foreach(p IN LISTS pictures)
    file(SHA256 ${WORK}/first_${name}/${p} a)
    file(SHA256 ${WORK}/second_${name}/${p} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${name}: ${p} differs between two runs")
    endif()
  endforeach()
endforeach()
