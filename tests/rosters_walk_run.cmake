# The rosters walk (rosters_walk_input.txt): from the title's main menu to
# Rosters, the player finder on "ill", a pitcher of team 0 moved to team 5
# from the edit-roster list, team 5's list with him and its lineup screen
# opened from his action box. The screen log shows the menus and the box's
# answers; the pictures of the finder's list, team 0's list, the action
# box, the teams to move to, team 5's list and the lineup screen equal
# their goldens; a second run, recorded, and the replay of its recording
# write the same bytes. No draw pool runs out on the way.
#   Goldens are SHA-256 of the PNG files; a change prints the new hashes,
#   to put here after looking at the pictures in WORK/first.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -P rosters_walk_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames frame-001200.png frame-001400.png frame-001480.png frame-001720.png frame-001920.png frame-002280.png)
set(golden
  frame-001200.png=a750594b9b34209639c0f73e9ca563cfd64dfa2a0033d43e451bf90efeafbdb1
  frame-001400.png=118505b3f1817bace39488301f62a0edce623c780f8013c313415cf69f531c5e
  frame-001480.png=49d24f8299fbd3b8b95c6fc494c9c20a3737a1cf769f03759259abb58a97821c
  frame-001720.png=ee6f766768e9e64fa17fbfabe3423ad6c265744c7c5607f7febbd8c31162ce68
  frame-001920.png=6232c6c620f8d3807b65e9b8146b58a81945a060233c09b00fed9b8c586d88f6
  frame-002280.png=ffefb79a7fd901ef23e13f8e95799b24e1ed3487d456cabbdeadd11e409cede6)

set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
function(run name)
  execute_process(COMMAND ${VARDLE} --headless --frames 2300 ${ARGN} --dump-frames ${WORK}/${name} --dump-every 40
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vardle exited with ${status}\n${out}")
  endif()
  # The roster editor's list under a player's action box is the busiest
  # screen of the front end: everything of it is drawn.
  if(out MATCHES "pool \\([0-9]+\\) is full")
    message(FATAL_ERROR "${name}: a draw pool ran out, so something was not drawn\n${out}")
  endif()
  foreach(expect "set=ATTRACT first Rosters_Main_Menu(409)" "keyboard open Search For" "keyboard done \"ill\""
                 "set=ATTRACT first PlayerFinder_Menu(435)" "set=ATTRACT first Rosters_EditRoster_Menu(421)"
                 "dialog answer Rosters_EditHealthyRosterAction_Dialog 4"
                 "set=ATTRACT first Rosters_ReleaseTeam_Menu(422)"
                 "dialog answer Rosters_EditHealthyRosterAction_Dialog 6" "set=ATTRACT first Trny_Sub1_Menu(688)")
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the screen log lacks \"${expect}\"\n${out}")
    endif()
  endforeach()
endfunction()
run(first --input ${INPUT})
run(second --input ${INPUT} --record ${WORK}/second.input)
run(replay --input ${WORK}/second.input)
set(failures "")
foreach(frame IN LISTS frames)
  file(SHA256 ${WORK}/first/${frame} hash)
  foreach(other second replay)
    file(SHA256 ${WORK}/${other}/${frame} again)
    if(NOT again STREQUAL hash)
      message(FATAL_ERROR "${frame}: the ${other} run wrote other bytes")
    endif()
  endforeach()
  if(NOT "${frame}=${hash}" IN_LIST golden)
    list(APPEND failures "${frame}=${hash}")
  endif()
endforeach()
if(failures)
  string(JOIN "\n  " failures ${failures})
  message(FATAL_ERROR "rosters walk pictures differ from their goldens (see ${WORK}/first):\n  ${failures}")
endif()
