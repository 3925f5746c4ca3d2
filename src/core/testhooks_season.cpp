// The headless season of the test hook VARDLE_TEST_SEASON: a new season
// made as its set-up and main menu make it, the day loop run once a frame
// by the simulation screen's frame step, its boxes answered as a press
// would, and the season's books printed and checked at its end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "base/rand.h"
#include "core/appdir.h"
#include "core/testhooks_local.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/gtdb.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "platform/testhooks.h"
#include "save/stickyram.h"
#include "season/day_loop.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_prompts.h"
#include "season/season_record.h"
#include "season/season_calendar.h"

namespace {

enum class Stage { kOff, kWaiting, kRunning, kPages, kDone };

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
  i32 allStarEntry = -2;  // the All-Star game's entry; -1 none, -2 not looked for
  bool allStarPlayed = false;
  std::vector<std::pair<i32, i16>> votes;  // every player's votes after the All-Star game
  i32 page = 0, pageFrames = 0;  // the page shown after the season and its frames so far
  // The simulated injuries, tallied as each day ends: players newly hurt,
  // their days, and placements on the disabled list.
  u8 day[6] = {};
  std::map<i32, std::pair<i32, bool>> hurt;  // id -> days, listed, at the last day's end
  i32 injuries = 0, injuryDays = 0, listings = 0;
  // Computer clubs whose major roster failed its check at a day's end. Not
  // always 0: a player hurt for under ten days stays on his club's bench
  // (the club only short of the minimum to field a game is fixed at once),
  // and the day's end fixes no roster; the computer clubs' rosters are put
  // right when the schedule is opened from the season's menu.
  i32 illegalClubDays = 0;
};
SeasonRun sRun;
constexpr i32 kMostResumes = 50;

// The pages shown after the season (VARDLE_TEST_SEASON_PAGES=1), each for
// kPageFrames frames: the league's standings, statistics and leaders as
// the main menu's Statistics shows them, then the team summary, the
// individual awards and the award contenders.
struct SeasonPage {
  u16 menu;
  const char* name;
};
constexpr SeasonPage kSeasonPages[] = {
    {SYM_Team_Standings_Menu, "Team_Standings_Menu"},
    {SYM_Team_Stats_Menu, "Team_Stats_Menu"},
    {SYM_Player_Stats_Menu, "Player_Stats_Menu"},
    {SYM_Batting_Leaders_Menu, "Batting_Leaders_Menu"},
    {SYM_Pitching_Leaders_Menu, "Pitching_Leaders_Menu"},
    {SYM_Season_TeamSummary_Menu, "Season_TeamSummary_Menu"},
    {SYM_Season_IndividualAwards_Menu, "Season_IndividualAwards_Menu"},
    {SYM_Season_AwardContenders_Menu, "Season_AwardContenders_Menu"},
};
constexpr i32 kPageFrames = 120;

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

template <class F>
void ForEachPlayer(const StatQuery* query, F f) {
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    f(StatsDB_SlotRecord(s));
}
constexpr StatQuery kEveryPlayer[] = {{QUERY_END, 0}};

i32 FindAllStarEntry(const u8* record) {
  for (i32 k = 0, count = Season_EntryCount(record); k < count; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (e[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_NL || e[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_AL) return k;
  }
  return -1;
}

// News of a kind in the ring, oldest to newest.
i32 CountNews(i32 kind) {
  const u8* ring = Season_GetNewsBuffer();
  if (!ring) return 0;
  const u32 oldest = ReadLE32(ring + NEWS_OLDEST_INDEX), next = ReadLE32(ring + NEWS_WRITE_INDEX);
  i32 n = 0;
  for (u32 k = oldest % NEWS_SLOTS, steps = 0; k != next % NEWS_SLOTS && steps < NEWS_SLOTS;
       k = (k + 1) % NEWS_SLOTS, ++steps)
    if (const NewsEntry* e = News_GetSlot(k); e && ReadLE16(e->kind) == kind) ++n;
  return n;
}

// The All-Star game just played by the computer: the vote was counted
// before it (each league's top vote-getter holds votes), its news written
// once, and the home field of the series goes to its winner's league, in
// the record's byte too. The votes are kept to see that none changes later.
void CheckAllStarGame(const u8* record, const u8* entry) {
  const i32 homeRuns = static_cast<i8>(entry[SCHEDULE_HOME_RUNS]);
  const i32 visitorRuns = static_cast<i8>(entry[SCHEDULE_VISITOR_RUNS]);
  const i32 winner = homeRuns > visitorRuns ? entry[SCHEDULE_HOME_TEAM] : entry[SCHEDULE_VISITOR_TEAM];
  const i32 national = winner == ALLSTAR_TEAM_NL ? 1 : 0;
  if (Season_NLHasHomeField() != national) Break("the home field is not the All-Star winner's league");
  if (record[SEASON_HOME_FIELD_MARK] != 2 + national) Break("the record's home-field byte is not the winner's league");
  const i32 news = CountNews(NEWS_USER_TEAM);
  if (news != 1) Break("the All-Star game's news was not written once");
  i32 top[2] = {};
  for (i32 league = 0; league < 2; ++league) {
    const StatQuery q[] = {{QUERY_LEAGUE, league}, {QUERY_END, 0}};
    ForEachPlayer(q, [&](const PlayerRecord* r) { top[league] = std::max<i32>(top[league], PR_GetI16(r, PR_ALLSTAR_VOTES)); });
    if (top[league] <= 0) Break("a league's top vote-getter holds no votes after the All-Star game");
  }
  sRun.votes.clear();
  ForEachPlayer(kEveryPlayer, [](const PlayerRecord* r) {
    sRun.votes.emplace_back(PR_GetI16(r, PR_PLAYER_ID), static_cast<i16>(PR_GetI16(r, PR_ALLSTAR_VOTES)));
  });
  Sys_Trace("season all-star: day %d, visitors %d home %d, won by %d, news %d, national league home field %d, "
            "top votes %d and %d",
            static_cast<int>(Calendar_DayNumber(entry)), static_cast<int>(visitorRuns), static_cast<int>(homeRuns),
            static_cast<int>(winner), static_cast<int>(news), Season_NLHasHomeField(), static_cast<int>(top[0]),
            static_cast<int>(top[1]));
}

void CheckVotesKept() {
  if (sRun.allStarEntry >= 0 && !sRun.allStarPlayed) Break("the All-Star game was not played");
  for (const auto& [id, votes] : sRun.votes) {
    const PlayerRecord* r = StatsDB_FindPlayerById(id);
    if (r && PR_GetI16(r, PR_ALLSTAR_VOTES) != votes) {
      Break("an All-Star vote changed after the All-Star day");
      return;
    }
  }
}

// Each league's All-Star side as the game would choose it now (after the
// books are hashed): 24 or 25 players, all of the side's league, the top
// vote-getter at catcher and each infield position among them.
void CheckAllStarTeams() {
  for (const i32 code : {ALLSTAR_TEAM_NL, ALLSTAR_TEAM_AL}) {
    const i32 league = code == ALLSTAR_TEAM_NL ? 0 : 1;
    StatsDB_ClearGTDB();
    AllStar_BuildTeam(league, code);
    i32 chosen = 0, strangers = 0;
    ForEachPlayer(kEveryPlayer, [&](PlayerRecord* r) {
      if (!StatsDB_FindGTDBCopy(r)) return;
      ++chosen;
      const i32 team = PR_GetI8(r, PR_TEAM);
      if ((team < 16 ? 0 : 1) != league || team < 0) ++strangers;
    });
    for (i32 position = 2; position <= 6; ++position) {
      const StatQuery q[] = {{QUERY_LEAGUE, league}, {StatField_Id(StatField::POSITION), position},
                             {StatField_Id(StatField::ROSTER_STATUS), 0}, {StatField_Id(StatField::INJURY_DAYS), 0},
                             {QUERY_END, 0}};
      PlayerRecord* best = nullptr;
      ForEachPlayer(q, [&](PlayerRecord* r) {
        if (!best || PR_GetI16(r, PR_ALLSTAR_VOTES) > PR_GetI16(best, PR_ALLSTAR_VOTES)) best = r;
      });
      if (best && !StatsDB_FindGTDBCopy(best)) Break("a position's top vote-getter is not on his All-Star side");
    }
    Sys_Trace("season all-star side %d: %d players", static_cast<int>(code), static_cast<int>(chosen));
    if (chosen < ALLSTAR_TEAM_SIZE - 1 || chosen > ALLSTAR_TEAM_SIZE) Break("an All-Star side is not 24 or 25 players");
    if (strangers) Break("an All-Star side holds a player of the other league");
  }
  StatsDB_ClearGTDB();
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
  // The simulation start box's opening without its menu change: the hook
  // runs the day loop itself, a frame at a time, beneath whatever menu the
  // front end shows.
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

// At a new date: the day before gave its injuries to the tally, and the
// computer clubs whose major roster fails its check are counted.
void EndOfDay(const u8* record) {
  if (std::memcmp(sRun.day, record + SEASON_TODAY, sizeof sRun.day) == 0) return;
  std::memcpy(sRun.day, record + SEASON_TODAY, sizeof sRun.day);
  ForEachPlayer(kEveryPlayer, [](const PlayerRecord* r) {
    const i32 days = PR_GetI8(r, PR_INJURY_DAYS);
    const bool listed = PR_GetI8(r, PR_DL_DAYS) > 0;
    auto& before = sRun.hurt[PR_GetI16(r, PR_PLAYER_ID)];
    if (days > before.first && before.first <= 0) {
      ++sRun.injuries;
      sRun.injuryDays += days;
    }
    if (listed && !before.second) ++sRun.listings;
    before = {days, listed};
  });
  for (i32 team = 0; team < 30; ++team)
    if (Season_GetUserSlotOfTeam(team) < 0 && !Roster_IsMajorRosterValid(team)) ++sRun.illegalClubDays;
}

void Finish() {
  const u8* record = Season_GetRecord();
  Sys_Trace("season injuries: %d hurt for %d days in all, %d placed on the disabled list; %d club days with a "
            "computer club's major roster not legal",
            static_cast<int>(sRun.injuries), static_cast<int>(sRun.injuryDays), static_cast<int>(sRun.listings),
            static_cast<int>(sRun.illegalClubDays));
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
  CheckVotesKept();
  if (sRun.allStarEntry >= 0) CheckAllStarTeams();
  if (sRun.broken) {
    Sys_Trace("season check: %s", sRun.broken);
    sRun.failed = 1;
  } else {
    Sys_Trace("season check: ok");
  }
  if (Host_TestSeasonPages()) {
    sRun.stage = Stage::kPages;
    sRun.page = -1;
    return;
  }
  sRun.stage = Stage::kDone;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
}

// One frame of the pages after the season: the next page opens when the
// one shown has had its frames; after the last the run quits.
void StepPages() {
  Shell_RestartIdleCountdown();
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
  AnswerBox();
  if (sRun.page >= 0 && ++sRun.pageFrames < kPageFrames) return;
  if (sRun.page >= 0) {
    const SeasonPage& shown = kSeasonPages[sRun.page];
    Sys_Trace("season page %s: up %d", shown.name, static_cast<int>(Screen_GetCurrentMenu() == shown.menu));
  }
  ++sRun.page;
  sRun.pageFrames = 0;
  constexpr i32 count = static_cast<i32>(sizeof kSeasonPages / sizeof kSeasonPages[0]);
  if (sRun.page >= count) {
    sRun.stage = Stage::kDone;
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
    return;
  }
  const SeasonPage& p = kSeasonPages[sRun.page];
  Screen_GotoMenu(nullptr, p.menu);
  Sys_Trace("season page %s: asked at frame %d", p.name, static_cast<int>(sRun.frames));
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
  if (sRun.stage == Stage::kPages) {
    ++sRun.frames;
    StepPages();
    return;
  }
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
  // Once the loop has entered the simulation screen, the screen runs the
  // frame step itself.
  if (Screen_GetCurrentMenu() != SYM_Franchise_Simulation_Menu) Season_SimulationFrameStep();
  EndOfDay(record);
  const i32 played = PlayedEntries(record);
  if (played > sRun.played + 1) Break("a frame played more than one game");
  if (sRun.allStarEntry == -2) sRun.allStarEntry = FindAllStarEntry(record);
  if (sRun.allStarEntry >= 0 && !sRun.allStarPlayed) {
    const u8* entry = Season_ScheduleEntry(record, sRun.allStarEntry);
    if (ScheduleEntry_IsPlayed(entry)) {
      sRun.allStarPlayed = true;
      CheckAllStarGame(record, entry);
    }
  }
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
