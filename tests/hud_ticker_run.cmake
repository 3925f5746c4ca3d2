# The score ticker in a whole program: the game-start test hook with the
# "Sports Ticker" option at 2 (VARDLE_TEST_TICKER) and the overlay's log
# (VARDLE_TEST_HUD_LOG), which names what the ticker shows while it is up.
# The exhibition's set-up made up a slate of the other clubs' games, not
# played yet, so the ticker runs their score lines with the two clubs'
# names and the start time ("7:05 p.m."), then each game's extra line with
# the clubs' codes: at least three games, no club twice. A run writing
# every 100th picture and one writing none print the same game digests and
# the same log. With -DGOLDEN=ON (optimized builds) the ticker up with a
# game's names, its start time and the league badge (frame 900) is a golden
# picture (SHA-256 of the PNG file; a change prints the new hash to put
# here, after looking at WORK/every).
#   cmake -DVARDLE=path -DWORK=dir [-DGOLDEN=ON] -P hud_ticker_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_TICKER} 2)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 1900 ${ARGN}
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
  set(golden_000900 f5b598c5c347ab57913f5147aa8f912c5b734f1f55cb6dfd152ccfa2e88c92c4)
  file(SHA256 ${WORK}/every/frame-000900.png hash)
  if(NOT hash STREQUAL golden_000900)
    message(FATAL_ERROR "the ticker's golden picture changed (look at ${WORK}/every):\n  set(golden_000900 ${hash})")
  endif()
endif()
