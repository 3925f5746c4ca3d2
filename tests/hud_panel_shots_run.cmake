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

set(golden_pog 0e4774847df479cf44dafc9a9ff8e967066a249ec425c45a69ce3211a483f1dc)
set(golden_ranks 645363a066425b5d9f26cdab1ec9b312ba1262ea54e34e36b8b3d80784c65508)
set(golden_leaders c4455ab3b3a98de5f394fe7d67fbe6ca2a689c3d8e1886c35b7c1e1ed36397c1)
set(golden_final 1989c76ff8b5353d05f3329acc9cb34a65123bbdec811168a9baa70f7f2461b8)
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
