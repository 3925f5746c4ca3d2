# The overlay's panels in a whole program: the game-start test hook with
# presentation on (VARDLE_TEST_PRESENTATION: "Quick Play" off, so the
# cut-scenes between plays put their panels up) and the overlay's log
# (VARDLE_TEST_HUD_LOG), every 300th frame written. The log shows the
# intro banner (loop 1 at 11) through the opening, then the line score
# (loop 6 at 16), the pitcher's plate (loop 2 at 12) and the first batter's
# plate (loop 4 at 14), each up for many steps; the same run again writes
# the same log and pictures. With -DGOLDEN=ON (optimized builds) four
# pictures are goldens (SHA-256 of the PNG files; a change prints the new
# hashes to put here, after looking at WORK/first): the intro banner over
# the opening (frame 600), the line score at the start of the first inning
# (900), the pitcher's plate (1500) and the batter's plate (1800).
#   cmake -DVARDLE=path -DWORK=dir [-DGOLDEN=ON] -P hud_panel_pictures_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_PRESENTATION} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 60)

function(run_game name)
  set(ENV{VARDLE_TEST_HUD_LOG} ${WORK}/${name}.hud.log)
  execute_process(COMMAND ${VARDLE} --headless --frames 2200 --dump-frames ${WORK}/${name} --dump-every 300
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

run_game(first)
run_game(second)
if(NOT first_digests STREQUAL second_digests)
  message(FATAL_ERROR "two runs differ:\n${first_digests}\n---\n${second_digests}")
endif()
if(NOT first_log STREQUAL second_log)
  message(FATAL_ERROR "two runs wrote different overlay logs")
endif()

# The panels' loops (intro banner, pitcher plates, player plates, line
# score, player of the game): the first step each is up and for how long.
file(STRINGS ${WORK}/first.hud.log lines)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^step ([0-9]+) .* panels ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ")
    message(FATAL_ERROR "unexpected overlay log line: ${line}")
  endif()
  set(step ${CMAKE_MATCH_1})
  set(state_1 ${CMAKE_MATCH_2})
  set(state_2 ${CMAKE_MATCH_3})
  set(state_4 ${CMAKE_MATCH_5})
  set(state_6 ${CMAKE_MATCH_7})
  foreach(entry "intro_banner 1 11" "pitcher_plate 2 12" "player_plate 4 14" "line_score 6 16")
    separate_arguments(entry)
    list(GET entry 0 name)
    list(GET entry 1 loop)
    list(GET entry 2 state)
    if(state_${loop} EQUAL state AND NOT DEFINED ${name}_from)
      set(${name}_from ${step})
    elseif(DEFINED ${name}_from AND NOT DEFINED ${name}_to AND NOT state_${loop} EQUAL state)
      set(${name}_to ${step})
    endif()
  endforeach()
endforeach()
foreach(name intro_banner pitcher_plate player_plate line_score)
  if(NOT DEFINED ${name}_from OR NOT DEFINED ${name}_to)
    message(FATAL_ERROR "the overlay log does not show the ${name} come and go:\n${first_log}")
  endif()
  math(EXPR steps "${${name}_to} - ${${name}_from}")
  if(steps LESS 120)
    message(FATAL_ERROR "the ${name} was up for only ${steps} steps")
  endif()
endforeach()

if(GOLDEN)
  set(golden_000600 ba2471d0caff78b839674650bc06683c7c4b511ca412fb72e0b579cc74ad32f3)
  set(golden_000900 1fc8907629170019bfc35dcb4ced386170753627ad8c9a72ba89c4743aff009f)
  set(golden_001500 9abfb250e9c7badf86ec4ffd90c6e978f2b3786aec8d5bb39ceaf13199a922ab)
  set(golden_001800 dac161cbf93c36d2825f1790188a703bc666ff337266a80eefbc2dfc7fa8e393)
  set(changed "")
  foreach(frame 000600 000900 001500 001800)
    file(SHA256 ${WORK}/first/frame-${frame}.png a)
    file(SHA256 ${WORK}/second/frame-${frame}.png b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "frame ${frame} differs between two runs")
    endif()
    if(NOT a STREQUAL golden_${frame})
      string(APPEND changed "  set(golden_${frame} ${a})\n")
    endif()
  endforeach()
  if(changed)
    message(FATAL_ERROR "the panels' golden pictures changed (look at ${WORK}/first):\n${changed}")
  endif()
endif()
