# Runs the program headless with the game-start test hook and checks that
# it walks from the loading movie through a whole (stand-in) game and back
# to the front end, then quits in order.
#   cmake -DVARDLE=path [-DFRAMES=600] -P gameinit_run.cmake
if(NOT FRAMES)
  set(FRAMES 600)
endif()
set(ENV{VARDLE_TEST_START_GAME} 1)
execute_process(COMMAND ${VARDLE} --headless --frames ${FRAMES}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()
set(expected
  "mode APPDIR_MODE_NULL -> APPDIR_MODE_LOADINGMOVIE"
  "mode APPDIR_MODE_LOADINGMOVIE -> APPDIR_MODE_PRE_GAMEINIT"
  "mode APPDIR_MODE_PRE_GAMEINIT -> APPDIR_MODE_GAMEINIT"
  "GameInit(688): System heap free"
  "mode APPDIR_MODE_GAMEINIT -> APPDIR_MODE_CUTSCENE2"
  "mode APPDIR_MODE_CUTSCENE2 -> APPDIR_MODE_GAME"
  "mode APPDIR_MODE_GAME -> APPDIR_MODE_GAMETOSHELL"
  "mode APPDIR_MODE_GAMETOSHELL -> APPDIR_MODE_TITLE"
  "${FRAMES} frames run, quitting"
  "mode APPDIR_MODE_TITLE -> APPDIR_MODE_QUIT"
  "shut down in order")
# Every mode change of the run, in order, must be exactly the expected ones.
string(REGEX MATCHALL "host: mode [A-Z0-9_]+ -> [A-Z0-9_]+" changes "${out}")
set(expected_changes)
foreach(line IN LISTS expected)
  if(line MATCHES "^mode ")
    list(APPEND expected_changes "host: ${line}")
  endif()
endforeach()
if(NOT changes STREQUAL expected_changes)
  string(REPLACE ";" "\n" got "${changes}")
  message(FATAL_ERROR "mode changes differ; got:\n${got}\n--- output ---\n${out}")
endif()
set(rest "${out}")
foreach(line IN LISTS expected)
  string(FIND "${rest}" "${line}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "expected (in order): ${line}\n--- output ---\n${out}")
  endif()
  string(LENGTH "${line}" len)
  math(EXPR pos "${pos} + ${len}")
  string(SUBSTRING "${rest}" ${pos} -1 rest)
endforeach()
