# The main menu's card checks in the whole program (vardle_card_checks),
# headless, with the screen log:
#   unformatted  a folder without a header: the format question, yes,
#                "Format Successful." and the header on disk;
#   pulled       `0 card out`: the no-card question; `640 card in`: the
#                question looks again within 30 frames, finds the card and
#                goes away unanswered, so the presses reach the main menu;
#   settings     a card with a settings file of one profile (cardbuild
#                --settings): the autoload takes it at the main menu; a
#                second run on the same card does the same, with the same
#                pictures and the card's bytes unchanged;
#   damaged      the same file with a broken check word: refused, the
#                corrupted-save box.
#   cmake -DVARDLE=path -DCARDBUILD=path -DINPUT=script -DWORK=dir -P card_checks_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)

function(build)
  execute_process(COMMAND ${CARDBUILD} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cardbuild ${ARGN} exited with ${status}\n${out}")
  endif()
endfunction()

function(run name card input)
  execute_process(COMMAND ${VARDLE} --headless --frames 900 --card ${card} --input ${input}
                          --dump-frames ${WORK}/${name} --dump-every 60
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_in_order.cmake)

function(expect_absent name text line)
  string(FIND "${text}" "${line}" pos)
  if(NOT pos EQUAL -1)
    message(FATAL_ERROR "${name}: not expected: ${line}\n--- output (${WORK}/${name}.out) ---\n${text}")
  endif()
endfunction()

# A folder without a header: formatted from the main menu.
build(${WORK}/unformatted --unformatted)
run(unformatted ${WORK}/unformatted ${INPUT})
expect_in_order(unformatted "${out}" "first MainSel_Menu(135)" "dialog open TradeVerify_Dialog dialog_choice"
                "dialog answer TradeVerify_Dialog 1" "dialog open Saving_Dialog dialog_vmu"
                "dialog open Season_Custom_Dialog dialog_choice" "dialog answer Season_Custom_Dialog"
                "900 frames run, quitting")
if(NOT EXISTS ${WORK}/unformatted/.vardle-card)
  message(FATAL_ERROR "unformatted: no card header after the format")
endif()

# The card pulled before start-up and put back at the question.
file(READ ${INPUT} script)
string(REPLACE "vardle-input 1\n" "vardle-input 1\n0 card out\n" pulled "${script}")
string(REPLACE "564 pad 0 analog\n" "564 pad 0 analog\n640 card in\n" pulled "${pulled}")
file(WRITE ${WORK}/pulled_input.txt "${pulled}")
build(${WORK}/pulled)
run(pulled ${WORK}/pulled ${WORK}/pulled_input.txt)
# The question closes unanswered (the log's answer line shows 0) after the
# card went in at 640 and before the presses at 680: cross then reaches the
# main menu's focused button (Quick Game).
expect_in_order(pulled "${out}" "first MainSel_Menu(135)" "dialog open TradeVerify_Dialog dialog_choice"
                "host: frame 660 written" "dialog answer TradeVerify_Dialog 0" "goto TeamSelect1_Menu"
                "900 frames run, quitting")

# A settings file of one profile, loaded at start-up, twice.
build(${WORK}/settings --settings records=10,profiles=USER0,created=1)
file(COPY ${WORK}/settings/ DESTINATION ${WORK}/settings2)
run(settings ${WORK}/settings ${INPUT})
expect_in_order(settings "${out}" "first MainSel_Menu(135)" "dialog open Saving_Dialog dialog_vmu"
                "host: save: settings file loaded (1 profiles)" "dialog open Saving_Dialog dialog_vmu"
                "900 frames run, quitting")
run(again ${WORK}/settings2 ${INPUT})
file(GLOB pictures RELATIVE ${WORK}/settings ${WORK}/settings/*.png)
list(LENGTH pictures count)
if(count LESS 10)
  message(FATAL_ERROR "settings: only ${count} pictures written")
endif()
foreach(p IN LISTS pictures)
  file(SHA256 ${WORK}/settings/${p} a)
  file(SHA256 ${WORK}/again/${p} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${p} differs between two runs")
  endif()
endforeach()
file(SHA256 ${WORK}/settings/BASLUS-53168OOptions/BASLUS-53168OOptions a)
file(SHA256 ${WORK}/settings2/BASLUS-53168OOptions/BASLUS-53168OOptions b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the settings file differs between two runs")
endif()

# The same file with a broken check word: refused.
build(${WORK}/damaged --settings records=10,profiles=USER0,broken)
run(damaged ${WORK}/damaged ${INPUT})
expect_in_order(damaged "${out}" "first MainSel_Menu(135)" "dialog open Saving_Dialog dialog_vmu"
                "host: save: settings file refused: check word" "dialog open LoadFailedCorrupted_Dialog"
                "900 frames run, quitting")
