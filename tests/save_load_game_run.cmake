# A game saved from the pause menu and loaded from the main menu, in whole
# programs (vardle_save_load_game), headless, with the screen log, the game
# log and the save log (VARDLE_TEST_SAVE_LOG):
#   saved    an empty card (cardbuild); the exhibition started by the test
#            hook, paused with one out in the first, saved as GAME1 on the
#            USB keyboard (save_load_game_save_input.txt); the save log has
#            its image's SHA-256;
#   loaded   the next start on that card (save_load_game_load_input.txt):
#            Load, GAME1, the load takes the very image saved, and the game
#            resumes: its first pitch's state line (inning, half, outs,
#            runners, batter, box) is the one of the last pitch before the
#            save;
#   again    the same two runs on a second card: the same card bytes, save
#            log and state lines.
#   cmake -DVARDLE=path -DCARDBUILD=path -DSAVE_INPUT=script -DLOAD_INPUT=script -DWORK=dir -P save_load_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)

function(run name card input frames)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --card ${card} --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every 100
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

# The state line of a pitch without its step.
function(pitch_state line out)
  string(REGEX REPLACE "^state step=[0-9]+ " "" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(results "")
foreach(pass first second)
  execute_process(COMMAND ${CARDBUILD} ${WORK}/${pass}_card RESULT_VARIABLE status OUTPUT_VARIABLE built ERROR_VARIABLE built)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cardbuild exited with ${status}\n${built}")
  endif()

  set(ENV{VARDLE_TEST_START_GAME} 1)
  set(ENV{VARDLE_TEST_HUMAN_SIDE} 0)
  set(ENV{VARDLE_TEST_GAME_STEPS} 6000)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${pass}_saved_game.log)
  set(ENV{VARDLE_TEST_SAVE_LOG} ${WORK}/${pass}_saved_save.log)
  run(${pass}_saved ${WORK}/${pass}_card ${SAVE_INPUT} 3200)
  expect_in_order(${pass}_saved "${out}" "goto InGame_Save_Menu" "dialog open SaveChoice_Dialog dialog_choice"
                  "dialog answer SaveChoice_Dialog 1" "keyboard open Save Game Name" "keyboard done \"GAME1\""
                  "dialog open Saving_Dialog dialog_vmu" "host: save: EGAME1 written"
                  "dialog open Season_Custom_Dialog dialog_choice" "dialog answer Season_Custom_Dialog 0"
                  "3200 frames run, quitting")
  file(STRINGS ${WORK}/${pass}_saved_save.log saved REGEX "^save kind=0 name=EGAME1 result=ok sha256=")
  list(LENGTH saved count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${pass}: the save log has ${count} saves of GAME1")
  endif()
  string(REGEX REPLACE ".*sha256=" "" image "${saved}")
  # The last pitch before the pause.
  file(STRINGS ${WORK}/${pass}_saved_game.log lines REGEX "^(state step=[0-9]+ when=pitch |menu Pause)")
  set(before "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^menu Pause")
      break()
    endif()
    set(before "${line}")
  endforeach()
  if(before STREQUAL "")
    message(FATAL_ERROR "${pass}: no pitch before the pause (see ${WORK}/${pass}_saved_game.log)")
  endif()
  pitch_state("${before}" before)

  unset(ENV{VARDLE_TEST_START_GAME})
  unset(ENV{VARDLE_TEST_HUMAN_SIDE})
  unset(ENV{VARDLE_TEST_GAME_STEPS})
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${pass}_loaded_game.log)
  set(ENV{VARDLE_TEST_SAVE_LOG} ${WORK}/${pass}_loaded_save.log)
  run(${pass}_loaded ${WORK}/${pass}_card ${LOAD_INPUT} 3000)
  expect_in_order(${pass}_loaded "${out}" "first Load_Menu(1794)" "dialog open LoadChoice_Dialog dialog_choice"
                  "dialog answer LoadChoice_Dialog 1" "dialog open Loading_Dialog dialog_vmu"
                  "host: save: EGAME1 loaded" "dialog answer Season_Custom_Dialog 0"
                  "first Loading_Exhibition_Menu(1355)" "first HUD_Menu(1385)" "3000 frames run, quitting")
  file(STRINGS ${WORK}/${pass}_loaded_save.log loaded REGEX "^load kind=0 name=EGAME1 result=ok sha256=")
  if(NOT loaded STREQUAL "load kind=0 name=EGAME1 result=ok sha256=${image}")
    message(FATAL_ERROR "${pass}: the load took another image than the one saved: ${loaded} (saved ${image})")
  endif()
  file(STRINGS ${WORK}/${pass}_loaded_game.log lines REGEX "^state step=[0-9]+ when=pitch ")
  if(NOT lines)
    message(FATAL_ERROR "${pass}: the loaded game threw no pitch (see ${WORK}/${pass}_loaded_game.log)")
  endif()
  list(GET lines 0 after)
  pitch_state("${after}" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${pass}: the game resumed elsewhere:\n  saved at  ${before}\n  resumed   ${after}")
  endif()
  list(APPEND results "${image}|${after}")
endforeach()

list(GET results 0 a)
list(GET results 1 b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs differ: ${a} / ${b}")
endif()
file(SHA256 ${WORK}/first_card/BASLUS-53168EGAME1/BASLUS-53168EGAME1 a)
file(SHA256 ${WORK}/second_card/BASLUS-53168EGAME1/BASLUS-53168EGAME1 b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the saved game differs between two runs")
endif()
