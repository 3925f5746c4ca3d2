# The score ticker in a whole program: the game-start test hook with the
# "Sports Ticker" option at 2 (VARDLE_TEST_TICKER) and the overlay's log
# (VARDLE_TEST_HUD_LOG), which names what the ticker shows while it is up.
# The exhibition's set-up made up a slate of the other clubs' games, not
# played yet, so the ticker runs their score lines with the two clubs'
# names and the start time ("7:05 p.m."), then each game's extra line with
# the clubs' codes: at least three games, no club twice. A run writing
# every 100th picture and one writing none print the same game digests and
# the same log.
# With the option at 1 the ticker comes up only after the batter has
# stepped out for a while: the home side is a person's (VARDLE_TEST_HUMAN_SIDE
# with the committed input hud_ticker_input.txt), so the first pitch waits
# for him and the batter steps out. A button he presses while the ticker
# runs takes it down: the run with the press and one without log the same
# until the step the ticker goes down, where the other still shows it. With -DGOLDEN=ON (optimized builds) the ticker up with a
# game's names, its start time and the league badge (frame 900) is a golden
# picture (SHA-256 of the PNG file; a change prints the new hash to put
# here, after looking at WORK/every).
#   cmake -DVARDLE=path -DWORK=dir -DINPUT=hud_ticker_input.txt [-DGOLDEN=ON] -P hud_ticker_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_TICKER} 2)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  if(NOT DEFINED frames)
    set(frames 1900)
  endif()
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  string(REGEX MATCHALL "host: game digest step [0-9]+: [0-9a-f]+" digests "${out}")
  list(LENGTH digests count)
  if(count LESS 3)
    message(FATAL_ERROR "${name}: expected at least 3 game digests, got ${count}\n${out}")
  endif()
  file(READ ${WORK}/${name}.hud.log log)
  set(${name}_digests "${digests}" PARENT_SCOPE)
  set(${name}_log "${log}" PARENT_SCOPE)
endfunction()

run_game(every --dump-frames ${WORK}/every --dump-every 100)
run_game(none)
if(NOT every_digests STREQUAL none_digests)
  message(FATAL_ERROR "writing pictures changed the game:\n${every_digests}\n---\n${none_digests}")
endif()
if(NOT every_log STREQUAL none_log)
  message(FATAL_ERROR "writing pictures changed the overlay's log")
endif()

# The games the ticker ran: their names and start times, then their codes.
file(STRINGS ${WORK}/every.hud.log lines REGEX " ticker ")
set(games "")
set(clubs "")
set(extra 0)
foreach(line IN LISTS lines)
  if(line MATCHES " ticker 37 \"([A-Za-z. ]+)\" \"([A-Za-z. ]+)\" \"([0-9]+:[0-9][0-9] [ap]\\.m\\.)\" ")
    set(game "${CMAKE_MATCH_1} at ${CMAKE_MATCH_2}")
    if(NOT game IN_LIST games)
      if(CMAKE_MATCH_1 IN_LIST clubs OR CMAKE_MATCH_2 IN_LIST clubs)
        message(FATAL_ERROR "a club plays twice in the made-up slate: ${line}")
      endif()
      list(APPEND games "${game}")
      list(APPEND clubs "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  elseif(line MATCHES " ticker 38 ")
    math(EXPR extra "${extra} + 1")
  elseif(NOT line MATCHES " ticker (0|37) ")
    message(FATAL_ERROR "unexpected ticker line: ${line}")
  endif()
endforeach()
list(LENGTH games shown)
if(shown LESS 3)
  message(FATAL_ERROR "only ${shown} games on the ticker: ${games}")
endif()
if(extra EQUAL 0)
  message(FATAL_ERROR "the ticker never showed a game's extra line")
endif()
if(NOT every_log MATCHES " ticker 37 \"[^\"]+\" \"[^\"]+\" \"7:05 p\\.m\\.\" ")
  message(FATAL_ERROR "no evening game on the ticker:\n${lines}")
endif()

if(GOLDEN)
  set(golden_000900 05e31ac55476b58615b0a5b6b32b1fd6077a7330eb9f92e125708bbfe101b7ad)
  file(SHA256 ${WORK}/every/frame-000900.png hash)
  if(NOT hash STREQUAL golden_000900)
    message(FATAL_ERROR "the ticker's golden picture changed (look at ${WORK}/every):\n  set(golden_000900 ${hash})")
  endif()
endif()

# ---- Option 1: a button takes the ticker down ----
set(ENV{VARDLE_TEST_TICKER} 1)
set(ENV{VARDLE_TEST_HUMAN_SIDE} 1)
set(frames 2600)
file(WRITE ${WORK}/idle.txt "vardle-input 1\n0 pad 0 analog\n")
run_game(pressed --input ${INPUT})
run_game(idle --input ${WORK}/idle.txt)
unset(ENV{VARDLE_TEST_HUMAN_SIDE})
file(STRINGS ${WORK}/pressed.hud.log pressed_lines)
set(up OFF)
set(down_step "")
foreach(line IN LISTS pressed_lines)
  string(REGEX MATCH "^step ([0-9]+) " _ "${line}")
  set(step ${CMAKE_MATCH_1})
  if(line MATCHES " ticker 3[78] ")
    set(up ON)
  elseif(up AND NOT line MATCHES " ticker ")
    set(down_step ${step})
    break()
  endif()
endforeach()
if(NOT up OR down_step STREQUAL "")
  message(FATAL_ERROR "with option 1 the ticker did not come up and go down:\n${pressed_log}")
endif()
# Until then the two runs are the same game; the idle one still shows it.
string(FIND "${pressed_log}" "step ${down_step} " at)
string(SUBSTRING "${pressed_log}" 0 ${at} before)
string(SUBSTRING "${idle_log}" 0 ${at} idle_before)
if(NOT before STREQUAL idle_before)
  message(FATAL_ERROR "the runs differ before the press")
endif()
file(STRINGS ${WORK}/idle.hud.log idle_lines)
set(idle_shown "")
foreach(line IN LISTS idle_lines)
  string(REGEX MATCH "^step ([0-9]+) " _ "${line}")
  if(CMAKE_MATCH_1 GREATER down_step)
    break()
  endif()
  set(idle_shown "${line}")
endforeach()
if(NOT idle_shown MATCHES " ticker 3[78] ")
  message(FATAL_ERROR "without the press the ticker was down at step ${down_step} too: ${idle_shown}")
endif()
