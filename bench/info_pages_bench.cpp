// The league pages over the sample league: the texts one frame asks of
// each page (its list body and its title fields), the simulation page with
// a full news ring and a full schedule, the American League's wild card
// with its sort, the news page over the full ring filtered to one club and
// the records page, a frame of the team pick through the front end's
// chain, and the franchise's and users' pages: a free-agent pool with its
// column lists chosen, the coach hiring page over a full coach table and
// the user statistics over ten profiles.
// the records page, and a frame of the team pick through the front end's
// chain; the trade roster, team budget and depth chart pages, and a frame
// of the first depth chart page through the chain.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_sample_league.h"
#include "core/appdir.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "frontend/pregame.h"
#include "frontend/shell_chain.h"
#include "league/news.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/userblock.h"
#include "screens/screen_handlers.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/info_pages.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_record.h"
#include "season/season_summary_screens.h"

namespace {

// A full schedule (2,431 games, every one played, club c against c + 1 in
// turn from April 5 on) and a full news ring of the user's club.
struct World : BenchSampleLeague {
  std::vector<u8> record = std::vector<u8>(SEASON_RECORD_SIZE, 0);
  World() {
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    Season_InitRecordSlot();
    WriteLE32(record.data() + SEASON_ENTRY_COUNT, static_cast<u32>(SCHEDULE_CAPACITY));
    for (i32 k = 0; k < SCHEDULE_CAPACITY; ++k) {
      u8* e = Season_ScheduleEntry(record.data(), k);
      const i32 day = k / 15;  // fifteen games a day
      Calendar_SetDate(e, 0, 3 + day / 30, 1 + day % 30, 4, 1305);
      e[SCHEDULE_VISITOR_TEAM] = static_cast<u8>(k % 30);
      e[SCHEDULE_HOME_TEAM] = static_cast<u8>((k + 1) % 30);
      e[SCHEDULE_VISITOR_RUNS] = static_cast<u8>(1 + k % 7);
      e[SCHEDULE_HOME_RUNS] = static_cast<u8>(1 + k % 5);
    }
    Season_SetCurrentRecord(record.data());
    u8* ring = Season_GetNewsBuffer();
    std::memset(ring, 0, NEWS_BUFFER_SIZE);
    WriteLE32(ring + NEWS_WRITE_INDEX, 0);
    WriteLE32(ring + NEWS_OLDEST_INDEX, 0);
    for (u32 i = 0; i < NEWS_SLOTS; ++i) {
      auto* e = reinterpret_cast<NewsEntry*>(ring + NEWS_HEADER_SIZE + i * sizeof(NewsEntry));
      WriteLE16(e->kind, static_cast<u16>(i % 2 ? 1 : 3));
      e->team = static_cast<i8>(i % 30);
      e->month = 5;
      e->day = static_cast<i8>(1 + i % 28);
      WriteLE32(e->id, 0xFFFFFFFFu);
    }
    WriteLE32(ring + NEWS_OLDEST_INDEX, 1);  // full: the write index meets the oldest
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void Frame(const u16* fields, i32 count) {
  char out[LIST_TEXT_BYTES];
  for (i32 i = 0; i < count; ++i) {
    ListView_FormatCell(out, sizeof out, 0, fields[i]);
    benchmark::DoNotOptimize(out[0]);
  }
}

void BM_PageFrame(benchmark::State& state) {
  TheWorld();
  static constexpr u16 kKinds[] = {SYM_Season_TeamStandings_Menu, SYM_Season_TeamStats_Menu,
                                   SYM_Season_LeagueLeaders_Menu, SYM_Season_AllStar_Menu,
                                   SYM_Franchise_PowerAlley_Menu, SYM_Season_Day_Menu,
                                   SYM_Season_Schedule_Menu};
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field, SYM_StatsTitle_Field, SYM_StatName_Field, SYM_TeamName_Field,
                                    SYM_Matchup_Field, SYM_Month_Field};
  const u16 kind = kKinds[state.range(0)];
  ListView_Open(0, kind, 0);
  u8 date[SEASON_DATE_SIZE];
  Calendar_SetDate(date, 0, 5, 10, 4, 0);
  ListView_SetDate(0, date);
  std::memcpy(gSeasonDay.calendarDate, date, sizeof date);
  gSeasonDay.sideTeam[0] = 3;
  for (auto _ : state) Frame(kFields, 6);
  state.SetLabel(kind == SYM_Season_TeamStandings_Menu ? "standings" : "");
}
BENCHMARK(BM_PageFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_SimulationPageFullRingAndSchedule(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Franchise_Simulation_Menu, 0);
  ListView_GetSlot(0)->team = 3;
  ListView_SetLeagueFilter(0, 0);
  ListView_SetPage(0, 1);
  u8 date[SEASON_DATE_SIZE];
  Calendar_SetDate(date, 0, 9, 30, 4, 2359);
  ListView_SetDate(0, date);
  static constexpr u16 kFields[] = {SYM_News_Field, SYM_NewsDate_Field, SYM_GameInfo_Field, SYM_StatsDisp_Field,
                                    SYM_StatName_Field};
  for (auto _ : state) Frame(kFields, 5);
}
BENCHMARK(BM_SimulationPageFullRingAndSchedule)->Unit(benchmark::kMicrosecond);

void BM_AmericanWildCard(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_TeamStandings_Menu, 0);
  ListView_SetLeagueFilter(0, 1);
  ListView_SetPage(0, 3);
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field};
  for (auto _ : state) Frame(kFields, 1);
}
BENCHMARK(BM_AmericanWildCard)->Unit(benchmark::kMicrosecond);

// The news page with the full ring filtered to one club: the list, the
// selected item's text and its date.
void BM_NewsPageOneTeam(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_News_Menu, 0);
  ListView_SetTeam(0, 3);
  static constexpr u16 kFields[] = {SYM_StatsTopA_Field, SYM_StatsBotmB_Field, SYM_StatsBotmA_Field};
  for (auto _ : state) Frame(kFields, 3);
}
BENCHMARK(BM_NewsPageOneTeam)->Unit(benchmark::kMicrosecond);

// The records page's single-season batting book: title, header and rows.
void BM_RecordsPage(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_PLVRecords_Menu, 0);
  ListView_SetUserWord(0, 0, 0);
  static constexpr u16 kFields[] = {SYM_StatName_Field, SYM_StatsTitle_Field, SYM_StatsDisp_Field};
  for (auto _ : state) Frame(kFields, 3);
}
BENCHMARK(BM_RecordsPage)->Unit(benchmark::kMicrosecond);

// One front-end frame of the team pick through the chain: the frame's
// start (the meters step), the three meters' clips, the option rows and
// the team panel's previous season.
void BM_PickTeamsFrame(benchmark::State& state) {
  World& w = TheWorld();
  w.record[SEASON_SETTINGS] = 2;
  WriteLE32(w.record.data() + SEASON_USER_SLOTS + USER_SLOT_SIZE, 5);
  const auto send = [](u16 kind, u16 object) {
    ScreenMessage m{kind, object, SYM_Season_PickTeams_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    return Shell_WalkChain(Shell_GetFrontEndChain(), m);
  };
  send(SYM_startOfScreen, 0);
  char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    send(SYM_startOfFrame, 0);
    for (const u16 meter : {SYM_Hitting_Meter, SYM_Pitching_Meter, SYM_Overall_Meter})
      benchmark::DoNotOptimize(send(SYM_filmLoopInfoRequest, meter));
    benchmark::DoNotOptimize(send(SYM_stringDataRequest, SYM_RulesDisp_Field));
    ListView_FormatCell(out, sizeof out, 0, SYM_CurrentTeamStats_Field);
    benchmark::DoNotOptimize(out[0]);
  }
  send(SYM_endOfScreen, 0);
}
BENCHMARK(BM_PickTeamsFrame)->Unit(benchmark::kMicrosecond);

// The free-agent pool (the season's page) with the column lists chosen for
// its kind and page: the list, the column's label, the filter's label and
// the two budget fields.
void BM_FreeAgentPoolPage(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_FreeAgent_Menu, 0);
  Info_ApplyPositionFilterColumns(ListView_GetSlot(0));
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field, SYM_StatName_Field, SYM_PositionName_Field,
                                    SYM_statOfferedBU_field, SYM_statRemainingBU_field};
  for (auto _ : state) Frame(kFields, 5);
}
BENCHMARK(BM_FreeAgentPoolPage)->Unit(benchmark::kMicrosecond);

// The coach hiring page over 150 coaches, the user's staff with two of
// its five posts vacant: the list, its heading and the budget fields.
void BM_CoachHiringPage(benchmark::State& state) {
  TheWorld();
  constexpr u32 kCoaches = 150;
  static std::vector<u8> image(COACHDB_HEADER_SIZE + kCoaches * COACH_RECORD_SIZE, 0);
  WriteLE32(image.data() + COACHDB_COUNT_WORD, kCoaches);
  static constexpr char kRoles[] = {'H', 'B', 'P', 'M', 'S'};
  for (u32 i = 0; i < kCoaches; ++i) {
    u8* c = image.data() + COACHDB_HEADER_SIZE + i * COACH_RECORD_SIZE;
    std::memcpy(c + COACH_NAME, "Coach Name", 10);
    c[COACH_ROLE] = static_cast<u8>(kRoles[i % 5]);
    c[COACH_TEAM] = static_cast<u8>(i < 3 ? Season_GetSideTeam(0) : i % 3 ? static_cast<i32>(i % 30) : -1);
    c[COACH_BATTING] = static_cast<u8>(i % 100);
    c[COACH_PITCHING] = static_cast<u8>((i * 7) % 100);
    WriteLE16(c + COACH_ID, static_cast<u16>(i + 1));
  }
  CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
  ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field, SYM_PositionName_Field, SYM_statOfferedBU_field,
                                    SYM_statRemainingBU_field};
  for (auto _ : state) Frame(kFields, 4);
  CoachDB_Clear();
}
BENCHMARK(BM_CoachHiringPage)->Unit(benchmark::kMicrosecond);

// The user statistics page over ten profiles.
void BM_UserStatsPage(benchmark::State& state) {
  TheWorld();
  UserRec_LoadImage(nullptr, 0);
  for (i32 u = 0; u < USER_MAX_RECORDS; ++u)
    if (u8* r = Profile_CreateUser()) {
      r[USER_NAME] = static_cast<u8>('A' + u);
      r[USER_WINS] = static_cast<u8>(u * 3);
      r[USER_LOSSES] = static_cast<u8>(u);
    }
  ListView_Open(0, SYM_UR_Stats_Menu, 0);
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field};
  for (auto _ : state) Frame(kFields, 1);
}
BENCHMARK(BM_UserStatsPage)->Unit(benchmark::kMicrosecond);

// The award contenders page's list: the league sorted by the award's score
// and its first eight matches laid out (the most valuable player, then a
// Gold Glove with its position term).
void BM_AwardContendersPage(benchmark::State& state) {
  TheWorld();
  ListView_Open(0, SYM_Season_AwardContenders_Menu, 0);
  Info_SetAwardCursor(static_cast<i32>(state.range(0)), 0);
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field};
  for (auto _ : state) Frame(kFields, 1);
  Info_SetAwardCursor(0, 0);
}
BENCHMARK(BM_AwardContendersPage)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

// The month calendar's 42 cells over the full schedule.
void BM_CalendarCells(benchmark::State& state) {
  World& w = TheWorld();
  Calendar_SetDate(w.record.data() + SEASON_OPENING_DAY, 0, 3, 1, 4, 0);
  Calendar_SetDate(w.record.data() + SEASON_THIRD_DATE, 0, 9, 30, 4, 0);
  ListView_Open(0, SYM_Season_Schedule_Menu, 0);
  u8 date[SEASON_DATE_SIZE];
  Calendar_SetDate(date, 0, 5, 10, 4, 0);
  ListView_SetDate(0, date);
  std::memcpy(gSeasonDay.calendarDate, date, sizeof date);
  gSeasonDay.sideTeam[0] = 3;
  for (auto _ : state)
    for (i32 cell = 0; cell < CALENDAR_CELLS; ++cell) benchmark::DoNotOptimize(ListView_GetCalendarCell(cell));
}
BENCHMARK(BM_CalendarCells)->Unit(benchmark::kMicrosecond);
// The trade roster page: both clubs' lists with two players offered and
// marked on each side; the focused list's body, header and column set,
// and the players each side gives up and gets.
void BM_TradeRosterPage(benchmark::State& state) {
  TheWorld();
  Trade_ClearOffers();
  ListView_ResetFocus();
  for (i32 s = 0; s < 2; ++s) {
    ListView_Open(s, SYM_Season_TradeRoster_Menu, 0);
    ListView_SetTeam(s, 3 + s);
    for (i32 row = 0; row < 2; ++row) {
      ListView_SetCursorRow(s, row);
      ListView_ToggleTradeMark(s);
    }
  }
  char out[LIST_TEXT_BYTES];
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field, SYM_StatsTitle_Field, SYM_StatType_Field,
                                    SYM_PlayersDumping_Field};
  for (auto _ : state) {
    Frame(kFields, 4);
    ListView_FormatCell(out, sizeof out, 1, SYM_PlayersGetting_Field);
    benchmark::DoNotOptimize(out[0]);
  }
  Trade_ClearOffers();
}
BENCHMARK(BM_TradeRosterPage)->Unit(benchmark::kMicrosecond);

// The franchise's team budget page: the five money lines and the ten
// spending shares (the player walk, the best-paid five and the coaches).
void BM_TeamBudgetPage(benchmark::State& state) {
  TheWorld();
  u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame[PREGAME_OFFSET_GAME_MODE];
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  ListView_Open(0, SYM_Franchise_TeamBudget_Menu, 0);
  ListView_SetTeam(0, 3);
  static constexpr u16 kFields[] = {SYM_StatsDisp_Field, SYM_StatsBotmA_Field};
  for (auto _ : state) Frame(kFields, 2);
  pregame[PREGAME_OFFSET_GAME_MODE] = mode;
}
BENCHMARK(BM_TeamBudgetPage)->Unit(benchmark::kMicrosecond);

// A depth chart page's three lists: the lineup, its substitutes and the
// bench.
void BM_DepthChartPage(benchmark::State& state) {
  TheWorld();
  static constexpr u16 kKinds[3] = {SYM_Season_Sub3_Menu, SYM_Season_Sub4_Menu, SYM_Season_Sub5_Menu};
  static constexpr u16 kFields[3] = {SYM_LineupDisp_Field, SYM_BackupDisp_Field, SYM_BenchDisp_Field};
  for (i32 s = 0; s < 3; ++s) {
    ListView_Open(s, kKinds[s], 0);
    ListView_SetTeam(s, 3);
  }
  char out[LIST_TEXT_BYTES];
  for (auto _ : state)
    for (i32 s = 0; s < 3; ++s) {
      ListView_FormatCell(out, sizeof out, s, kFields[s]);
      benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_DepthChartPage)->Unit(benchmark::kMicrosecond);

// One front-end frame of the first depth chart page through the chain:
// the frame's start and every text the page asks.
void BM_DepthChartFrame(benchmark::State& state) {
  TheWorld();
  gSeasonDay.sideTeam[0] = 3;
  const auto send = [](u16 kind, u16 object) {
    ScreenMessage m{kind, object, SYM_Season_Sub3_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    return Shell_WalkChain(Shell_GetFrontEndChain(), m);
  };
  send(SYM_startOfScreen, 0);
  static constexpr u16 kTexts[] = {SYM_LineupDisp_Field, SYM_BackupDisp_Field, SYM_BenchDisp_Field,
                                   SYM_TeamInfo_Field,   SYM_StatName_Field,   SYM_StatsTitle_Field};
  for (auto _ : state) {
    send(SYM_startOfFrame, 0);
    for (const u16 text : kTexts) benchmark::DoNotOptimize(send(SYM_stringDataRequest, text));
  }
  send(SYM_BackButton, 0);
  send(SYM_endOfScreen, 0);
}
BENCHMARK(BM_DepthChartFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
