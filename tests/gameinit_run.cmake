# Runs the program headless with the game-start test hook and checks that
# it walks from the title and the front end through the in-game
# initialisation into a game, takes the game through its set-up and first half-inning start to the
# first pitch set-up (play states 1, 2, 8, 10 with the half-inning event
# (0, 1) and the pitch-start event), on into the computer pitcher's set
# (state 11), leaves for the front end and quits in order. The quick
# simulation's four tables are read at the title, in the game's
# initialisation and at the title again after the game.
#   cmake -DVARDLE=path [-DFRAMES=3000] -P gameinit_run.cmake
if(NOT FRAMES)
  set(FRAMES 3000)
endif()
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 600)
execute_process(COMMAND ${VARDLE} --headless --frames ${FRAMES}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()
set(expected
  "mode APPDIR_MODE_NULL -> APPDIR_MODE_LOADINGMOVIE"
  "mode APPDIR_MODE_LOADINGMOVIE -> APPDIR_MODE_TITLE"
  "host: title: league loaded"
  "host: title: attract set loaded"
  "host: sim: RATINGCHART2.stats 7688 bytes"
  "host: sim: BattersHits.stats 768 bytes"
  "host: sim: DefensiveAdj.stats 3648 bytes"
  "host: sim: FieldAcc.stats 3648 bytes"
  "mode APPDIR_MODE_TITLE -> APPDIR_MODE_SHELLDMV_ATTRACT"
  "mode APPDIR_MODE_SHELLDMV_ATTRACT -> APPDIR_MODE_SHELLDMV"
  "host: test hook: starting a game"
  "mode APPDIR_MODE_SHELLDMV -> APPDIR_MODE_PRE_GAMEINIT"
  "mode APPDIR_MODE_PRE_GAMEINIT -> APPDIR_MODE_GAMEINIT"
  "host: anim: in-game phase opened (1521664 / 281600 bytes), residency reset"
  "GameInit(688): System heap free"
  "host: sim: RATINGCHART2.stats 7688 bytes"
  "host: sim: BattersHits.stats 768 bytes"
  "host: sim: DefensiveAdj.stats 3648 bytes"
  "host: sim: FieldAcc.stats 3648 bytes"
  "mode APPDIR_MODE_GAMEINIT -> APPDIR_MODE_CUTSCENE2"
  "host: event 3 (0, 1)"
  "host: event 1 (1, 0)"
  "host: event 15 (0, 0)"
  "mode APPDIR_MODE_CUTSCENE2 -> APPDIR_MODE_GAME"
  "host: event 1 (2, 0)"
  "host: event 1 (8, 0)"
  "host: event 11 (0, 0)"
  "host: event 1 (10, 0)"
  "host: game draws outside a step: 0"
  "mode APPDIR_MODE_GAME -> APPDIR_MODE_GAMETOSHELL"
  "host: anim: in-game phase closed, residency reset"
  "mode APPDIR_MODE_GAMETOSHELL -> APPDIR_MODE_TITLE"
  "host: sim: RATINGCHART2.stats 7688 bytes"
  "host: sim: BattersHits.stats 768 bytes"
  "host: sim: DefensiveAdj.stats 3648 bytes"
  "host: sim: FieldAcc.stats 3648 bytes"
  "mode APPDIR_MODE_TITLE -> APPDIR_MODE_SHELLDMV_ATTRACT"
  "mode APPDIR_MODE_SHELLDMV_ATTRACT -> APPDIR_MODE_SHELLDMV"
  "test hook: step cap reached, quitting"
  "mode APPDIR_MODE_SHELLDMV -> APPDIR_MODE_QUIT"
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
# Every motion the game asks for is resident (the game starts only once the
# title has loaded the animation banks).
string(FIND "${out}" " not played: " unplayed)
if(NOT unplayed EQUAL -1)
  message(FATAL_ERROR "a motion was not played\n--- output ---\n${out}")
endif()
# The set-up prepared both clubs' lineups: a starting pitcher and nine
# batters each.
string(REGEX MATCHALL "host: test hook: lineup of club [0-9]+: starter [0-9]+, 9 batters" lineups "${out}")
list(LENGTH lineups lineup_count)
if(NOT lineup_count EQUAL 2)
  message(FATAL_ERROR "expected both clubs' lineups prepared; got: ${lineups}\n--- output ---\n${out}")
endif()
# The first half-inning fields the home club (side 1) by position in slots
# 0-8 while the visitors (side 0) bat.
string(FIND "${out}" "host: test hook: side 0 bats; fielders (side:position) 1:1 1:2 1:3 1:4 1:5 1:6 1:7 1:8 1:9" fielded)
if(fielded EQUAL -1)
  message(FATAL_ERROR "the home club is not on the field by position\n--- output ---\n${out}")
endif()
# The play states of the game, in order: from the pitch set-up the computer
# pitcher comes set (how far the pitch then gets in the steps the hook
# allows depends on the clock's seed).
string(REGEX MATCHALL "host: event 1 \\([0-9]+, 0\\)" states "${out}")
set(expected_states "host: event 1 (1, 0)" "host: event 1 (2, 0)" "host: event 1 (8, 0)" "host: event 1 (10, 0)"
    "host: event 1 (11, 0)")
list(LENGTH states state_count)
if(state_count GREATER 5)
  list(SUBLIST states 0 5 states)
endif()
if(NOT states STREQUAL expected_states)
  string(REPLACE ";" "\n" got "${states}")
  message(FATAL_ERROR "play states differ; got:\n${got}\n--- output ---\n${out}")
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
