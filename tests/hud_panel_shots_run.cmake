# The statistic panels a test game reaches only at its end or by chance,
# each put up in its own run through the overlay's own entry by the test
# hook VARDLE_TEST_HUD_PANEL at a fixed step (with presentation on): the
# player of the game, the fielding team's pitching ranks, the AL hitting
# leaders and the pitcher's final line. Each run must say it put its panel
# up; the same run twice gives the same picture. With -DGOLDEN=ON
# (optimized builds) the picture of each panel is golden (at frame 1800,
# the panel over the first batter's plate) (SHA-256 of the
# PNG; a change prints the new hashes to put here, after looking at
# WORK/NAME).
# (The posting step lies between the pitcher's plate going down and the
# first batter's plate coming up, so the plate keeps its own subject.)
#   cmake -DVARDLE=path -DWORK=dir [-DGOLDEN=ON] -P hud_panel_shots_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)
set(ENV{VARDLE_TEST_PRESENTATION} 1)
set(ENV{VARDLE_TEST_GAME_STEPS} 3000)
set(step 1220)
set(frame 001800)
set(ENV{VARDLE_TEST_HUD_PANEL_STEP} ${step})

function(shoot name run)
  set(ENV{VARDLE_TEST_HUD_PANEL} ${name})
  execute_process(COMMAND ${VARDLE} --headless --frames 1801 --dump-frames ${WORK}/${run} --dump-every 1800
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: vardle exited with ${status}\n${out}")
  endif()
  if(NOT out MATCHES "hud: test panel [1-4] at step ${step}")
    message(FATAL_ERROR "${run}: the ${name} panel was not put up at step ${step}\n${out}")
  endif()
endfunction()

set(golden_pog b655084c8cfd41c913b75de5935721560e31dd118f3a82d69c2dd5c56bba5420)
set(golden_ranks 3b9457870e30f6b3813e7095e00d5af445dd8570813e897ec7cc40485844eea2)
set(golden_leaders b90a2d4bb979a8b2b244b39732e4e038bd784500a9cc0bed236ab0059ceb59fe)
set(golden_final 88d8efad6b1923c6335cee194f94989473322b8627b019e51cfe43f4533662da)
set(changed "")
foreach(name pog ranks leaders final)
  shoot(${name} ${name})
  shoot(${name} ${name}_again)
  file(SHA256 ${WORK}/${name}/frame-${frame}.png a)
  file(SHA256 ${WORK}/${name}_again/frame-${frame}.png b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the ${name} panel's picture differs between two runs")
  endif()
  if(GOLDEN)
    if(NOT a STREQUAL golden_${name})
      string(APPEND changed "  set(golden_${name} ${a})\n")
    endif()
  endif()
endforeach()
if(changed)
  message(FATAL_ERROR "the panels' golden pictures changed (look at ${WORK}):\n${changed}")
endif()
