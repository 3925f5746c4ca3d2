# A person plays an exhibition from the title (exhibition_input.txt), in
# the whole program on the sample disc:
#   a  headless, a picture every 60 frames, the WAV and the game log (the
#      menu trace, the committed set-up, the game's events);
#   b  the same again: the same pictures, WAV and log (determinism);
#   c  headless, a picture every frame up to EVERY_FRAME_TO (into the
#      game, past its first overlay): at the frames both drew, the same
#      pictures as a (drawing changes nothing);
#   w  with -DXVFB_RUN=path: in a real SDL2 window under Xvfb
#      (VARDLE_TEST_UNPACED=1, --scale 1, SDL's dummy audio driver; the
#      first -DWINDOW_FRAMES of the script): the same WAV, log and
#      pictures as a as far as they go, and the window opened and closed
#      in order.
# Run a's checks:
#   - the menu trace ("menu NAME step=S") runs through the expected menus
#     in order (others may stand between them) and ends on the last one;
#   - the committed set-up has the chosen away team and uniform, one
#     inning, controller 0 on the away side and none on the home side;
#   - the game's log has the swapped batters in their new order and the
#     chosen starter on the mound (the pitcher's event lines), the pinch
#     hitter's substitution, and the box score's "PH" line of the pinch
#     hitter, taken out for a defensive change before he took the field;
#   - the team select's lines in the game log give each club shown the
#     sample league's team hitting and pitching ratings;
#   - the WAV: the menu effect of each listed press sounds in the block
#     after it (above -26 dBFS: rating a club gives the sound system an
#     update of its own, so the team change's effect is serviced a step
#     early) over the quiet a few blocks before it
#     (below -40 dBFS); the crowd is heard in every block of play (above
#     -40 dBFS) and the commentary speaks;
#   - the pictures whose content is stable equal their goldens
#     (exhibition_golden.txt). -DREWRITE=ON rewrites that file from run a
#     and prints the pictures' paths: look at them before committing.
# -DHEADLESS_ONLY=ON runs a and its checks alone.
#   cmake -DVARDLE=path -DAUDIOBUILD=path -DINPUT=script -DGOLDEN=file -DWORK=dir
#         -DFRAMES=N -DEVERY_FRAME_TO=N [-DXVFB_RUN=path | -DHEADLESS_ONLY=ON] [-DREWRITE=ON]
#         -P exhibition_run.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
cmake_policy(SET CMP0007 NEW)  # list() keeps empty elements
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
unset(ENV{VARDLE_TEST_SCREEN_LOG})

# The menus the trace must pass, in order.
set(expected_menus
  Title_Scrn MainSel_Menu GameModes_Menu TeamSelect1_Menu Exhibition_Rules_Menu TeamSelect1_Menu PreGameSub_Menu
  Loading_Exhibition_Menu HUD_Menu Pause2_Menu Substitutions2_Menu OffensiveSub1_Menu Bench_Menu HUD_Menu
  Pause2_Replay_Menu Substitutions2_Menu DefensiveSub_Menu Bench_Menu
  ChooseSide_Menu HUD_Menu BoxScore2_Menu MainSel_Menu)
# The menu the run ends on.
set(expected_last MainSel_Menu)
# The set-up the team select commits: away team 5 (stepped once from the
# record's 4) in uniform 3 (stepped once from 1, skipping the variant the
# club lacks), one inning, pad 0 the away side's (block 0 is the away side
# with home=1), the home side the computer's (pad 5: none).
set(expected_setup "setup commit mode=0 innings=1 home=1 team0=5 uniform0=3 control0=0 pad0=0 team1=[0-9]+ uniform1=[0-9]+ control1=1 pad1=5")
# The presses whose menu effect the screens' sound masks let through.
set(sounding_presses 560 620 630 650 700 710 730 800 820 840 860 900 960 972 984 996 1008 1020 1032 1044 1056 1100 1170)

function(run name)
  set(ENV{VARDLE_TEST_GAME_LOG} ${WORK}/${name}.log)
  execute_process(COMMAND ${ARGN} --input ${INPUT} --frames ${FRAMES_${name}}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{VARDLE_TEST_GAME_LOG})
  file(WRITE ${WORK}/${name}.out "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${name}: vardle exited with ${status} (${WORK}/${name}.out)\n${out}")
  endif()
  if(out MATCHES "pool \\([0-9]+\\) is full")
    message(FATAL_ERROR "run ${name}: a draw pool ran out, so something was not drawn (${WORK}/${name}.out)")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# name=hash lines of a run's pictures, every `every`-th frame of them.
function(pictures name every result)
  file(GLOB list ${WORK}/${name}/frame-*.png)
  set(lines "")
  foreach(p IN LISTS list)
    get_filename_component(n ${p} NAME)
    string(REGEX REPLACE "frame-0*([0-9]+)\\.png" "\\1" frame "${n}")
    math(EXPR rest "${frame} % ${every}")
    if(rest EQUAL 0)
      file(SHA256 ${p} h)
      string(APPEND lines "${n}=${h}\n")
    endif()
  endforeach()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

set(FRAMES_a ${FRAMES})
set(FRAMES_b ${FRAMES})
set(FRAMES_c ${EVERY_FRAME_TO})
set(FRAMES_w ${FRAMES})
set(headless ${VARDLE} --headless)
run(a ${headless} --dump-frames ${WORK}/a --dump-every 60 --dump-audio ${WORK}/a.wav)

# ---- The menu trace ----
file(STRINGS ${WORK}/a.log trace REGEX "^menu ")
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
    message(FATAL_ERROR "the menu trace does not reach ${want} in order (expected ${expected_menus}); "
                        "re-time the script from ${WORK}/a.log:\n${shown}")
  endif()
endforeach()
list(GET names -1 last)
if(NOT last STREQUAL expected_last)
  message(FATAL_ERROR "the menu trace ends on ${last}, not ${expected_last} (${WORK}/a.log)")
endif()

# ---- The committed set-up and the game ----
file(STRINGS ${WORK}/a.log setup REGEX "^setup commit ")
if(NOT setup MATCHES "^${expected_setup}$")
  message(FATAL_ERROR "the committed set-up is\n  ${setup}\nnot\n  ${expected_setup}")
endif()
file(STRINGS ${WORK}/a.log started REGEX "^setup start ")
string(REPLACE "setup commit " "setup start " committed "${setup}")
if(NOT started STREQUAL committed)
  message(FATAL_ERROR "the game started with\n  ${started}\nnot the committed\n  ${committed}")
endif()
file(READ ${WORK}/a.log log)
# The box score of the game: the visitors' first two batters swapped on the
# lineup card (SS id 217 leads off, 1B id 214 bats second; the card's order
# was 214, 217), the pinch hitter (id 222) in the leadoff place with his
# plate appearance (a strikeout) and the man he batted for without one,
# then the bench player who replaced him at shortstop (id 223, due to bat
# in his place, without a turn in the one inning), the home side's first
# pitcher the starter of rotation slot 2 chosen on the card (id 1003), the
# game decided in its one inning, and the teams rested after the game (both
# rotation bytes advanced; the home team is special team 33, whose row
# follows the clubs').
foreach(pattern
    "\nbat side=0 order=0 pos=6 id=217 pa=0 "
    "\nbat side=0 order=1 pos=3 id=214 pa=1 "
    "\nbat side=0 order=0 pos=[0-9]+ id=222 pa=1 ab=1 [^\n]* so=1 "
    "\nbat side=0 order=0 pos=6 id=223 pa=0 "
    "\ninnings: 1\n"
    "\nrest team=5 rotation=1->2\nrest team=33 rotation=1->2\n"
    # the pinch hitter put in: the visitors' lineup set as the pause closes
    "code=5 name=EVT_LINEUP_SET a=0 b=[0-9]+\nevent step=[0-9]+ code=13 name=EVT_PAUSE_CLOSED"
    )
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "the game log has no line matching ${pattern} (${WORK}/a.log)")
  endif()
endforeach()
string(REGEX MATCH "\npitch side=1 id=[0-9]+ " first_pitcher "${log}")
if(NOT first_pitcher STREQUAL "\npitch side=1 id=1003 ")
  message(FATAL_ERROR "the home side's first pitcher is not the chosen starter (id 1003):${first_pitcher} (${WORK}/a.log)")
endif()
# The box score's visitors page (the game log's copy of each finished
# page): the leadoff place lists the man batted for, without a turn at bat,
# then the pinch hitter with his plate appearance (AB 1, SO 1), tagged "PH"
# as the box score's rule has it while he has taken no field position: he
# was taken out before his side took the field. Then the man who came in
# at shortstop for him, at his position, without a turn at bat.
foreach(pattern
    "\nboxscore page=1 F\\. Brackwell \\(SS\\)\\|0\\|0\\|0\\|0\\|0\\|0\\|0\\|0\\|0\\|[.0-9]+\nboxscore page=1 U\\. Hazelmere \\(PH\\)\\|1\\|0\\|0\\|0\\|0\\|0\\|0\\|0\\|1\\|[.0-9]+\nboxscore page=1 C\\. Underhill \\(SS\\)\\|0\\|")
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "the box score in the game log has no line matching ${pattern} (${WORK}/a.log)")
  endif()
endforeach()
# The game ended well before the run's frame count: the box score shows
# at least 300 frames before the end.
string(REGEX MATCH "\nmenu BoxScore2_Menu step=([0-9]+)" shown "${log}")
set(shown "${CMAKE_MATCH_1}")
math(EXPR latest "${FRAMES} - 300")
if(NOT shown OR shown GREATER latest)
  message(FATAL_ERROR "the box score showed at ${shown}, not before ${latest}")
endif()

# ---- The menu effects in the WAV ----
execute_process(COMMAND ${AUDIOBUILD} wavstats ${WORK}/a.wav --block 800 --to-block ${FRAMES}
                RESULT_VARIABLE status OUTPUT_VARIABLE stats ERROR_VARIABLE stats)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wavstats failed:\n${stats}")
endif()
string(REPLACE "\n" ";" stat_lines "${stats}")
foreach(line IN LISTS stat_lines)
  if(line MATCHES "^([0-9]+) [0-9]+ (-?[0-9.]+) ")
    set(rms_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()
foreach(press IN LISTS sounding_presses)
  math(EXPR loud "${press} + 1")
  math(EXPR quiet "${press} - 3")
  if(NOT DEFINED rms_${loud} OR rms_${loud} LESS -26)
    message(FATAL_ERROR "no menu effect after the press at ${press}: block ${loud} at ${rms_${loud}} dBFS")
  endif()
  if(NOT DEFINED rms_${quiet} OR rms_${quiet} GREATER -40)
    message(FATAL_ERROR "no quiet before the press at ${press}: block ${quiet} at ${rms_${quiet}} dBFS")
  endif()
endforeach()

# The crowd during play: every block of play (from a second after the
# overlay first comes up, stopping three blocks before each pause and
# going on ten after it, to the box score) above -40 dBFS (a pause is
# silent); and the commentary spoke.
set(ranges "")
set(from "")
set(playing 0)
foreach(line IN LISTS trace)
  string(REGEX REPLACE "^menu ([^ ]+) step=([0-9]+)$" "\\1;\\2" pair "${line}")
  list(GET pair 0 n)
  list(GET pair 1 at)
  if(n MATCHES "^HUD_Menu" AND NOT playing)
    if(from STREQUAL "")
      math(EXPR from "${at} + 60")
    else()
      math(EXPR from "${at} + 10")
    endif()
    set(playing 1)
  elseif(playing AND (n MATCHES "^Pause" OR n STREQUAL "Loading_Menu" OR n STREQUAL "BoxScore2_Menu"))
    math(EXPR to "${at} - 3")
    list(APPEND ranges "${from}:${to}")
    set(playing 0)
  endif()
endforeach()
list(LENGTH ranges count)
if(count LESS 3)
  message(FATAL_ERROR "the trace shows ${count} stretches of play, not three (${ranges})")
endif()
foreach(range IN LISTS ranges)
  string(REPLACE ":" ";" range "${range}")
  list(GET range 0 from)
  list(GET range 1 to)
  foreach(block RANGE ${from} ${to})
    if(NOT DEFINED rms_${block} OR rms_${block} LESS -40)
      message(FATAL_ERROR "the crowd is not heard in block ${block} (${rms_${block}} dBFS; play ${from}-${to})")
    endif()
  endforeach()
endforeach()
string(REGEX MATCHALL "\ncomment-start " spoken "${log}")
list(LENGTH spoken spoken)
if(spoken LESS 3)
  message(FATAL_ERROR "the commentary spoke ${spoken} lines in the game (${WORK}/a.log)")
endif()

# ---- The team select's meters ----
# The game log names each club the page shows with the two numbers its
# hitting and pitching meters head for: the sample league's team ratings
# 20 and 21 (clubs 0-29, as the roster tests print them; 100 from 30 on).
set(club_ratings "77 71" "75 71" "69 75" "95 100" "67 85" "85 100" "69 75" "83 97" "81 100" "81 100"
    "65 93" "51 53" "69 77" "73 77" "79 91" "93 95" "87 75" "57 67" "69 75" "83 100"
    "91 95" "65 47" "81 87" "77 53" "83 100" "95 99" "77 99" "100 100" "89 85" "47 61")
file(STRINGS ${WORK}/a.log shown REGEX "^teamselect side ")
if(NOT shown)
  message(FATAL_ERROR "the team select named no club in the game log (${WORK}/a.log)")
endif()
foreach(line IN LISTS shown)
  if(NOT line MATCHES "^teamselect side [01] team ([0-9]+) hitting (-?[0-9]+) pitching (-?[0-9]+)$")
    message(FATAL_ERROR "unreadable team select line in the game log: ${line}")
  endif()
  set(shown_pair "${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_1 LESS 30)
    list(GET club_ratings ${CMAKE_MATCH_1} wanted_pair)
  else()
    set(wanted_pair "100 100")
  endif()
  if(NOT shown_pair STREQUAL wanted_pair)
    message(FATAL_ERROR "the team select's meters: ${line}, expected hitting and pitching ${wanted_pair}")
  endif()
endforeach()

# ---- The goldens ----
pictures(a 60 a_pictures)
if(REWRITE)
  file(STRINGS ${GOLDEN} old_golden REGEX "^frame-")
  set(text "# The exhibition's stable pictures (exhibition_run.cmake, -DREWRITE=ON rewrites them):\n")
  string(APPEND text "# the title, the team select after its first moves, the lineup card after the swap,\n")
  string(APPEND text "# the computer's list with its starting pitchers, the pause's bench list, the box score's page 0.\n")
  foreach(line IN LISTS old_golden)
    string(REGEX REPLACE "=.*" "" n "${line}")
    file(SHA256 ${WORK}/a/${n} h)
    string(APPEND text "${n}=${h}\n")
    message("${WORK}/a/${n}")
  endforeach()
  file(WRITE ${GOLDEN} "${text}")
  message("rewrote ${GOLDEN}: look at the pictures above")
  return()
endif()
file(STRINGS ${GOLDEN} golden REGEX "^frame-")
foreach(line IN LISTS golden)
  string(REGEX REPLACE "=.*" "" n "${line}")
  string(REGEX REPLACE ".*=" "" want "${line}")
  if(NOT EXISTS ${WORK}/a/${n})
    message(FATAL_ERROR "run a drew no ${n}")
  endif()
  file(SHA256 ${WORK}/a/${n} h)
  if(NOT h STREQUAL want)
    message(FATAL_ERROR "${WORK}/a/${n} differs from its golden (${h}); look at it, then rewrite the goldens "
                        "with -DREWRITE=ON")
  endif()
endforeach()

# The sanitizers' build runs the headless script alone.
if(HEADLESS_ONLY)
  message("the exhibition: run a passed its checks (headless only)")
  return()
endif()

# ---- Determinism: a second run ----
run(b ${headless} --dump-frames ${WORK}/b --dump-every 60 --dump-audio ${WORK}/b.wav)
pictures(b 60 b_pictures)
if(NOT a_pictures STREQUAL b_pictures)
  message(FATAL_ERROR "run b drew other pictures than run a (${WORK}/a, ${WORK}/b)")
endif()
foreach(f wav log)
  file(SHA256 ${WORK}/a.${f} ha)
  file(SHA256 ${WORK}/b.${f} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "run b's ${f} differs from run a's (${WORK}/a.${f}, ${WORK}/b.${f})")
  endif()
endforeach()

# ---- Drawing changes nothing: every frame drawn ----
# Into the game: at least one compared picture shows the game's overlay
# (the first in-game pictures are the ones the 3-D passes could change).
file(STRINGS ${WORK}/a.log overlay REGEX "^menu HUD_Menu step=")
list(GET overlay 0 overlay)
string(REGEX REPLACE ".*step=" "" overlay "${overlay}")
math(EXPR in_game "(${overlay} / 60 + 1) * 60")
if(EVERY_FRAME_TO LESS in_game)
  message(FATAL_ERROR "run c stops at ${EVERY_FRAME_TO}, before the game's first picture with its overlay (${in_game})")
endif()
run(c ${headless} --dump-frames ${WORK}/c --dump-every 1)
pictures(c 60 c_pictures)
string(REPLACE "\n" ";" a_lines "${a_pictures}")
string(REPLACE "\n" ";" c_lines "${c_pictures}")
list(LENGTH c_lines c_count)
if(c_count LESS 10)
  message(FATAL_ERROR "run c drew only ${c_count} of the compared pictures")
endif()
foreach(line IN LISTS c_lines)
  if(line AND NOT line IN_LIST a_lines)
    message(FATAL_ERROR "drawing every frame changed a picture: ${line} (${WORK}/c against ${WORK}/a)")
  endif()
endforeach()
file(READ ${WORK}/c.log c_log)
# Run c quits in the game: its last line is the move to the quit mode
# (18), which run a has not made there.
string(REGEX REPLACE "event step=[0-9]+ code=87 name=EVT_APPMODE_CHANGED a=[0-9]+ b=18\n$" "" c_log "${c_log}")
string(LENGTH "${c_log}" c_length)
string(SUBSTRING "${log}" 0 ${c_length} a_head_log)
if(NOT c_log STREQUAL a_head_log)
  message(FATAL_ERROR "drawing every frame changed the game log (${WORK}/c.log against ${WORK}/a.log)")
endif()
# A picture a frame is a lot of disc: the passed run keeps none.
file(REMOVE_RECURSE ${WORK}/c)

# ---- The window ----
# It draws every frame, which makes it the longest run: -DWINDOW_FRAMES=N
# runs the script's first N frames in it (default: all of them), compared
# with the same frames of a: the log and the WAV as far as the window's
# go, and every picture both wrote, the front end's and the game's.
if(XVFB_RUN)
  if(NOT WINDOW_FRAMES)
    set(WINDOW_FRAMES ${FRAMES})
  endif()
  set(FRAMES_w ${WINDOW_FRAMES})
  set(ENV{VARDLE_TEST_UNPACED} 1)
  set(ENV{SDL_AUDIODRIVER} dummy)
  string(TIMESTAMP started "%s")
  run(w ${XVFB_RUN} -a ${VARDLE} --scale 1 --dump-frames ${WORK}/w --dump-every 60 --dump-audio ${WORK}/w.wav)
  string(TIMESTAMP ended "%s")
  unset(ENV{VARDLE_TEST_UNPACED})
  unset(ENV{SDL_AUDIODRIVER})
  string(FIND "${w_out}" "host: window: open, 640 x 480" opened)
  string(FIND "${w_out}" "host: window: closed after" closed)
  if(opened EQUAL -1 OR closed EQUAL -1 OR closed LESS opened)
    message(FATAL_ERROR "the window did not open and close in order (${WORK}/w.out)")
  endif()
  pictures(w 60 w_pictures)
  string(REPLACE "\n" ";" w_lines "${w_pictures}")
  string(REPLACE "\n" ";" a_lines "${a_pictures}")
  set(compared 0)
  foreach(line IN LISTS a_lines)
    string(REGEX REPLACE "frame-0*([0-9]+)\\.png=.*" "\\1" frame "${line}")
    if(line AND NOT frame GREATER WINDOW_FRAMES)
      math(EXPR compared "${compared} + 1")
      if(NOT line IN_LIST w_lines)
        message(FATAL_ERROR "the window drew another picture than the headless run: ${line} (${WORK}/w, ${WORK}/a)")
      endif()
    endif()
  endforeach()
  if(compared LESS 20)
    message(FATAL_ERROR "only ${compared} pictures of the window compared")
  endif()
  file(READ ${WORK}/w.log w_log)
  # The window's run quits in the game: its last line is the move to the
  # quit mode (18), which run a has not made there.
  string(REGEX REPLACE "event step=[0-9]+ code=87 name=EVT_APPMODE_CHANGED a=[0-9]+ b=18\n$" "" w_log "${w_log}")
  string(LENGTH "${w_log}" w_length)
  string(SUBSTRING "${log}" 0 ${w_length} a_head_log)
  if(NOT w_log STREQUAL a_head_log)
    message(FATAL_ERROR "the window's game log differs from the headless run's (${WORK}/w.log, ${WORK}/a.log)")
  endif()
  # The WAV's blocks after its 44-byte header, 3,200 bytes a step.
  math(EXPR sound_bytes "${WINDOW_FRAMES} * 3200")
  file(SIZE ${WORK}/w.wav w_size)
  math(EXPR w_sound "${w_size} - 44")
  if(w_sound LESS sound_bytes)
    message(FATAL_ERROR "the window's WAV holds ${w_sound} bytes of sound, fewer than ${sound_bytes}")
  endif()
  execute_process(COMMAND cmp -i 44 -n ${sound_bytes} ${WORK}/a.wav ${WORK}/w.wav RESULT_VARIABLE differ
                  OUTPUT_VARIABLE cmp_out ERROR_VARIABLE cmp_out)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the window's WAV differs from the headless run's: ${cmp_out}")
  endif()
  math(EXPR seconds "${ended} - ${started}")
  message("the window's run: ${WINDOW_FRAMES} frames in ${seconds} s")
endif()
list(LENGTH trace menus)
set(alike "two headless runs and every frame drawn alike")
if(XVFB_RUN)
  set(alike "${alike}, and the window")
endif()
message("the exhibition: ${menus} menus traced; ${alike}")
