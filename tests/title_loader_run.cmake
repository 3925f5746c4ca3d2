# The title's start-up loads, headless on the sample disc: the loader's
# numbered steps come in their order, each on a call of its own after the
# one before (a step that waits may take several); the persistent image is
# carved block after block from its start, the season and playoff records
# sized for the game-mode block, the pregame record naming the
# game-mode block by its offset and size (bytes 84 and 88), the in-game save
# buffer last; the coach table's 210 coaches loaded; then the shell's
# resources, the attract set and the quick simulation's four tables. Before
# them the loading movie asks for the title 180 frames after its loading
# menu's screen starts: the screen starts on frame 1, the title is asked
# for on frame 181.
#   cmake -DVARDLE=path -P title_loader_run.cmake
set(ENV{VARDLE_TEST_SCREEN_LOG} 1)
execute_process(COMMAND ${VARDLE} --headless --frames 600
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardle exited with ${status}\n${out}")
endif()

# The league's load reads the sample disc's coach table whole.
if(NOT out MATCHES "coachdb: 210 coaches")
  message(FATAL_ERROR "the start-up did not load the 210 coaches of COACHDB.stats\n${out}")
endif()

# The steps and the calls they ran on.
string(REGEX MATCHALL "title loader: step [0-9] on call [0-9]+" steps "${out}")
set(order "")
set(last 0)
foreach(s IN LISTS steps)
  string(REGEX REPLACE "title loader: step ([0-9]) on call ([0-9]+)" "\\1;\\2" pair "${s}")
  list(GET pair 0 step)
  list(GET pair 1 call)
  list(APPEND order ${step})
  if(NOT call GREATER last)
    message(FATAL_ERROR "step ${step} ran on call ${call}, not after the step before (call ${last})\n${out}")
  endif()
  set(last ${call})
endforeach()
if(NOT order STREQUAL "2;3;4;5;6;7")
  message(FATAL_ERROR "loader steps in the order ${order}, expected 2;3;4;5;6;7\n${out}")
endif()

# The carves, back to back from the image's start (after its 4-byte
# checksum), in the loader's order.
string(REGEX MATCHALL "title loader: carved \"[^\"]+\" at [0-9]+, [0-9]+ bytes" carves "${out}")
set(tags "")
set(next 4)
foreach(c IN LISTS carves)
  string(REGEX REPLACE "title loader: carved \"([^\"]+)\" at ([0-9]+), ([0-9]+) bytes" "\\1;\\2;\\3" fields "${c}")
  list(GET fields 0 tag)
  list(GET fields 1 offset)
  list(GET fields 2 size)
  list(APPEND tags "${tag}")
  if(NOT offset EQUAL next)
    message(FATAL_ERROR "\"${tag}\" carved at ${offset}, expected ${next}\n${out}")
  endif()
  math(EXPR next "${offset} + ${size}")
endforeach()
string(JOIN "," tags ${tags})
set(want "Pregame Settings Ram,News Save Buffer,Game Mode Ram,statsload,StatsDB,UserRec,ZORV Ticker Buffer,Ingame Save Buffer")
if(NOT tags STREQUAL want)
  message(FATAL_ERROR "carved ${tags}\nexpected ${want}\n${out}")
endif()

# The fixed figures, and the hand-over in order around them.
set(expected
  "screen step=1 set=LOADING start Loading_Menu("
  "loading movie: frame 181, Loading_Floop on frame "
  "mode APPDIR_MODE_LOADINGMOVIE -> APPDIR_MODE_TITLE"
  "title loader: step 4 on call "
  "title loader: carved \"Pregame Settings Ram\" at 4, 500 bytes"
  "title loader: carved \"News Save Buffer\" at 504, 40972 bytes"
  "title loader: carved \"Game Mode Ram\" at 41476, 52116 bytes"
  "title loader: season record 43884 bytes, playoff record 12112 bytes"
  "title loader: pregame bytes 84 and 88: 41476, 52116"
  "title loader: carved \"ZORV Ticker Buffer\" at "
  "title loader: step 6 on call "
  "anim: body 1631 ("
  "title loader: carved \"Ingame Save Buffer\" at "
  ", 24564 bytes"
  "title loader: step 7 on call "
  "title: league loaded"
  "title: attract set loaded"
  "sim: RATINGCHART2.stats 7688 bytes"
  "sim: BattersHits.stats 768 bytes"
  "sim: DefensiveAdj.stats 3648 bytes"
  "sim: FieldAcc.stats 3648 bytes"
  "mode APPDIR_MODE_TITLE -> APPDIR_MODE_SHELLDMV_ATTRACT")
set(rest "${out}")
foreach(line IN LISTS expected)
  string(FIND "${rest}" "${line}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "expected (in order): ${line}\n--- output ---\n${out}")
  endif()
  string(LENGTH "${line}" len)
  math(EXPR pos "${pos} + ${len}")
  string(SUBSTRING "${rest}" ${pos} -1 rest)
endforeach()
