# The autosave after a played game and the autoload at the next start, in
# whole programs (vardle_exhibition_autosave), headless with the screen log:
#   saved    a fresh card (cardbuild); a one-inning exhibition with USER0 on
#            the away side (exhibition_autosave_input.txt); over the box
#            score the autosave question, yes, "Autosave completed
#            successfully."; the settings file on the card holds USER0's
#            lost game (wins 0, losses 1);
#   loaded   the next start on that card (exhibition_autoload_input.txt):
#            the file loaded at the main menu, then User Records and
#            Profiles with USER0's row;
#   again    the same two runs on a second card: the same pictures, screen
#            logs and card bytes.
#   cmake -DVARDLE=path -DCARDBUILD=path -DSAVE_INPUT=script -DLOAD_INPUT=script -DWORK=dir -P exhibition_autosave_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)
set(settings_file BASLUS-53168OOptions/BASLUS-53168OOptions)

function(run name card input frames every)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --card ${card} --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every ${every}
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
  run(${pass}_saved ${WORK}/${pass}_card ${SAVE_INPUT} 17800 100)
  expect_in_order(${pass}_saved "${out}" "first TeamSelect1_Menu(326)" "option Length Of Game=1"
                  "first Loading_Exhibition_Menu(1355)" "dialog open TradeVerify_Dialog dialog_choice"
                  "first BoxScore2_Menu(137)" "dialog answer TradeVerify_Dialog 1" "dialog open Saving_Dialog dialog_vmu"
                  "host: save: autosave wrote OOptions (32768 bytes)" "dialog open Saving_Dialog dialog_vmu"
                  "dialog answer Saving_Dialog 0" "end BoxScore2_Menu(137)" "first MainSel_Menu(135)"
                  "17800 frames run, quitting")
  set(file ${WORK}/${pass}_card/${settings_file})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${pass}: the autosave left no settings file on the card")
  endif()
  # USER0's record, the first of the user block at byte 504: id 1, the
  # name, and the game he played (wins 0 at record byte 18, losses 1 at 20).
  file(READ ${file} user HEX OFFSET 504 LIMIT 22)
  string(SUBSTRING "${user}" 4 12 name)
  string(SUBSTRING "${user}" 36 8 played)
  if(NOT name STREQUAL "555345523000" OR NOT played STREQUAL "00000100")
    message(FATAL_ERROR "${pass}: USER0's record in the settings file is not one lost game: ${user}")
  endif()
  file(SHA256 ${file} saved_${pass})
  run(${pass}_loaded ${WORK}/${pass}_card ${LOAD_INPUT} 1100 50)
  expect_in_order(${pass}_loaded "${out}" "first MainSel_Menu(135)" "dialog open Saving_Dialog dialog_vmu"
                  "host: save: settings file loaded (1 profiles)" "dialog open Saving_Dialog dialog_vmu"
                  "first User_Stats(241)" "first UR_Stats_Menu(290)" "1100 frames run, quitting")
  file(SHA256 ${file} loaded_${pass})
  if(NOT loaded_${pass} STREQUAL saved_${pass})
    message(FATAL_ERROR "${pass}: the autoload changed the settings file")
  endif()
endforeach()

if(NOT saved_first STREQUAL saved_second)
  message(FATAL_ERROR "the two autosaves wrote other bytes")
endif()
foreach(name saved loaded)
  file(READ ${WORK}/first_${name}.out a)
  file(READ ${WORK}/second_${name}.out b)
  string(REPLACE "${WORK}/first_card" "CARD" a "${a}")
  string(REPLACE "${WORK}/second_card" "CARD" b "${b}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name}: the two runs' screen logs differ (${WORK}/first_${name}.out, ${WORK}/second_${name}.out)")
  endif()
  file(GLOB pictures RELATIVE ${WORK}/first_${name} ${WORK}/first_${name}/*.png)
  list(LENGTH pictures count)
  if(count LESS 20)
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
