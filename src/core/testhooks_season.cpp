// The headless season of the test hook VARDLE_TEST_SEASON: a new season
// made as its set-up and main menu make it, the day loop run once a frame
// by the simulation screen's frame step, its boxes answered as a press
// would, and the season's books printed and checked at its end.
#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "core/appdir.h"
#include "core/testhooks_local.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "platform/testhooks.h"
#include "save/stickyram.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"
#include "season/simulation_screen_standin.h"

namespace {

enum class Stage { kOff, kWaiting, kRunning, kDone };

struct SeasonRun {
  Stage stage = Stage::kOff;
  int games = 0, users = 1;
  unsigned seed = 0;
  i32 frames = 0;
  i32 frameLimit = 0;
  i32 played = 0;        // entries played so far
  i32 seasonEnds = 0;
  i32 stops = 0;         // the loop stopped for a user team's game
  i32 resumes = 0;       // the simulation begun again after a trade's box stopped it
  u32 overBefore = 0;
  u8 stopBefore = 0;
  const char* broken = nullptr;  // the first rule the run broke
  int failed = 0;
};
SeasonRun sRun;
constexpr i32 kMostResumes = 50;

i32 I16(const u8* t, u32 at) { return static_cast<i16>(ReadLE16(t + at)); }

i32 PlayedEntries(const u8* record) {
  i32 n = 0;
  for (i32 k = 0, count = Season_EntryCount(record); k < count; ++k)
    if (ScheduleEntry_IsPlayed(Season_ScheduleEntry(record, k))) ++n;
  return n;
}

void Break(const char* why) {
  if (!sRun.broken) sRun.broken = why;
}

// 64-bit FNV-1a over the bytes.
u64 Hash(u64 h, const u8* bytes, u32 size) {
  for (u32 k = 0; k < size; ++k) {
    h ^= bytes[k];
    h *= 1099511628211ull;
  }
  return h;
}

void FixUserRosters() {
  for (i32 team = 0; team < 30; ++team)
    if (Season_GetUserSlotOfTeam(team) >= 0) Roster_CheckAndFix(team, 1);
}

// The season as the set-up menu's rows and the season main menu's first
// visit leave it, and the loop as the schedule screen's answer "simulate
// to date" to the last regular-season day and the simulation start box
// leave it.
void StartSeason() {
  SeasonSettings settings;
  SeasonSettings_FromMenuOptions(&settings);
  for (u8 k = 0; k < 6; ++k)
    if (SEASON_GAMES_BY_LENGTH[k] == sRun.games) settings.seasonLength = k;
  settings.numberOfPlayers = static_cast<u8>(sRun.users);
  Rand_Seed(&gRandSecond, sRun.seed);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
  Season_SetMenuListWord(0);
  u8* record = StickyRam_GetGameModeRam();
  Season_New(record, &settings);
  StatsDB_ResetSeasonStats();
  Season_SetNewSeasonFlag(0);
  Season_SetSideTeam(0, 0);
  gSeasonDay.stopAtUserGames = 1;
  gSeasonDay.scheduleRefresh = 0;
  WriteLE32(record + SEASON_SELECTED_GAME, 0);
  WriteLE32(record + SEASON_SIMULATED_GAME, 0);
  std::memcpy(gSeasonDay.targetDate, record + SEASON_LAST_REGULAR_DAY, sizeof gSeasonDay.targetDate);
  gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
  // The simulation start box's opening without its menu change: the
  // sample disc's movie has no season menus, and a menu it lacks sends it
  // back to its start.
  FixUserRosters();
  Season_SetSimContinue(1);
  sRun.frameLimit = 4 * Season_EntryCount(record) + 36000;
  Sys_Trace("season: %d games a club, seed %u, %d user clubs, %d entries", sRun.games, sRun.seed, sRun.users,
            static_cast<int>(Season_EntryCount(record)));
}

// A shown box answered as a person pressing would: "Yes" to simulating the
// user teams' games, "Stop" after a simulated stretch, "Accept" to a
// computer club's trade offer (the trade screen is not on the disc), "Yes"
// to having the AI fix a user club's roster, lineup or rotation, the first
// line on any other question; a progress box is left to run, its text
// asked for as the box's drawing asks it (a headless frame draws nothing).
void AnswerBox() {
  if (!DMV_IsDialogShown()) return;
  DialogBox* box = Dialog_GetBox();
  if (box->style != SYM_dialog_choice) {
    Dialog_LayoutPass();
    return;
  }
  if (box->pendingKey != 0 || box->state != DIALOG_SHOWN) return;
  i32 answer = 0;
  if (box->dialog == SYM_Franchise_SimulateUserGame_Dialog) answer = 1;
  else if (box->dialog == SYM_Season_DoneSim_Play_Menu) answer = 1;
  else if (box->dialog == SYM_TradeOffered_Dialog) answer = 1;
  else if (box->callback == RosterPrompt_FixOrPause || box->callback == Prompt_FixLineupDuringSim ||
           box->callback == Prompt_FixRotationDuringSim)
    answer = 1;
  box->selected = answer;
  box->pendingKey = SYM_actionButton;
}

void Finish() {
  const u8* record = Season_GetRecord();
  // Each club's scheduled games (a schedule may give a pair of clubs one
  // more than the season's length).
  i32 scheduled[30] = {};
  for (i32 k = 0; record && k < Season_EntryCount(record); ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    for (const u32 at : {SCHEDULE_VISITOR_TEAM, SCHEDULE_HOME_TEAM})
      if (e[at] < 30) ++scheduled[e[at]];
  }
  i32 wins = 0, losses = 0, scored = 0, allowed = 0;
  for (i32 t = 0; t < 30; ++t) {
    const u8* team = TeamDB_GetTeam(t);
    const i32 w = I16(team, TR_WINS), l = I16(team, TR_LOSSES);
    const i32 rs = I16(team, TR_RUNS), ra = I16(team, TR_RUNS_ALLOWED);
    wins += w;
    losses += l;
    scored += rs;
    allowed += ra;
    Sys_Trace("season team=%d w=%d l=%d rs=%d ra=%d mark=%c", static_cast<int>(t), static_cast<int>(w),
              static_cast<int>(l), static_cast<int>(rs), static_cast<int>(ra),
              team[TR_STANDINGS_MARK] ? team[TR_STANDINGS_MARK] : '-');
    if (w + l != scheduled[t]) Break("a club's wins and losses are not its scheduled games");
  }
  if (wins != losses) Break("the wins are not the losses");
  if (scored != allowed) Break("the runs scored are not the runs allowed");
  if (sRun.seasonEnds != 1) Break("the regular season did not end once");
  if (record && PlayedEntries(record) != Season_EntryCount(record)) Break("a game was left unplayed");
  if (sRun.stops != (sRun.users > 1 ? 1 : 0)) Break("the loop did not stop once for the second user club");
  char seeds[96] = "season seeds";
  bool seen[30] = {};
  for (i32 k = 0; record && k < 8; ++k) {
    const i32 team = static_cast<i32>(ReadLE32(record + SEASON_PLAYOFFS + PLAYOFFS_SEEDS + 12 * k));
    char one[8];
    std::snprintf(one, sizeof one, " %d", static_cast<int>(team));
    std::strncat(seeds, one, sizeof seeds - std::strlen(seeds) - 1);
    if (team < 0 || team > 29 || seen[team]) Break("the eight seeds are not eight clubs");
    else seen[team] = true;
  }
  Sys_Trace("%s", seeds);
  u64 h = 14695981039346656037ull;
  if (record) h = Hash(h, record, SEASON_RECORD_SIZE);
  h = Hash(h, StatsDB_GetBlock(), StatsDB_GetBlockSize());
  if (TeamDB_GetCount()) h = Hash(h, TeamDB_GetTeam(0), TeamDB_GetCount() * TEAM_RECORD_SIZE);
  if (Season_GetNewsBuffer()) h = Hash(h, Season_GetNewsBuffer(), NEWS_BUFFER_SIZE);
  Sys_Trace("season digest %016llx", static_cast<unsigned long long>(h));
  if (sRun.broken) {
    Sys_Trace("season check: %s", sRun.broken);
    sRun.failed = 1;
  } else {
    Sys_Trace("season check: ok");
  }
  sRun.stage = Stage::kDone;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
}

}  // namespace

void TestHooks_SeasonAfterFrame(bool frontEndReady) {
  if (sRun.stage == Stage::kOff) {
    if (!Host_TestSeason(&sRun.games, &sRun.seed, &sRun.users)) {
      sRun.stage = Stage::kDone;
      return;
    }
    sRun.stage = Stage::kWaiting;
  }
  if (sRun.stage == Stage::kDone) return;
  if (sRun.stage == Stage::kWaiting) {
    if (!frontEndReady) return;
    StartSeason();
    sRun.stage = Stage::kRunning;
    return;
  }
  u8* record = Season_GetRecord();
  if (!record) {
    Break("the season was let go");
    Finish();
    return;
  }
  // The season's screens stand in for the title the front end shows: its
  // idle countdown holds and the game mode stays the season's.
  Shell_RestartIdleCountdown();
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
  AnswerBox();
  Season_SimulationFrameStep();
  const i32 played = PlayedEntries(record);
  if (played > sRun.played + 1) Break("a frame played more than one game");
  sRun.played = played;
  if (!sRun.overBefore && gSeasonDay.seasonOverPending) ++sRun.seasonEnds;
  sRun.overBefore = gSeasonDay.seasonOverPending;
  if (!sRun.stopBefore && gSeasonDay.stopReason == DAYLOOP_STOP_USER_GAME) {
    ++sRun.stops;
    if (!Season_HasTeamNotPlayed(gSeasonDay.stopTeam)) Break("the loop stopped at a user club's later game");
  }
  sRun.stopBefore = gSeasonDay.stopReason;
  ++sRun.frames;
  const bool idle = gSeasonDay.loopState == DAYLOOP_IDLE && !gSeasonDay.simContinue && DMV_IsNoDialogOpen();
  if (idle && played < Season_EntryCount(record) && gSeasonDay.stopReason != DAYLOOP_STOP_USER_GAME &&
      sRun.resumes < kMostResumes) {
    // A computer club's trade answered on its box leaves the loop stopped
    // for the trade screen; the person goes back to the schedule and
    // simulates to the same date again, through the start box that fixes
    // the user clubs' rosters first (an accepted trade can leave one over
    // its limit).
    ++sRun.resumes;
    FixUserRosters();
    gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
    Season_SetSimContinue(1);
    Sys_Trace("season: simulating on after a stop at frame %d", static_cast<int>(sRun.frames));
  } else if (idle) {
    Sys_Trace("season: the loop is idle after %d frames (%d of %d games, stop %d)", static_cast<int>(sRun.frames), static_cast<int>(played), static_cast<int>(Season_EntryCount(record)), static_cast<int>(gSeasonDay.stopReason));
    Finish();
  } else if (sRun.frames > sRun.frameLimit) {
    Break("the day loop stalled");
    Finish();
  }
}

int TestHooks_SeasonExitStatus() { return sRun.failed; }
