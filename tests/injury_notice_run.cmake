# The injury notice in a whole program: game 21 of the seeded computer
# games (seed 21) with the set-up's "Injuries" on, played on its own. The
# visitors' pitcher (player 801) hurts his finger on the pitch of step 4056
# (the game log's injury line); at frame 4650 the overlay's notice box is
# up over the field: "Injured", "... is out of the game with Finger
# Blister." Two runs write the same log line and picture; with -DGOLDEN=ON
# (optimized builds) the picture is golden (SHA-256 of the PNG file; a
# change prints the new hash to put here, after looking at WORK/first).
#   cmake -DVARDLE=path -DWORK=dir [-DGOLDEN=ON] -P injury_notice_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_GAMES} 1)
set(ENV{VARDLE_TEST_FIRST_GAME} 21)
set(ENV{VARDLE_TEST_GAME_STEPS} 4400)
unset(ENV{VARDLE_TEST_INJURIES})
set(frame 004650)

foreach(run first second)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${run}.game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 4700 --dump-frames ${WORK}/${run} --dump-every 4650
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: vardle exited with ${status}\n${out}")
  endif()
  file(STRINGS ${WORK}/${run}.game.log lines REGEX "^injury: ")
  if(NOT lines STREQUAL "injury: side 0 player 801 kind 19 days 7 step 4056")
    message(FATAL_ERROR "${run}: the game log's injuries are not the pitcher's at step 4056:\n${lines}")
  endif()
  if(NOT EXISTS ${WORK}/${run}/frame-${frame}.png)
    message(FATAL_ERROR "${run}: no picture of frame ${frame}\n${out}")
  endif()
  file(SHA256 ${WORK}/${run}/frame-${frame}.png ${run}_sha)
endforeach()
if(NOT first_sha STREQUAL second_sha)
  message(FATAL_ERROR "frame ${frame} differs between two runs")
endif()
if(GOLDEN)
  set(golden ee3d78fe2cef6973f9023c2839ac10e05215f0129e4319cc9ca09af130c1c31d)
  if(NOT first_sha STREQUAL golden)
    message(FATAL_ERROR "the injury notice's golden picture changed (look at ${WORK}/first):\n  set(golden ${first_sha})")
  endif()
endif()
