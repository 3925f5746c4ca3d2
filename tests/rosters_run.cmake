# The rosters script (rosters_input.txt): a pitcher created on the editor's
# pages, added to the league, found, moved to team 5 and brought up, team
# 5's first two batters swapped on its lineup screen, then a one-inning
# exhibition with team 5 in which he starts on the mound.
#   a  the menu part (to the game's start), headless, a picture every 50
#      frames: the screen log's steps in order (the typed names, the
#      commit, the add, the finder, the move, the call-up, a reliever
#      sent down so team 5 keeps 25, the lineup screen and its swap) and the pictures of the appearance page (the
#      figure in its stance with the bat), the finder's list, team 5's
#      pitchers, its batting order after the swap and the game's lineup
#      with him in the bullpen equal their goldens;
#   b  the same again: the same pictures (determinism; skipped with
#      -DONE_RUN=ON);
#   g  the whole script without pictures (skipped with -DMENU_ONLY=ON):
#      the menu trace in order, the committed set-up (team 5 at home, one
#      inning) and the box score with the new pitcher (id 7200, the first
#      id a created player gets) as team 5's pitcher and its shortstop
#      (217) leading off before its first baseman (214), the order the
#      lineup screen swapped (the sample league has them the other way).
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK/a.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir [-DONE_RUN=ON] [-DMENU_ONLY=ON] -P rosters_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(menu_frames 6460)
set(game_frames 29940)
set(golden
  frame-001850.png=9a3decba1f226bbee8728e2fb910436b79120b34312d765905fd44faa2a4b5ea
  frame-003250.png=c16d3ecfd665edb97925acb937bb762814e0f31190415b4c244bdb4a77582cf3
  frame-004150.png=cb1f2336088cceb64bb1119a62c090aeb927de6262998ce23689abc83f7ac7a0
  frame-005150.png=f6382a32e7b90f494f19e7527e914d7510f57f9a50d776acf6b443894069f5ae
  frame-006450.png=a54f7c6fe6639d9c0d65a29ccc087f55ae3782b2ce566edbc9f2337574b11bf9)
set(screen_steps "keyboard done \"Ross\"" "keyboard done \"Quade\"" "editor commit pops 7"
                 "set=ATTRACT first Rosters_PlayerImport_Menu(411)" "dialog answer TradeVerify_Dialog 1"
                 "keyboard done \"quade\"" "set=ATTRACT first PlayerFinder_Menu(435)"
                 "dialog answer Rosters_EditFreeAgentRosterAction_Dialog 4"
                 "set=ATTRACT first Rosters_ReleaseTeam_Menu(422)"
                 "dialog answer Rosters_EditHealthyRosterAction_Dialog 3"
                 "dialog answer Rosters_EditHealthyRosterAction_Dialog 3"
                 "dialog answer Rosters_EditHealthyRosterAction_Dialog 6" "set=ATTRACT first Trny_Sub1_Menu(688)"
                 "dialog answer Subchoice_Menu 0" "set=ATTRACT first PreGameSub_Menu(343)")
set(expected_menus
  Title_Scrn MainSel_Menu Rosters_Main_Menu Rosters_CreatePlayer_Menu Rosters_CPStats_Menu TypeWriter_Menu
  Rosters_CPStats_Menu Rosters_CPAppearance_Menu Rosters_CPPitching1_Menu Rosters_CPPitching2_Menu
  Rosters_CPPitching3_Menu Rosters_CreatePlayer_Menu Rosters_Main_Menu Rosters_PlayerImport_Menu Rosters_Main_Menu
  TypeWriter_Menu PlayerFinder_Menu Rosters_Main_Menu Rosters_EditRoster_Menu Rosters_ReleaseTeam_Menu
  Rosters_EditRoster_Menu Trny_Sub1_Menu Rosters_EditRoster_Menu MainSel_Menu GameModes_Menu TeamSelect1_Menu
  Exhibition_Rules_Menu TeamSelect1_Menu PreGameSub_Menu Loading_Exhibition_Menu HUD_Menu Pause2_Menu ChooseSide_Menu HUD_Menu BoxScore2_Menu)

function(run name frames)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
  execute_process(COMMAND ${VARDLE} --headless --input ${INPUT} --frames ${frames} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{VARDLE_TEST_GAME_LOG})
  unset(ENV{VARDLE_TEST_SCREEN_LOG})
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name}: vardle exited with ${status} (${WORK}/${name}.out)\n${out}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# ---- The menu part ----
run(a ${menu_frames} --dump-frames ${WORK}/a --dump-every 50)
set(rest "${a_out}")
foreach(step IN LISTS screen_steps)
  string(FIND "${rest}" "${step}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the screen log lacks \"${step}\" (in order; ${WORK}/a.out)")
  endif()
  string(LENGTH "${step}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
if(NOT ONE_RUN)
  run(b ${menu_frames} --dump-frames ${WORK}/b --dump-every 50)
endif()
set(failures "")
foreach(line IN LISTS golden)
  string(REGEX REPLACE "=.*" "" frame "${line}")
  file(SHA256 ${WORK}/a/${frame} hash)
  if(NOT ONE_RUN)
    file(SHA256 ${WORK}/b/${frame} again)
    if(NOT again STREQUAL hash)
      message(FATAL_ERROR "${frame}: the second run wrote other bytes (${WORK}/a, ${WORK}/b)")
    endif()
  endif()
  if(NOT "${frame}=${hash}" IN_LIST golden)
    list(APPEND failures "${frame}=${hash}")
  endif()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "rosters pictures differ from their goldens (see ${WORK}/a):\n  ${failures}")
endif()
if(MENU_ONLY)
  message("the rosters script: the menu part passed (menu only)")
  return()
endif()

# ---- The whole script ----
run(g ${game_frames})
file(STRINGS ${WORK}/g.log trace REGEX "^menu ")
set(names "")
foreach(line IN LISTS trace)
  string(REGEX REPLACE "^menu ([^ ]+) step=.*" "\\1" n "${line}")
  list(APPEND names ${n})
endforeach()
set(at 0)
list(LENGTH names count)
foreach(want IN LISTS expected_menus)
  set(found -1)
  while(at LESS count)
    list(GET names ${at} n)
    math(EXPR at "${at} + 1")
    if(n STREQUAL want)
      set(found ${at})
      break()
    endif()
  endwhile()
  if(found EQUAL -1)
    string(REPLACE ";" "\n" shown "${trace}")
    message(FATAL_ERROR "the menu trace does not reach ${want} in order; re-time the script from ${WORK}/g.log:\n${shown}")
  endif()
endforeach()
file(READ ${WORK}/g.log log)
foreach(pattern
    # team 5 at home, one inning, the home side the pad's at the start
    "\nsetup start mode=0 innings=1 home=1 team0=[0-9]+ uniform0=[0-9]+ control0=1 pad0=[0-9]+ team1=5 "
    "\ninnings: 1\n"
    # the new pitcher in the pitcher's batting place and on the mound for team 5
    "\nbat side=1 order=8 pos=1 id=7200 "
    "\npitch side=1 id=7200 ip=[0-9.]+ bf=[1-9]"
    # the two batters the lineup screen swapped
    "\nbat side=1 order=0 pos=6 id=217 " "\nbat side=1 order=1 pos=3 id=214 ")
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "the game log has no line matching ${pattern} (${WORK}/g.log)")
  endif()
endforeach()
string(REGEX MATCH "\npitch side=1 id=[0-9]+ " first_pitcher "${log}")
if(NOT first_pitcher STREQUAL "\npitch side=1 id=7200 ")
  message(FATAL_ERROR "team 5's first pitcher is not the created one (id 7200):${first_pitcher} (${WORK}/g.log)")
endif()
list(LENGTH trace menus)
message("the rosters script: ${menus} menus traced; the created pitcher started for team 5")
