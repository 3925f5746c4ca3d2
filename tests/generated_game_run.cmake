# A hook game played by a league of generated players
# (VARDLE_TEST_GENERATED_LEAGUE=1): the league is regenerated after its
# load ("generated league: N players made"), the game (with its
# presentation, so the plates come up) plays to its cap and two runs write
# the same game log and the same pictures byte for byte. Frame 1800 shows
# the first batter's plate with a generated player's name (Delmar
# Radcliffe, 39, the leadoff of the lineups the roster fix rebuilt after
# the regeneration; the sample league has Pascal Silverthorn, 17); with
# -DGOLDEN=ON (optimized builds) its SHA-256 is a golden (a change prints
# the new hash, to put here after looking at the picture in WORK/first).
#   cmake -DVARDLE=path -DWORK=dir [-DGOLDEN=ON] -P generated_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GENERATED_LEAGUE} 1)
set(ENV{VARDLE_TEST_PRESENTATION} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(frame frame-001800.png)
set(golden 6be3a8407f1c0616b1c35328f6823831b5a31f2b6bce2a61242e2ee2440a0e71)

function(run_game name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 1801 --dump-frames ${WORK}/${name} --dump-every 600
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCH "generated league: [0-9]+ players made" made "${out}")
  if(NOT made)
    message(FATAL_ERROR "${name}: the league was not regenerated\n${out}")
  endif()
  set(${name}_made "${made}" PARENT_SCOPE)
endfunction()

run_game(first)
run_game(second)
message(STATUS "${first_made}")
file(READ ${WORK}/first.log first_log)
file(READ ${WORK}/second.log second_log)
if(first_log STREQUAL "")
  message(FATAL_ERROR "the game log is empty")
endif()
if(NOT first_log STREQUAL second_log)
  message(FATAL_ERROR "two runs wrote different game logs: ${WORK}/first.log ${WORK}/second.log")
endif()
file(GLOB written RELATIVE ${WORK}/first ${WORK}/first/*.png)
if(NOT written)
  message(FATAL_ERROR "no frames written")
endif()
foreach(name IN LISTS written)
  file(SHA256 ${WORK}/first/${name} a)
  file(SHA256 ${WORK}/second/${name} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
file(SHA256 ${WORK}/first/${frame} hash)
if(GOLDEN AND NOT hash STREQUAL golden)
  message(FATAL_ERROR "${frame}: ${hash} (golden ${golden}); look at ${WORK}/first/${frame}")
endif()
