# The cut-scenes in whole programs.
# - Presentation on (VARDLE_TEST_PRESENTATION=1: "Quick Play" off), a whole
#   test game (seed 59), checked as the season's games are (no play state
#   over its limit, the box score against the events), every 600th frame
#   written. Its game log pairs every cut-scene start (54) with its end
#   (53), and shows the opening (1), a batter's introduction (3 or 48),
#   the start of an inning (6 or 67), the end of a half-inning (9-26, 61 or
#   13), an out (36-47, 70-76) and a runner safe (54-56), the walk (58),
#   the on-deck batter (62); the game ends through the end-of-game scene
#   (CUTSCENE2 to the front end), and a called third strike went to the
#   Traxa view. The pictures written in cut-scenes (application mode 9,
#   camera mode 25) look from the ballpark's ten camera spots: few eyes.
#   The first picture of the opening and the first of an end-of-inning
#   scene are goldens (SHA-256 of the PNG files; a change prints the new
#   hashes to put here, after looking at the pictures in WORK/whole).
# - Presentation on, twice, 30000 steps: the same log, digests and
#   pictures.
# - Quick Play (the test game's default), 60000 steps: only the opening,
#   the end of the game and the substitutions' scenes play.
#   cmake -DVARDLE=path -DWORK=dir -P cutscene_game_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{VARDLE_TEST_START_GAME} 1)

function(run_game name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${VARDLE} --headless ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
  file(STRINGS ${WORK}/${name}.log starts REGEX "code=54 ")
  file(STRINGS ${WORK}/${name}.log ends REGEX "code=53 ")
  set(scenes "")
  foreach(line IN LISTS starts)
    string(REGEX REPLACE ".* a=([0-9]+) b=([0-9]+)$" "\\2" scene "${line}")
    list(APPEND scenes ${scene})
  endforeach()
  set(${name}_scenes "${scenes}" PARENT_SCOPE)
  set(${name}_starts "${starts}" PARENT_SCOPE)
  set(${name}_ends "${ends}" PARENT_SCOPE)
endfunction()

function(require_scene name scenes wanted what)
  foreach(s IN LISTS wanted)
    if(${s} IN_LIST scenes)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${name}: no cut-scene among ${wanted} (${what}); scenes: ${scenes}")
endfunction()

# ---- A whole game with presentation on ----
set(ENV{VARDLE_TEST_PRESENTATION} 1)
set(ENV{VARDLE_TEST_GAMES} 1)
if(NOT SEED)
  set(SEED 59)
endif()
set(ENV{VARDLE_TEST_FIRST_GAME} ${SEED})
run_game(whole --dump-frames ${WORK}/whole --dump-every 600)
unset(ENV{VARDLE_TEST_GAMES})
unset(ENV{VARDLE_TEST_FIRST_GAME})
string(FIND "${whole_out}" "season fault" fault)
if(NOT fault EQUAL -1)
  message(FATAL_ERROR "the game failed its checks\n${whole_out}")
endif()
# Every start has its end, in order: start k and end k name the same
# script and scene, and the end comes before the next start.
list(LENGTH whole_starts starts)
list(LENGTH whole_ends ends)
if(NOT starts EQUAL ends OR starts LESS 50)
  message(FATAL_ERROR "${starts} cut-scenes started, ${ends} ended")
endif()
math(EXPR last "${starts} - 1")
foreach(k RANGE ${last})
  list(GET whole_starts ${k} s)
  list(GET whole_ends ${k} e)
  string(REGEX REPLACE "^event step=([0-9]+) .* a=([0-9]+) b=([0-9]+)$" "\\1;\\2;\\3" s "${s}")
  string(REGEX REPLACE "^event step=([0-9]+) .* a=([0-9]+) b=([0-9]+)$" "\\1;\\2;\\3" e "${e}")
  list(GET s 0 s_step)
  list(GET e 0 e_step)
  list(SUBLIST s 1 2 s_what)
  list(SUBLIST e 1 2 e_what)
  if(NOT s_what STREQUAL e_what OR e_step LESS s_step)
    message(FATAL_ERROR "cut-scene ${k}: started (${s}) and ended (${e}) apart")
  endif()
endforeach()
require_scene(whole "${whole_scenes}" "1" "the opening")
require_scene(whole "${whole_scenes}" "3;48" "a batter's introduction")
require_scene(whole "${whole_scenes}" "6;67" "the start of an inning")
require_scene(whole "${whole_scenes}" "9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;61" "the end of a half-inning")
require_scene(whole "${whole_scenes}" "36;37;38;39;40;41;42;43;44;45;46;47;70;71;72;73;74;75;76" "an out")
require_scene(whole "${whole_scenes}" "54;55;56" "a runner safe")
require_scene(whole "${whole_scenes}" "58" "a walk")
require_scene(whole "${whole_scenes}" "62" "the on-deck batter")
foreach(expect "APPDIR_MODE_SWIPE -> APPDIR_MODE_TRAXA" "APPDIR_MODE_CUTSCENE2 -> APPDIR_MODE_GAMETOSHELL"
               "test hook: game over")
  string(FIND "${whole_out}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${expect}' in the trace")
  endif()
endforeach()

# The pictures of the cut-scenes.
string(REGEX MATCHALL "frame [0-9]+ written: [^\n]*app mode 9, camera mode 25 eye [-0-9. ]+, cut-scene [0-9]+"
       pictures "${whole_out}")
list(LENGTH pictures count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} pictures written in cut-scenes")
endif()
set(eyes "")
set(opening "")
set(inning_end "")
set(inning_scenes 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 61)
foreach(line IN LISTS pictures)
  string(REGEX REPLACE "^frame ([0-9]+) written: .* eye ([-0-9.]+ [-0-9.]+ [-0-9.]+), cut-scene ([0-9]+)$"
         "\\1;\\2;\\3" fields "${line}")
  list(GET fields 0 frame)
  list(GET fields 1 eye)
  list(GET fields 2 scene)
  if(NOT eye IN_LIST eyes)
    list(APPEND eyes "${eye}")
  endif()
  if(scene EQUAL 1 AND opening STREQUAL "")
    set(opening ${frame})
  endif()
  if(scene IN_LIST inning_scenes AND inning_end STREQUAL "")
    set(inning_end ${frame})
  endif()
endforeach()
list(LENGTH eyes eye_count)
if(eye_count GREATER 10)
  message(FATAL_ERROR "the cut-scenes looked from ${eye_count} places, not the ten camera spots: ${eyes}")
endif()
if(opening STREQUAL "" OR inning_end STREQUAL "")
  message(FATAL_ERROR "no picture of the opening ('${opening}') or of an end of a half-inning ('${inning_end}')")
endif()
function(picture frame var)
  string(LENGTH "${frame}" digits)
  math(EXPR pad "6 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  file(SHA256 ${WORK}/whole/frame-${zeros}${frame}.png hash)
  set(${var} ${hash} PARENT_SCOPE)
endfunction()
picture(${opening} opening_hash)
picture(${inning_end} inning_hash)
# One golden for every compiler: GCC and clang builds draw the same bytes.
set(opening_golden 9ca91d707d4515f5dca5954057d6e249e45622241e81c4eb68d5f3cae33b9010)
set(inning_golden fb9f95b45bc0f0efe90621524e65a2a940d579a1ef3828fd1b8bbc0f85dac77f)
if(NOT opening_hash STREQUAL opening_golden OR NOT inning_hash STREQUAL inning_golden)
  message(FATAL_ERROR "cut-scene pictures differ from their goldens: opening frame ${opening} ${opening_hash} "
                      "(golden ${opening_golden}), end of a half-inning frame ${inning_end} ${inning_hash} "
                      "(golden ${inning_golden})")
endif()

# ---- The same game twice ----
set(ENV{VARDLE_TEST_GAME_STEPS} 30000)
set(ENV{VARDLE_TEST_GAME_DIGEST} 600)
run_game(first --dump-frames ${WORK}/first --dump-every 300)
run_game(second --dump-frames ${WORK}/second --dump-every 300)
file(READ ${WORK}/first.log first_log)
file(READ ${WORK}/second.log second_log)
string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" first_digests "${first_out}")
string(REGEX MATCHALL "game digest step [0-9]+: [0-9a-f]+" second_digests "${second_out}")
if(NOT first_log STREQUAL second_log OR NOT first_digests STREQUAL second_digests OR first_digests STREQUAL "")
  message(FATAL_ERROR "the same game twice: the logs or the digests differ")
endif()
file(GLOB written RELATIVE ${WORK}/first ${WORK}/first/*.png)
foreach(name IN LISTS written)
  file(SHA256 ${WORK}/first/${name} a)
  file(SHA256 ${WORK}/second/${name} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the same game twice: picture ${name} differs")
  endif()
endforeach()
unset(ENV{VARDLE_TEST_PRESENTATION})

# ---- Quick Play ----
set(ENV{VARDLE_TEST_GAME_STEPS} 60000)
run_game(quick)
set(allowed 1 4 48 49 50 51 65)
foreach(scene IN LISTS quick_scenes)
  if(NOT scene IN_LIST allowed)
    message(FATAL_ERROR "Quick Play played cut-scene ${scene}; scenes: ${quick_scenes}")
  endif()
endforeach()
require_scene(quick "${quick_scenes}" "1" "the opening")
list(LENGTH written pictures_twice)
message(STATUS "${starts} cut-scenes in the whole game (${count} pictures from ${eye_count} places); "
               "${pictures_twice} pictures the same twice; Quick Play scenes: ${quick_scenes}")
