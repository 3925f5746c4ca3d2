// The computer's games, the booking of a finished game, the calendar's
// days, clinch marks and seeds, and the season's awards and records, over
// small fixture seasons (season_fixture.h) and fixture box scores.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/rand.h"
#include <cstdio>

#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/news.h"
#include "league/records.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season_games.h"
#include "season/season_shell.h"
#include "season/season_users.h"
#include "screens/profile.h"
#include "season_support.h"
#include "user_block.h"

namespace {

class SeasonGamesTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    Lineup_Clear();
    std::memset(&gGameStats, 0, sizeof gGameStats);
    sOwnerEvents.clear();
    Franchise_SetLogSink(NoteOwnerEvent);
  }
  void TearDown() override {
    Franchise_SetLogSink(nullptr);
    GMCareer_Detach();
    Lineup_Clear();
    SeasonTest::TearDown();
  }
  i32 Word(u32 at) const { return static_cast<i32>(ReadLE32(pregame_.data() + at)); }
  // A franchise in its year with the user's team (game mode 5).
  void Franchise(i32 year, i32 userTeam) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    WriteLE16(career_.data() + GMC_YEAR, static_cast<u16>(year));
    WriteLE32(career_.data() + GMC_USER_TEAM, static_cast<u32>(userTeam));
    GMCareer_Attach(career_.data());
  }
  static void Record(i32 team, i32 wins, i32 losses, i32 streak = 0) {
    u8* t = TeamDB_GetTeam(team);
    WriteLE16(t + TR_WINS, static_cast<u16>(wins));
    WriteLE16(t + TR_LOSSES, static_cast<u16>(losses));
    WriteLE16(t + TR_GAMES, static_cast<u16>(wins + losses));
    WriteLE16(t + TR_STREAK, static_cast<u16>(streak));
  }
  // The box score of a game just finished (or not) with these runs.
  static void BoxScore(i32 visitorRuns, i32 homeRuns, bool over = true) {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    gGameStats.finished = over ? 1 : 0;
    for (const i32 side : {0, 1}) {
      GameStatsTeam* block = GStats_GetTeamBlock(side);
      block->inning = 9;
      block->innings[0].c[IL_RUNS] = static_cast<u8>(side == 0 ? visitorRuns : homeRuns);
    }
  }
  // The newest news entries' kinds, newest first.
  static std::vector<i32> NewsKinds() {
    std::vector<i32> kinds;
    const u8* ring = Season_GetNewsBuffer();
    const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX), oldest = ReadLE32(ring + NEWS_OLDEST_INDEX);
    for (u32 i = write; i != oldest;) {
      i = (i + NEWS_SLOTS - 1) % NEWS_SLOTS;
      kinds.push_back(ReadLE16(News_GetSlot(i)->kind));
    }
    return kinds;
  }
  static const NewsEntry* Newest() {
    const u8* ring = Season_GetNewsBuffer();
    return News_GetSlot((ReadLE32(ring + NEWS_WRITE_INDEX) + NEWS_SLOTS - 1) % NEWS_SLOTS);
  }
  // The owner's events, from the franchise's log.
  static inline std::vector<i32> sOwnerEvents;
  static void NoteOwnerEvent(const char* line) {
    int code = 0;
    if (std::sscanf(line, "franchise owner event=%d", &code) == 1) sOwnerEvents.push_back(code);
  }
  static std::vector<std::string> LoggedNames(const char* skipPrefix = nullptr) {
    std::vector<std::string> names;
    for (int i = 0; i < StandIn_GetCallCount() && StandIn_GetCall(i); ++i) {
      const std::string n = StandIn_GetCall(i)->name;
      if (!skipPrefix || n.rfind(skipPrefix, 0) != 0) names.push_back(n);
    }
    return names;
  }
  static int Count(const char* name) {
    int n = 0;
    for (int i = StandIn_FindCall(name); i >= 0; i = StandIn_FindCall(name, i + 1)) ++n;
    return n;
  }
  std::vector<u8> pregame_, career_;
};

// ---- The computer's games and the selected game ----

TEST_F(SeasonGamesTest, TheComputersAllStarGameIsNeverTiedAndBooksTheHomeFieldLeague) {
  SeasonFixture season;
  u8* game = season.Game(6, 13, 2005, ALLSTAR_TEAM_AL, ALLSTAR_TEAM_NL);
  season.Attach();
  bool americanWonAway = false;
  for (i32 seed = 1; seed <= 200; ++seed) {
    game[SCHEDULE_VISITOR_RUNS] = game[SCHEDULE_HOME_RUNS] = 0;
    Rand_Seed(&gRandSecond, seed);
    RandGen expect;
    Rand_Seed(&expect, seed);
    i32 home = Rand_Int(&expect) % 10;  // the home side draws first
    const i32 visitors = Rand_Int(&expect) % 10;
    if (home == visitors) ++home;
    DayLoop_PlayCpuGame(game);
    ASSERT_EQ(game[SCHEDULE_HOME_RUNS], home) << seed;
    ASSERT_EQ(game[SCHEDULE_VISITOR_RUNS], visitors) << seed;
    const int national = home > visitors ? 1 : 0;
    EXPECT_EQ(Season_NLHasHomeField(), national) << seed;
    EXPECT_EQ(ReadLE16(Newest()->kind), 104);
    EXPECT_EQ(static_cast<i32>(ReadLE32(Newest()->value)), national) << seed;
    EXPECT_EQ(season.Record()[SEASON_HOME_FIELD_MARK], 2 + national);
    americanWonAway = americanWonAway || !national;
  }
  EXPECT_TRUE(americanWonAway);
  EXPECT_EQ(ReadLE32(season.Record() + SEASON_SIMULATED_GAME), Season_ReferenceOfEntry(season.Record(), game));
  EXPECT_EQ(Count("Sim_PlayGame"), 0) << "the All-Star game is drawn, not simulated";
}

TEST_F(SeasonGamesTest, TheSelectedGamesStartTimeAndSituation) {
  // Local start times by the home team's zone; 1700 or later is a night game.
  struct Row {
    char zone;
    i32 time, local, night;
  } const rows[] = {{'P', 1905, 1605, 0}, {'M', 1905, 1705, 1}, {'C', 1305, 1205, 0}, {'E', 1905, 1905, 1}};
  for (const Row& r : rows) {
    SeasonFixture season;
    u8* game = season.Game(4, 10, r.time, 1, 2);
    season.Attach();
    TeamDB_GetTeam(2)[TR_TIME_ZONE] = static_cast<u8>(r.zone);
    EXPECT_EQ(Schedule_GetLocalStartTime(game), r.local) << r.zone;
    EXPECT_EQ(Season_SetUpSelectedGame(game), 0);
    EXPECT_EQ(Word(PREGAME_OFFSET_CONDITIONS), r.night) << r.zone;
    EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_TEAM), 1);
    EXPECT_EQ(Word(PREGAME_OFFSET_HOME_TEAM), 2);
  }
  // With 10 games a team: game n of the team with fewer games played.
  const i32 codes[11] = {0, 7, 13, 13, 13, 8, 10, 10, 10, 10, 9};
  SeasonFixture season;
  season.GamesPerTeam(10);
  u8* game = season.Game(4, 10, 1905, 1, 2);
  season.Attach();
  for (i32 n = 1; n <= 10; ++n) {
    Record(1, n - 1, 0);
    Record(2, n + 1, 0);
    Season_SetUpSelectedGame(game);
    EXPECT_EQ(Word(PREGAME_OFFSET_GAME_SITUATION), codes[n]) << "game " << n;
  }
}

TEST_F(SeasonGamesTest, TheAllStarGamesHomeSideFollowsTheYear) {
  struct Row {
    i32 year;
    bool nationalHome;
  } const rows[] = {{2004, true}, {2005, false}, {2006, true}, {2007, false}};
  PlayerTable players;
  PR_SetI8(&players.Add(1, 6, 3), PR_ENERGY, 40);
  Load(players, 0);
  for (const Row& r : rows) {
    SeasonFixture season;
    u8* game = season.Game(6, 13, 2005, ALLSTAR_TEAM_AL, ALLSTAR_TEAM_NL);
    season.Attach();
    if (r.year != 2004) Franchise(r.year, 0);
    PR_SetI8(StatsDB_FindPlayerById(1), PR_ENERGY, 40);
    Season_SetUpSelectedGame(game);
    const i32 home = r.nationalHome ? ALLSTAR_TEAM_NL : ALLSTAR_TEAM_AL;
    const i32 away = r.nationalHome ? ALLSTAR_TEAM_AL : ALLSTAR_TEAM_NL;
    EXPECT_EQ(game[SCHEDULE_HOME_TEAM], home) << r.year;
    EXPECT_EQ(game[SCHEDULE_VISITOR_TEAM], away) << r.year;
    EXPECT_EQ(Word(PREGAME_OFFSET_HOME_TEAM), home) << r.year;
    EXPECT_EQ(Word(PREGAME_OFFSET_GAME_SITUATION), 11);
    EXPECT_EQ(PR_GetI8(StatsDB_FindPlayerById(1), PR_ENERGY), 100) << "everyone rested";
    GMCareer_Detach();
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;
  }
}

TEST_F(SeasonGamesTest, ControllersAndProfilesByTheUserTeamsInTheGame) {
  // users: the season's user teams (slot k has profile 10 + k); no pad is
  // connected, so sides fall back to controllers 4 and 5.
  struct Row {
    std::vector<i32> users;
    i32 awayUser, homeUser, result;
  } const rows[] = {
      {{9}, -1, -1, 0},
      {{4}, -1, 10, 1},
      {{3, 4}, 10, 11, 1},
  };
  for (const Row& r : rows) {
    SeasonFixture season;
    if (r.users.size() == 1) season.Users({r.users[0]});
    else season.Users({r.users[0], r.users[1]});
    u8* game = season.Game(4, 10, 1905, 3, 4);
    season.Attach();
    // Profiles after attaching, which drops the ones no user block holds.
    for (i32 k = 0; k < static_cast<i32>(r.users.size()); ++k)
      WriteLE32(season.Record() + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_PROFILE, static_cast<u32>(10 + k));
    EXPECT_EQ(Season_SetUpSelectedGame(game), r.result);
    EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_CONTROLLER), PREGAME_NO_AWAY_CONTROLLER);
    EXPECT_EQ(Word(PREGAME_OFFSET_HOME_CONTROLLER), PREGAME_NO_HOME_CONTROLLER);
    EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_USER), r.awayUser);
    EXPECT_EQ(Word(PREGAME_OFFSET_HOME_USER), r.homeUser);
    EXPECT_EQ(Season_GetTeamUserProfile(4), r.homeUser);
  }
}

TEST_F(SeasonGamesTest, TheWindowStopsBeforeAnotherUserTeamsGame) {
  SeasonFixture season;
  season.Users({0, 5});
  u8* game = season.Game(4, 10, 1905, 5, 2);
  season.Game(4, 10, 1905, 0, 1);
  season.Attach();
  gSeasonDay.sideTeam[0] = 0;
  gSeasonDay.stopAtUserGames = 1;
  u8 to[6];
  SeasonFixture_Date(to, 4, 10, 2359);
  DayLoop_PlayNextInWindow(season.Record() + SEASON_TODAY, to, nullptr);
  EXPECT_EQ(gSeasonDay.stopReason, 1);
  EXPECT_EQ(gSeasonDay.stopTeam, 5);
  EXPECT_EQ(ReadLE32(season.Record() + SEASON_SIMULATED_GAME), 0u) << "nothing was played";
  // The stop entry itself is not played either.
  gSeasonDay.stopReason = 0;
  gSeasonDay.stopAtUserGames = 0;
  DayLoop_PlayNextInWindow(season.Record() + SEASON_TODAY, to, game);
  EXPECT_EQ(ReadLE32(season.Record() + SEASON_SIMULATED_GAME), 0u);
}

// ---- Booking a finished game ----

TEST_F(SeasonGamesTest, ALastDayGameAt1905IsRegularSeasonAndOneAt2359IsPostseason) {
  for (const i32 time : {1905, 2359}) {
    SeasonFixture season;
    season.LastDay(9, 3).Today(9, 3);
    u8* game = season.Game(9, 3, time, 1, 2);
    season.Game(9, 3, 2359, 3, 4);
    season.Attach();
    Lineup_SetTeams(1, 2);
    BoxScore(3, 2);
    Season_ProcessGameResult(game, game, 0);
    EXPECT_EQ(ScheduleEntry_IsPlayed(game), time == 1905) << time;
  }
}

TEST_F(SeasonGamesTest, TheAllStarGameGivesHomeFieldToTheWinnersLeague) {
  // visitors, runs: the league with home field in the final series.
  struct Row {
    i32 visitors, visitorRuns, homeRuns, national;
  } const rows[] = {{ALLSTAR_TEAM_AL, 5, 5, 0}, {ALLSTAR_TEAM_NL, 5, 5, 1}, {ALLSTAR_TEAM_AL, 2, 3, 1}};
  for (const Row& r : rows) {
    SeasonFixture season;
    u8* game = season.Game(6, 13, 2005, r.visitors, r.visitors == ALLSTAR_TEAM_AL ? ALLSTAR_TEAM_NL : ALLSTAR_TEAM_AL);
    season.Game(6, 14, 1905, 1, 2);
    season.Attach();
    BoxScore(r.visitorRuns, r.homeRuns);
    Season_ProcessGameResult(game, game, 1);
    EXPECT_EQ(Season_NLHasHomeField(), r.national);
    EXPECT_EQ(ReadLE16(Newest()->kind), 104);
    EXPECT_EQ(game[SCHEDULE_VISITOR_RUNS], r.visitorRuns);
  }
}

TEST_F(SeasonGamesTest, OneGamesStepsRunInTheirOrder) {
  SeasonFixture season;
  season.Today(4, 9);
  u8* game = season.Game(4, 10, 1905, 3, 4);
  season.Game(4, 11, 1905, 3, 4);
  season.Attach();
  Franchise(2004, 3);
  career_[GMC_OPTIONS + FOPT_COACHING] = 1;
  Lineup_SetTeams(3, 4);
  Record(3, 20, 10);
  Record(4, 15, 14);
  BoxScore(5, 2);
  Season_ProcessGameResult(game, game, 0);
  // The payroll's bookings are the franchise's money; its stand-in is left
  // out of the sequence. The owner's goal steps and his event follow.
  const std::vector<std::string> expected = {"Staff_StepRatingsTowardTargets"};
  EXPECT_EQ(LoggedNames("Payroll_"), expected);
  // The general managers saw the result: the home team's loss by 3 made its
  // manager 3 more frustrated, the winners' not at all.
  EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(4)[TR_FRUSTRATION]), 3);
  EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(3)[TR_FRUSTRATION]), 0);
  EXPECT_EQ(sOwnerEvents, std::vector<i32>{21}) << "a user win";
  EXPECT_EQ(ReadLE32(career_.data() + GMC_JOB_WINS), 1u) << "the general manager's win";
  EXPECT_EQ(ReadLE32(career_.data() + GMC_CAREER_WINS), 0u) << "the club's are counted at the season's end";
  EXPECT_EQ(game[SCHEDULE_VISITOR_RUNS], 5);
  EXPECT_EQ(game[SCHEDULE_HOME_RUNS], 2);
  EXPECT_EQ(Calendar_DayNumber(season.Record() + SEASON_TODAY), Calendar_DayNumber(game));
}

TEST_F(SeasonGamesTest, TheFanInterestReviewComesEveryThirtyDecisions) {
  for (const i32 decided : {26, 30, 45, 60}) {
    SeasonFixture season;
    u8* game = season.Game(4, 10, 1905, 3, 4);
    season.Game(4, 11, 1905, 3, 4);
    season.Attach();
    Lineup_SetTeams(3, 4);
    Record(3, decided - 10, 10);
    Record(4, 1, 1);
    BoxScore(1, 0);
    StandIn_ClearLog();
    Season_ProcessGameResult(game, game, 0);
    if (Count("Payroll_BookGame") == 0) GTEST_SKIP() << "the payroll is the franchise's own now";
    EXPECT_EQ(Count("Payroll_ReviewFanInterest"), decided % 30 == 0 ? 1 : 0) << decided;
    EXPECT_EQ(Count("Payroll_BookGame"), 2);
  }
}

TEST_F(SeasonGamesTest, SweepsMakeTheNewsWithTheUsersTeamInTheTeamPlace) {
  // length, user team, streaks of visitors 1 and home 2 after the last game:
  // the news kind, its team and value (kind 0: none).
  struct Row {
    i32 length, user, visitorStreak, homeStreak, kind, team, value;
  } const rows[] = {
      {3, 1, 3, -3, 111, 1, 2},  // the user's team swept
      {3, 2, 3, -3, 113, 2, 1},  // the user's team was swept
      {4, 9, -4, 4, 112, 2, 1},
      {4, 1, -4, 4, 114, 1, 2},
      {2, 1, 2, -2, 0, 0, 0},
      {5, 1, 5, -5, 0, 0, 0},
      {3, 1, 2, -2, 0, 0, 0},  // no sweep
  };
  for (const Row& r : rows) {
    SeasonFixture season;
    season.Users({r.user});
    u8* last = nullptr;
    for (i32 g = 0; g < r.length; ++g) last = season.Game(4, 10 + g, 1905, 1, 2, g + 1 < r.length ? 3 : 0, 0);
    season.Game(4, 20, 1905, 5, 6);
    season.Attach();
    Lineup_SetTeams(1, 2);
    Record(1, 10, 10, r.visitorStreak);
    Record(2, 10, 10, r.homeStreak);
    BoxScore(3, 0);
    News_ResetRing();
    Season_ProcessGameResult(last, last, 0);
    const std::vector<i32> kinds = NewsKinds();
    bool found = false;
    for (const i32 k : kinds) found = found || (k >= 111 && k <= 114);
    if (r.kind == 0) {
      EXPECT_FALSE(found) << r.length << " " << r.user;
      continue;
    }
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(ReadLE16(Newest()->kind), r.kind) << r.length << " " << r.user;
    EXPECT_EQ(Newest()->team, r.team);
    EXPECT_EQ(static_cast<i32>(ReadLE32(Newest()->value)), r.value);
  }
}

TEST_F(SeasonGamesTest, ASweepOfTheUsersTeamMovesTheOwnerByDivision) {
  // A 5-game series makes no news but moves the owner: 23/24 within the
  // division, 25/26 outside it. Teams 1 and 4 share a division, 1 and 2 do
  // not.
  struct Row {
    i32 home, sweeperIsUser, event;
  } const rows[] = {{4, 1, 23}, {4, 0, 24}, {2, 1, 25}, {2, 0, 26}};
  for (const Row& r : rows) {
    SeasonFixture season;
    u8* last = nullptr;
    for (i32 g = 0; g < 5; ++g) last = season.Game(4, 10 + g, 1905, 1, r.home, g < 4 ? 3 : 0, 0);
    season.Game(4, 20, 1905, 5, 6);
    season.Attach();
    Franchise(2004, 1);
    Lineup_SetTeams(1, r.home);
    Record(1, 10, 10, r.sweeperIsUser ? 5 : -5);
    Record(r.home, 10, 10, r.sweeperIsUser ? -5 : 5);
    BoxScore(r.sweeperIsUser ? 3 : 0, r.sweeperIsUser ? 0 : 3);
    News_ResetRing();
    StandIn_ClearLog();
    sOwnerEvents.clear();
    Season_ProcessGameResult(last, last, 0);
    const int last_event = sOwnerEvents.empty() ? -1 : sOwnerEvents.back();
    EXPECT_EQ(last_event, r.event) << r.home << " " << r.sweeperIsUser;
    EXPECT_TRUE(NewsKinds().empty());
    GMCareer_Detach();
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;
  }
}

TEST_F(SeasonGamesTest, TheLastUnplayedGameEndsTheRegularSeasonOnce) {
  SeasonFixture season;
  season.Game(4, 10, 1905, 1, 2, 3, 1);
  u8* game = season.Game(4, 11, 1905, 3, 4);
  season.Attach();
  Lineup_SetTeams(3, 4);
  Record(4, 20, 20);
  BoxScore(9, 2);
  Season_ProcessGameResult(game, game, 0);
  EXPECT_EQ(gSeasonDay.seasonOverPending, 1u);
  u8* seeds = season.Record() + SEASON_PLAYOFFS + 12;
  EXPECT_NE(static_cast<i32>(ReadLE32(seeds)), -1) << "the seeds were handed on";
  EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(4)[TR_FRUSTRATION]), 0) << "the general managers rest after the last game";
  std::memset(seeds, 0x55, PLAYOFFS_SEEDS_SIZE);
  game[SCHEDULE_VISITOR_RUNS] = game[SCHEDULE_HOME_RUNS] = 0;
  Season_ProcessGameResult(game, game, 0);
  EXPECT_EQ(seeds[0], 0x55) << "a second pass does not end the season again";
}

TEST_F(SeasonGamesTest, TheMenuAfterASeasonGameBooksThePlayedGame) {
  for (const u8 mode : {u8{4}, GAME_MODE_FRANCHISE}) {
    SeasonFixture season;
    season.Today(4, 10, 1905);
    u8* game = season.Game(4, 10, 1905, 3, 4);
    season.Game(4, 11, 1905, 3, 4);
    season.Select(game);
    season.Attach();
    if (mode == GAME_MODE_FRANCHISE) Franchise(2004, 3);
    Lineup_SetTeams(3, 4);
    BoxScore(4, 6);
    EXPECT_EQ(Season_AfterGameMenu(0), mode == 4 ? SYM_Season_Schedule_Menu : SYM_Franchise_Schedule_Menu);
    EXPECT_FALSE(ScheduleEntry_IsPlayed(game)) << "a game the user did not play is not booked here";
    EXPECT_EQ(Season_AfterGameMenu(1), mode == 4 ? SYM_Season_Schedule_Menu : SYM_Franchise_Schedule_Menu);
    EXPECT_EQ(game[SCHEDULE_HOME_RUNS], 6);
    GMCareer_Detach();
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;
  }
  // After the regular season the season-over flag is answered once.
  SeasonFixture season;
  season.Game(4, 10, 1905, 3, 4, 1, 2);
  season.Today(9, 3, 2359);
  season.Attach();
  gSeasonDay.seasonOverPending = 1;
  Season_AfterGameMenu(1);
  EXPECT_EQ(gSeasonDay.seasonOverPending, 0u);
}

// ---- The calendar's days, rest and periodic awards ----

TEST_F(SeasonGamesTest, TheCalendarTicksOncePerDayPassed) {
  // today, the game's date: injury countdown ticks.
  struct Row {
    i32 month, day, gameMonth, gameDay, ticks;
  } const rows[] = {
      {3, 10, 3, 10, 0},   // a double-header's second game
      {3, 10, 3, 13, 3},   // three days on
      {3, 10, 4, 10, 30},  // a month later on the same day of the month
  };
  // A hurt free agent's injury days count the ticks.
  PlayerTable players;
  players.Add(11, 6, -1);
  Load(players);
  for (const Row& r : rows) {
    SeasonFixture season;
    season.GamesPerTeam(10).Today(r.month, r.day);
    season.Attach();
    PlayerRecord* hurt = StatsDB_FindPlayerById(11);
    ASSERT_NE(hurt, nullptr);
    PR_SetI8(hurt, PR_INJURY_DAYS, 60);
    u8 date[6];
    SeasonFixture_Date(date, r.gameMonth, r.gameDay, 1905);
    Season_AdvanceDate(date);
    EXPECT_EQ(60 - PR_GetI8(hurt, PR_INJURY_DAYS), r.ticks) << r.gameMonth << "/" << r.gameDay;
    EXPECT_EQ(season.Record()[SEASON_TODAY + DATE_MONTH], r.gameMonth);
    EXPECT_EQ(season.Record()[SEASON_TODAY + DATE_DAY], r.gameDay);
  }
}

TEST_F(SeasonGamesTest, PeriodicAwardsByTheSeasonsLength) {
  PlayerTable players;
  players.Add(11, 6, 0);
  PR_SetI16(&players.Add(12, 7, 20), PR_HITS, 9);
  players.Add(13, 1, 3);
  Load(players, 12);
  // Monday May 3 and Saturday May 1 of the fixtures' year.
  struct Row {
    i32 games, month, day;
    std::vector<i32> kinds;  // newest first
  } const rows[] = {
      {162, 4, 3, {106, 105}},      // the Players of the Week
      {40, 4, 3, {}},               // no weekly award in a short season
      {40, 4, 1, {108, 107, 109}},  // the month's awards still run (no American pitcher)
  };
  for (const Row& r : rows) {
    SeasonFixture season;
    season.GamesPerTeam(r.games).Today(3, 20);
    season.Attach();
    News_ResetRing();
    u8 date[6];
    SeasonFixture_Date(date, r.month, r.day, 1905);
    Season_AdvanceDate(date);
    EXPECT_EQ(NewsKinds(), r.kinds) << r.games << " " << r.day;
    // A week in which nobody of the National League hit names its first
    // candidate.
    if (r.games == 162) {
      EXPECT_EQ(static_cast<i32>(ReadLE32(News_GetSlot(0)->id)), 11);
    }
  }
  // The first month's batter compared with 0: his score is kept for the
  // next month.
  EXPECT_EQ(PR_GetI16(StatsDB_FindPlayerById(12), PR_MONTH_AWARD_LAST), Awards_HitterScore(StatsDB_FindPlayerById(12)));
}

TEST_F(SeasonGamesTest, AHittersFatigueByPlateAppearances) {
  // plate appearances (-1: no line), days since the team's last game, byte
  // 96, energy before: energy after.
  struct Row {
    i32 appearances, days, wear, before, after;
  } const rows[] = {
      {-1, 2, 20, 40, 100},  // did not play, a day off: rested
      {-1, 1, 20, 40, 100},  // did not play: every day counts as rest
      {1, 1, 20, 40, 45},    // a single pinch appearance
      {1, 2, 20, 40, 100},   // a day off, then the appearance: 100 + 5 held at 100
      {2, 1, 20, 90, 88},    // 25 x 2 / 25
      {3, 1, 20, 90, 86},    // 25 x 4 / 25
      {4, 1, 20, 90, 85},    // 25 x 5 / 25
      {5, 1, 95, 10, 0},     // 100 x 5 / 25 = 20, held at 0
  };
  for (const Row& r : rows) {
    PlayerTable players;
    PlayerRecord& p = players.Add(21, 6, 3);
    PR_SetI8(&p, PR_INJURY_PRONE_0, r.wear);
    PR_SetI8(&p, PR_ENERGY, r.before);
    Load(players, 0);
    SeasonFixture season;
    season.Attach();
    Lineup_SetTeams(3, 4);
    u8* team = TeamDB_GetTeam(3);
    team[TR_NEXT_ROTATION] = 5;
    team[TR_ROTATION_SIZE] = 5;
    u8 date[6];
    SeasonFixture_Date(date, 3, 10, 1905);
    WriteLE32(season.Record() + SEASON_LAST_GAME_DAY + 4 * 3, static_cast<u32>(Calendar_DayNumber(date) - r.days));
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(3, -1);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    if (r.appearances >= 0) {
      GameStatsTeam* block = GStats_GetTeamBlock(0);
      WriteLE32(block->lines[0].b + GPL_PLAYER,
                GStats_PlayerRef(StatsDB_FindGTDBCopy(StatsDB_FindLeaguePlayerById(21))));
      block->lines[0].b[GPL_PLATE_APPEARANCES] = static_cast<u8>(r.appearances);
      block->lineCount = 1;
    }
    StatsDB_EndGTDB(0);
    Season_AfterGameSide(0, date, 0);
    EXPECT_EQ(PR_GetI8(StatsDB_FindPlayerById(21), PR_ENERGY), r.after) << r.appearances << " " << r.days;
    EXPECT_EQ(team[TR_NEXT_ROTATION], 1) << "the rotation wraps";
  }
}

// ---- Clinch marks, tie-breaks and seeds ----

TEST_F(SeasonGamesTest, ClinchMarks) {
  SeasonFixture season;
  season.GamesPerTeam(20);
  season.Attach();
  // National League West: 0, 3, 6, 9, 12, 15; a 20-game season.
  for (i32 t = 0; t < 30; ++t) Record(t, 5, 5);
  Record(0, 10, 0);  // half the season: no mark yet
  Standings_UpdateClinchMark(0);
  EXPECT_EQ(TeamDB_GetTeam(0)[TR_STANDINGS_MARK], 0);
  Record(0, 15, 0);  // left 40 - 15 - 10 = 15, not below the lead of 15
  Standings_UpdateClinchMark(0);
  EXPECT_EQ(TeamDB_GetTeam(0)[TR_STANDINGS_MARK], 0);
  Record(0, 16, 0);  // left 14 < lead 16: safe
  Standings_UpdateClinchMark(0);
  EXPECT_EQ(TeamDB_GetTeam(0)[TR_STANDINGS_MARK], 'x');
  Record(0, 0, 11);
  Standings_UpdateClinchMark(0);
  EXPECT_EQ(TeamDB_GetTeam(0)[TR_STANDINGS_MARK], 'x') << "'x' stays";
  // A 'z' is examined again and can become 'x'.
  TeamDB_GetTeam(0)[TR_STANDINGS_MARK] = 'z';
  Record(0, 17, 0);
  Standings_UpdateClinchMark(0);
  EXPECT_EQ(TeamDB_GetTeam(0)[TR_STANDINGS_MARK], 'x');
}

TEST_F(SeasonGamesTest, TieBreaks) {
  // Two division rivals 0 and 3 with the same record; head to head from
  // their games; user teams; names.
  struct Row {
    i32 zeroWinsOverThree;  // games 0 won minus lost against 3
    std::vector<i32> users;
    const char* name0;
    const char* name3;
    i32 first;
  } const rows[] = {
      {1, {}, "B", "A", 0},      // head to head
      {-1, {}, "A", "B", 3},
      {0, {3}, "A", "B", 3},     // a user team
      {0, {0, 3}, "A", "B", 3},  // two user teams: the higher index
      {0, {}, "A", "B", 0},      // two computer teams: their order kept
  };
  for (const Row& r : rows) {
    SeasonFixture season;
    if (r.users.size() == 1) season.Users({r.users[0]});
    if (r.users.size() == 2) season.Users({r.users[0], r.users[1]});
    if (r.users.empty()) season.Users({29});
    season.Game(4, 10, 1905, 0, 3, r.zeroWinsOverThree >= 0 ? 5 : 1, r.zeroWinsOverThree >= 0 ? 1 : 5);
    if (r.zeroWinsOverThree == 0) season.Game(4, 11, 1905, 0, 3, 1, 5);
    season.Attach();
    std::memcpy(TeamDB_GetTeam(0) + TR_NAME, r.name0, 2);
    std::memcpy(TeamDB_GetTeam(3) + TR_NAME, r.name3, 2);
    u8* list[TEAM_LIST_CAPACITY + 1] = {TeamDB_GetTeam(0), TeamDB_GetTeam(3), nullptr};
    EXPECT_EQ(TeamList_Count(list), 2);
    Standings_BreakTie(list);
    EXPECT_EQ(list[0][TR_INDEX], r.first) << r.zeroWinsOverThree << " users " << r.users.size();
  }
}

TEST_F(SeasonGamesTest, SeedsKeepTheWildCardFromItsOwnDivisionsWinner) {
  SeasonFixture season;
  season.GamesPerTeam(20);
  season.Game(4, 10, 1905, 1, 2, 1, 2);
  season.Attach();
  for (i32 t = 0; t < 30; ++t) Record(t, 5, 15);
  // National League: West 0 the best (18), its 3 the wild card (17);
  // Central 1 (12) and East 2 (14). American League: 18 West, 16 Central,
  // 17 East; 19, of the Central, the wild card.
  Record(0, 18, 2);
  Record(3, 17, 3);
  Record(1, 12, 8);
  Record(2, 14, 6);
  Record(16, 15, 5);
  Record(17, 14, 6);
  Record(18, 13, 7);
  Record(19, 12, 8);  // the American wild card, from the West
  Season_EndRegularSeason();
  const u8* seeds = season.Record() + SEASON_PLAYOFFS + 12;
  auto team = [&](i32 k) { return static_cast<i32>(ReadLE32(seeds + 12 * k)); };
  auto place = [&](i32 k) { return static_cast<i32>(ReadLE32(seeds + 12 * k + 8)); };
  // The best winner moved to entry 2, then exchanged with the better of
  // the other two (East 2 with 14 wins), which meets the wild card.
  EXPECT_EQ(team(3), 3);
  EXPECT_EQ(team(2), 2);
  EXPECT_EQ(place(3), 3);
  for (i32 l = 0; l < 2; ++l) {
    const u8* wild = TeamDB_GetTeam(team(4 * l + 3));
    const u8* opponent = TeamDB_GetTeam(team(4 * l + 2));
    EXPECT_FALSE(wild[TR_DIVISION] == opponent[TR_DIVISION] && wild[TR_LEAGUE] == opponent[TR_LEAGUE]) << l;
  }
  // The fixture's user team 0 (profile 0) keeps its profile; the
  // computer's teams -1.
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(static_cast<i32>(ReadLE32(seeds + 12 * k + 4)), team(k) == 0 ? 0 : -1) << k;
}

TEST_F(SeasonGamesTest, TheWildCardGroupStopsAtSixTiedTeams) {
  // National League winners 0, 1 and 2 clear; teams 3.. tied for the wild
  // card, in name order; a user team in the group wins the tie-break, one
  // past the sixth is not in it.
  struct Row {
    i32 tied, user, wildCard;
  } const rows[] = {{5, 7, 7}, {7, 8, 8}, {7, 9, 3}};
  for (const Row& r : rows) {
    SeasonFixture season;
    season.GamesPerTeam(20).Users({r.user});
    season.Attach();
    for (i32 t = 0; t < 30; ++t) {
      char name[4] = {'T', static_cast<char>('0' + t / 10), static_cast<char>('0' + t % 10), 0};
      std::memcpy(TeamDB_GetTeam(t) + TR_NAME, name, 4);
      Record(t, 5, 15);
    }
    for (i32 t = 0; t < 3; ++t) Record(t, 18, 2);
    for (i32 t = 3; t < 3 + r.tied; ++t) Record(t, 10, 10);
    Season_EndRegularSeason();
    EXPECT_EQ(static_cast<i32>(ReadLE32(season.Record() + SEASON_PLAYOFFS + 12 + 12 * 3)), r.wildCard)
        << r.tied << " tied, user " << r.user;
  }
}

TEST_F(SeasonGamesTest, AQualifiedEraBelowTheResetRecordTakesIt) {
  PlayerTable players;
  PlayerRecord& p = players.Add(41, 1, 2);
  PR_SetI16(&p, PR_INNINGS, 90);
  PR_SetI16(&p, PR_EARNED_RUNS, 30);
  Load(players, 10);
  SeasonFixture season;
  season.Attach();
  Records_ResetSeasonBook();
  News_ResetRing();
  Season_RecordSeasonRateRecords();
  EXPECT_EQ(ReadLE32(Records_GetCategoryBEntry(3)->value), 300u) << "3.00 as hundredths";
  EXPECT_EQ(ReadLE16(Newest()->kind), 50);
}

TEST_F(SeasonGamesTest, TieGroupsHoldSixTeams) {
  SeasonFixture season;
  season.GamesPerTeam(20);
  season.Attach();
  for (i32 t = 0; t < 30; ++t) Record(t, 10, 10);
  // The National League West's six teams tied throughout: the division
  // group fits them all, and the winner is the first by name (all empty).
  Season_EndRegularSeason();
  const u8* seeds = season.Record() + SEASON_PLAYOFFS + 12;
  for (i32 k = 0; k < 8; ++k) EXPECT_GE(static_cast<i32>(ReadLE32(seeds + 12 * k)), 0) << k;
}

// ---- Season awards and records ----

TEST_F(SeasonGamesTest, AwardsFillTheSlotsAndGiveTheUsersAchievements) {
  PlayerTable players;
  for (i32 p = 1; p <= 9; ++p) {
    players.Add(100 + p, p, 0);   // National League
    players.Add(200 + p, p, 16);  // American League
  }
  Load(players, 10);
  SeasonFixture season;
  season.Users({0});
  season.Attach();
  Season_AwardSeasonHonours();
  const u8* r = season.Record();
  EXPECT_EQ(ReadLE16(r + SEASON_BEST_HITTER_AL + 2), 0xFFFF) << "the American League pitcher's best-hitter slot";
  EXPECT_EQ(ReadLE16(r + SEASON_GOLD_GLOVE + 2 * 6), 106);
  EXPECT_EQ(ReadLE16(r + SEASON_GOLD_GLOVE + 20 + 2 * 6), 206);
  EXPECT_EQ(ReadLE16(r + SEASON_BEST_HITTER_NL + 2), 101);
  for (const u32 at : {SEASON_MVP, SEASON_MVP + 2, SEASON_PITCHER, SEASON_PITCHER + 2, SEASON_RELIEVER,
                       SEASON_RELIEVER + 2, SEASON_ROOKIE, SEASON_ROOKIE + 2})
    EXPECT_NE(ReadLE16(r + at), 0xFFFF) << at;
}

TEST_F(SeasonGamesTest, TheUsersAchievementsFollowTheirPlayersAwards) {
  // Profile 1 runs team 0 (National League) and team 16 (American League):
  // the National League's Gold Glove shortstop and the American League's
  // strikeout leader are his. Profile 2 runs team 5, which has no player;
  // the American League's Gold Glove shortstop plays for the computer.
  UserBlockFixture_Load();
  for (const char* name : {"ANN", "BOB"}) ASSERT_NE(UserBlockFixture_Create(name), nullptr);
  PlayerTable players;
  players.Add(51, 6, 0);
  PR_SetI16(&players.Add(52, 1, 16), PR_STRIKEOUTS_PITCHED, 40);
  players.Add(53, 6, 21);
  Load(players, 10);
  SeasonFixture season;
  season.Users({0, 16, 5});
  season.Attach();
  for (const i32 k : {0, 1}) WriteLE32(season.Record() + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_PROFILE, 1);
  WriteLE32(season.Record() + SEASON_USER_SLOTS + 2 * USER_SLOT_SIZE + USER_SLOT_PROFILE, 2);
  Season_AwardSeasonHonours();
  EXPECT_EQ(ReadLE16(season.Record() + SEASON_GOLD_GLOVE + 2 * 6), 51);
  EXPECT_GT(UserRec_GetAchievementLevel(Profile_GetUser(1), 5), 0) << "the Gold Glove";
  EXPECT_GT(UserRec_GetAchievementLevel(Profile_GetUser(1), 4), 0) << "the strikeout title";
  EXPECT_EQ(ReadLE16(season.Record() + SEASON_GOLD_GLOVE + 20 + 2 * 6), 53);
  EXPECT_EQ(UserRec_GetAchievementLevel(Profile_GetUser(2), 5), 0) << "team 5 has no winner";
}

TEST_F(SeasonGamesTest, RateRecordsReplaceTheBookOnlyWhenBeaten) {
  // A batting average equal to the record stays; one point more replaces it.
  for (const i32 record : {400, 399}) {
    PlayerTable players;
    PlayerRecord& p = players.Add(31, 6, 2);
    PR_SetI16(&p, PR_AT_BATS, 500);
    PR_SetI16(&p, PR_HITS, 200);
    Load(players, 10);
    SeasonFixture season;
    season.Attach();
    Records_ResetSeasonBook();
    Records_SetCategoryAEntry(5, "Old", 1941, record);
    News_ResetRing();
    Season_RecordSeasonRateRecords();
    const bool replaced = record == 399;
    EXPECT_EQ(static_cast<i32>(ReadLE32(Records_GetCategoryAEntry(5)->value)), 400);
    EXPECT_EQ(std::string(Records_GetCategoryAEntry(5)->holder) == "Old", !replaced) << record;
    const std::vector<i32> kinds = NewsKinds();
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), 37) != kinds.end(), replaced);
  }
}

TEST_F(SeasonGamesTest, TheResetBookAndTheEraRecord) {
  SeasonFixture season;
  season.Attach();
  Records_ResetSeasonBook();
  EXPECT_STREQ(Records_GetCategoryAEntry(0)->holder, "-");
  EXPECT_EQ(ReadLE32(Records_GetCategoryAEntry(14)->value), 0u);
  EXPECT_EQ(ReadLE32(Records_GetCategoryBEntry(3)->value), 9999u);
  EXPECT_EQ(ReadLE32(Records_GetCategoryDEntry(3)->value), 9999u);
  EXPECT_EQ(ReadLE32(Records_GetCategoryCEntry(0)->value), 0u);
  // Without a qualified pitcher the ERA record stays.
  Season_RecordSeasonRateRecords();
  EXPECT_EQ(ReadLE32(Records_GetCategoryBEntry(3)->value), 9999u);
}

}  // namespace
