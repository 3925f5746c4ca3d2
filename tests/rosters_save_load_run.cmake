# Rosters saved and loaded in whole programs (vardle_rosters_save_load),
# headless, with the screen log and the save log (VARDLE_TEST_SAVE_LOG):
#   saved   an empty card (cardbuild); team 0's first pitcher moved to team
#           5, Save Rosters as RRoste1 (rosters_save_load_save_input.txt);
#   loaded  the next start on that card (rosters_save_load_load_input.txt):
#           Load Rosters, RRoste1, the roster load (kind 6) takes the very
#           image saved, and team 5's pitchers show him (a fresh league has
#           him on team 0).
# With -DGOLDEN=ON (optimized builds) team 5's pitchers after the load are a
# golden picture (SHA-256 of the PNG; a change prints the new hash to put
# here, after looking at WORK/loaded).
#   cmake -DVARDLE=path -DCARDBUILD=path -DSAVE_INPUT=script -DLOAD_INPUT=script -DWORK=dir [-DGOLDEN=ON] -P rosters_save_load_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)
set(golden frame-001900.png=ed21d53a6950a2908e57e47d262855e0054d3b874659875ab36459bf034d5cfb)

function(run name input frames)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --card ${WORK}/card --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every 100
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

execute_process(COMMAND ${CARDBUILD} ${WORK}/card RESULT_VARIABLE status OUTPUT_VARIABLE built ERROR_VARIABLE built)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cardbuild exited with ${status}\n${built}")
endif()

set(ENV{VARDLE_TEST_SAVE_LOG} ${WORK}/saved_save.log)
run(saved ${SAVE_INPUT} 2300)
expect_in_order(saved "${out}" "dialog answer Rosters_EditHealthyRosterAction_Dialog 4" "first Rosters_ReleaseTeam_Menu(422)"
                "first Rosters_Save_Menu(420)" "dialog open SaveRoster_Dialog dialog_choice"
                "dialog answer SaveRoster_Dialog 1" "keyboard open Save Name" "keyboard done \"Roste1\""
                "host: save: RRoste1 written" "dialog answer Season_Custom_Dialog 0" "2300 frames run, quitting")
file(STRINGS ${WORK}/saved_save.log saved REGEX "^save kind=1 name=RRoste1 result=ok sha256=")
list(LENGTH saved count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the save log has ${count} saves of RRoste1")
endif()
string(REGEX REPLACE ".*sha256=" "" image "${saved}")

set(ENV{VARDLE_TEST_SAVE_LOG} ${WORK}/loaded_save.log)
run(loaded ${LOAD_INPUT} 1900)
expect_in_order(loaded "${out}" "first Rosters_Load_Menu(423)" "dialog open LoadChoice_Dialog dialog_choice"
                "dialog answer LoadChoice_Dialog 1" "host: save: RRoste1 loaded" "dialog answer Season_Custom_Dialog 0"
                "first Rosters_EditRoster_Menu(421)" "1900 frames run, quitting")
file(STRINGS ${WORK}/loaded_save.log loaded REGEX "^load kind=6 name=RRoste1 ")
if(NOT loaded STREQUAL "load kind=6 name=RRoste1 result=ok sha256=${image}")
  message(FATAL_ERROR "the roster load took another image than the one saved: ${loaded} (saved ${image})")
endif()

if(GOLDEN)
  foreach(entry IN LISTS golden)
    string(REGEX REPLACE "=.*" "" frame "${entry}")
    file(SHA256 ${WORK}/loaded/${frame} hash)
    if(NOT "${frame}=${hash}" IN_LIST golden)
      message(FATAL_ERROR "team 5's pitchers after the load differ from their golden (see ${WORK}/loaded):\n  ${frame}=${hash}")
    endif()
  endforeach()
endif()
