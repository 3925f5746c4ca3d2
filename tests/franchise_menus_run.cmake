# The franchise's menus from the title, headless, with scripted input:
#  KIND=custom (franchise_custom_input.txt): a plain franchise with "Custom"
#   budgets: the rules, the custom budgets page (a club stepped +25), the
#   club pick, the main menu, the General Manager and League menus, and the
#   schedule, whose checks pass on the sample rosters.
#  KIND=career (gm_career_input.txt): a general manager's career: the
#   rules, the name on the two keyboards, the job market's welcome and
#   hint, the owner's offer accepted, the main menu with the goals prompt.
# The game log's menu trace must show the menus in the order the script
# visits them, with the franchise's lines (creation, prompts, goals) in
# their places. The run is made twice: the second must write the same log
# lines and the same pictures.
#   cmake -DVARDLE=path -DINPUT=script -DWORK=dir -DKIND=custom|career -P franchise_menus_run.cmake
if(KIND STREQUAL "custom")
  set(frames 2200)
  set(pictures frame-001150.png frame-001350.png frame-001440.png frame-001540.png frame-002150.png)
  set(expected MainSel_Menu GameModes_Menu Franchise_Setup_Menu Franchise_Rules_Menu
      "franchise create year=2004 team=0 career=0 budgets=2" Franchise_CustomBudgets_Menu Franchise_PickTeam_Menu
      Franchise_Main_Menu Franchise_GenManager_Menu Franchise_Main_Menu Franchise_League_Menu Franchise_Main_Menu
      Franchise_Schedule_Menu)
elseif(KIND STREQUAL "career")
  set(frames 1850)
  set(pictures frame-001150.png frame-001200.png frame-001340.png frame-001420.png frame-001780.png)
  set(expected MainSel_Menu GameModes_Menu GM_Setup_Menu GMCareer_Rules_Menu
      "franchise create year=2004 team=0 career=1 budgets=1" "franchise prompt Prompt_EnterName answer=0"
      TypeWriter_Menu GMCareer_Rules_Menu TypeWriter_Menu GMCareer_Rules_Menu Franchise_FindJob_Menu
      "franchise prompt Prompt_WelcomeJobMarket answer=0" "franchise prompt Prompt_JobMarketHint answer=0"
      "franchise prompt Prompt_OwnerOffer answer=1" "franchise gm job team=0" Franchise_GMMain_Menu
      "franchise goal create" "franchise goal create")
else()
  message(FATAL_ERROR "KIND is custom or career")
endif()

function(walk dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(ENV{VARDLE_TEST_GAME_LOG} ${dir}/game.log)
  execute_process(COMMAND ${VARDLE} --headless --frames ${frames} --input ${INPUT} --dump-frames ${dir}/pictures
                          --dump-every 10
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vardle exited with ${status}\n${out}")
  endif()
endfunction()

walk(${WORK}/first)
walk(${WORK}/second)

set(pattern "^(menu |franchise (create|prompt|gm job|goal create))")
file(STRINGS ${WORK}/first/game.log lines REGEX "${pattern}")
file(STRINGS ${WORK}/second/game.log again REGEX "${pattern}")
if(NOT lines STREQUAL again)
  message(FATAL_ERROR "the second run's log differs (see ${WORK}/first/game.log and ${WORK}/second/game.log)")
endif()
set(walked "")
foreach(line IN LISTS lines)
  if(line MATCHES "^menu ([A-Za-z0-9_]+) ")
    list(APPEND walked ${CMAKE_MATCH_1})
  elseif(line MATCHES "^franchise goal create")
    list(APPEND walked "franchise goal create")
  else()
    list(APPEND walked "${line}")
  endif()
endforeach()
list(FIND walked MainSel_Menu first)
if(first LESS 0)
  message(FATAL_ERROR "the main menu never showed (see ${WORK}/first/game.log)")
endif()
list(SUBLIST walked ${first} -1 walked)
if(NOT walked STREQUAL expected)
  string(REPLACE ";" "\n  " walked "${walked}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the walk:\n  ${walked}\nexpected:\n  ${expected}\n(see ${WORK}/first/game.log)")
endif()

foreach(frame IN LISTS pictures)
  file(SHA256 ${WORK}/first/pictures/${frame} hash)
  file(SHA256 ${WORK}/second/pictures/${frame} hash2)
  if(NOT hash STREQUAL hash2)
    message(FATAL_ERROR "the second run's ${frame} differs")
  endif()
endforeach()
