// Playoff series play: home field, the next game's set-up, recording games
// with their pitchers of record, owner events, the rest between games and
// the trophy menu.
#include <string>
#include <vector>

#include "base/standin_log.h"
#include <cstdio>

#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "playoffs_support.h"
#include "season/playoffs_local.h"
#include "season/season_shell.h"

namespace {

using PlayoffsSeriesTest = PlayoffsPlayTest;

// The seeds at home in games 1..length.
std::string HomeSeeds(const PlayoffSeries* s) {
  std::string out;
  for (i32 g = 0; g < s->word[PLAYOFF_SERIES_WORD_LENGTH]; ++g)
    out += static_cast<char>('0' + Playoffs_GetGameSide(s, g, 1));
  return out;
}

// Best of 7 between places 1 and 3: the place-1 team at home in games 1,
// 2, 6 and 7; best of 3: games 1 and 3; best of 5: 1, 2 and 5.
TEST_F(PlayoffsSeriesTest, HomeFieldFollowsTheBetterPlace) {
  struct Case {
    i32 row;  // of the 4-team table: the first round's length
    i32 placeA, placeB;
    const char* home;  // seed at home in each game
  } cases[] = {
      {6, 3, 1, "1100011"},  // 7-7: seed 1 has place 1
      {6, 1, 3, "0011100"},  // seed 0 has place 1: side 1 is still seed 0
      {2, 3, 1, "101"},      // 3-3
      {4, 3, 1, "11001"},    // 5-5
      {0, 2, 2, "1"},        // equal places: side 0 (seed 1, the later seed)
  };
  for (const Case& c : cases) {
    PlayoffsFixture p({1, 2, 4, 5}, c.row);
    // Built again with the case's places; the visitor is the other seed.
    PlayoffTemplate t{4, 1, Playoffs_FormatReference(1, c.row), {{1, -1, c.placeA}, {2, -1, c.placeB}, {4, -1, 3}, {5, -1, 4}}};
    Playoffs_Build(p.Record(), t);
    Playoffs_SeedFirstRound();
    EXPECT_EQ(HomeSeeds(p.Series(1)), c.home) << "row " << c.row << " places " << c.placeA << "/" << c.placeB;
    for (i32 g = 0; g < p.Series(1)->word[PLAYOFF_SERIES_WORD_LENGTH]; ++g)
      EXPECT_EQ(Playoffs_GetGameSide(p.Series(1), g, 0), 1 - Playoffs_GetGameSide(p.Series(1), g, 1));
  }
  EXPECT_EQ(Playoffs_GetGameSide(nullptr, 0, 1), -1);
}

// The final: without a season record the American League team is at home
// in games 1 and 2 when the National League team is side 0; with a season
// whose flag gives the National League home field, the other way round.
TEST_F(PlayoffsSeriesTest, TheFinalsHomeFieldFollowsTheLeagueFlag) {
  PlayoffsFixture p({kNational, kAmerican});
  ASSERT_EQ(Playoffs_GetSeriesTeam(p.Series(0), 0), kAmerican) << "seed 0 (the better place) is side 1";
  // Side 0 is the American League team here: it is the better side
  // without a season.
  EXPECT_EQ(HomeSeeds(p.Series(0)), "1100011");
  std::swap(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED], p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED + 1]);
  EXPECT_EQ(HomeSeeds(p.Series(0)), "1100011") << "the American League team (seed 1) at home in games 1, 2";
  SeasonFixture season;
  season.Attach();  // before its regular season's end: no playoffs of its own
  ASSERT_EQ(Playoffs_Attach(p.Record()), 1);
  ASSERT_EQ(Season_NLHasHomeField(), 1);
  EXPECT_EQ(HomeSeeds(p.Series(0)), "0011100") << "the National League team (seed 0) at home in games 1, 2";
  Season_SetHomeFieldLeague(nullptr, 0);
  EXPECT_EQ(HomeSeeds(p.Series(0)), "1100011");
  Season_Detach();
}

// The situation codes by round and last possible game; night game, the
// home ballpark, the user indices and the control words.
TEST_F(PlayoffsSeriesTest, SettingUpTheNextGame) {
  struct Case {
    i32 series, played;  // of an 8-team 5-7-7 bracket
    i32 code;
  } cases[] = {{3, 0, 1}, {3, 4, 2}, {1, 2, 3}, {1, 6, 4}, {0, 0, 5}, {0, 6, 6}};
  u8* pregame = Pregame_GetSettings();
  const auto word = [&](u32 at) { return static_cast<i32>(ReadLE32(pregame + at)); };
  for (const Case& c : cases) {
    PlayoffsFixture p({kNational, kAmerican, 5, 6, 7, 8, 9, 10});
    PlayoffSeries s = *p.Series(c.series);
    s.word[PLAYOFF_SERIES_WORD_SEED] = 1;
    s.word[PLAYOFF_SERIES_WORD_SEED + 1] = 0;
    s.word[PLAYOFF_SERIES_WORD_PLAYED] = c.played;
    p.Install(c.series, s);
    EXPECT_EQ(Playoffs_SetUpSeriesGame(Playoffs_GetCurrentSeries()), 0) << "two computer teams";
    EXPECT_EQ(word(PREGAME_OFFSET_MENU_WORD), c.code) << c.series << " after " << c.played;
    EXPECT_EQ(word(PREGAME_OFFSET_CONDITIONS), 1);
    const i32 home = word(PREGAME_OFFSET_HOME_TEAM);
    EXPECT_EQ(home, Playoffs_SeedTeam(Playoffs_GetGameSide(Playoffs_GetCurrentSeries(), c.played, 1)));
    EXPECT_EQ(word(PREGAME_OFFSET_AWAY_TEAM), home == kNational ? kAmerican : kNational);
    EXPECT_EQ(word(PREGAME_OFFSET_BALLPARK), home == kNational ? 6 : 11);
  }
  // Users: {seed 0 user, seed 1 user} -> away and home user, controllers,
  // answer. Game 1 of a final without a season: seed 0 (American) at home.
  struct Users {
    i32 user0, user1;
    i32 away, home, awayPad, homePad, answer;
  } users[] = {
      {-1, -1, -1, -1, 4, 5, 0},
      {2, -1, -1, 2, 4, 5, 1},
      {-1, 3, 3, -1, 4, 5, 1},
      {2, 3, 3, 2, 5, 4, 1},
  };
  for (const Users& u : users) {
    PlayoffsFixture p({kAmerican, kNational});
    p.User(0, u.user0).User(1, u.user1).Current(0);
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_USER, 7);
    WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, 7);
    EXPECT_EQ(Playoffs_SetUpSeriesGame(Playoffs_GetCurrentSeries()), u.answer);
    EXPECT_EQ(word(PREGAME_OFFSET_HOME_TEAM), kAmerican);
    EXPECT_EQ(word(PREGAME_OFFSET_AWAY_USER), u.away);
    EXPECT_EQ(word(PREGAME_OFFSET_HOME_USER), u.home);
    EXPECT_EQ(word(PREGAME_OFFSET_AWAY_CONTROLLER), u.awayPad);
    EXPECT_EQ(word(PREGAME_OFFSET_HOME_CONTROLLER), u.homePad);
  }
}

// The box score's first side (the visitors) is the series' side 1: its
// runs go to side 1; the pitchers of record are the players' ids.
TEST_F(PlayoffsSeriesTest, RecordingAGameMatchesTheSidesByTeam) {
  PlayoffsFixture p({kNational, kAmerican});
  p.Current(0);
  ASSERT_EQ(Playoffs_GetSeriesTeam(p.Series(0), 1), kNational);
  Box(kNational, 5, kAmerican, 2);
  Pitcher(0, 101, true);
  Pitcher(1, 201, false);
  Playoffs_RecordGameStats();
  EXPECT_EQ(Playoffs_RecordGame(1), SYM_Trny_SeriesSchedule_Menu);
  const PlayoffSeries* s = p.Series(0);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_PLAYED], 1);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_RUNS], 2) << "side 0, the American League team";
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_RUNS + 7], 5) << "side 1, the visitors";
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER], 101);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER], 201);
  // The second game the home team's pitcher wins.
  Box(kAmerican, 1, kNational, 4);
  Pitcher(0, 202, false);
  Pitcher(1, 102, true);
  Playoffs_RecordGameStats();
  Playoffs_RecordGame(1);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_RUNS + 1], 1);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_RUNS + 8], 4);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER + 1], 102);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER + 1], 202);
  EXPECT_EQ(Playoffs_CountSeriesWins(s, 1), 2);
  // Not played: nothing recorded.
  EXPECT_EQ(Playoffs_RecordGame(0), SYM_Trny_SeriesSchedule_Menu);
  EXPECT_EQ(s->word[PLAYOFF_SERIES_WORD_PLAYED], 2);
}

// A decided series, or one whose games played equals its length, takes no
// more games: nothing is written.
TEST_F(PlayoffsSeriesTest, ARecordingIntoAFullOrDecidedSeriesIsRefused) {
  for (const bool decided : {false, true}) {
    PlayoffsFixture p({kNational, kAmerican}, 0);  // best of 1
    p.Current(0);
    if (decided) p.Series(0)->word[PLAYOFF_SERIES_WORD_WINNER] = 1;
    else p.Games(0, {{3, 1}});
    const std::vector<u8> before(p.Record(), p.Record() + PLAYOFFS_SIZE);
    Box(kNational, 5, kAmerican, 2);
    Pitcher(0, 101, true);
    Playoffs_RecordGameStats();
    EXPECT_EQ(Playoffs_RecordGame(1), SYM_Trny_SeriesSchedule_Menu);
    EXPECT_EQ(std::vector<u8>(p.Record(), p.Record() + PLAYOFFS_SIZE), before) << (decided ? "decided" : "full");
  }
}

// The game that decides a series for the user's team sends 27 and no 28; a
// won game of an open series 27; a lost game of an open series 28; a lost
// game that ends the series neither.
std::vector<i32> sOwnerEvents;
void NoteOwnerEvent(const char* line) {
  int code = 0;
  if (std::sscanf(line, "franchise owner event=%d", &code) == 1) sOwnerEvents.push_back(code);
}

TEST_F(PlayoffsSeriesTest, OwnerEventsOfTheUsersTeam) {
  Franchise_SetLogSink(NoteOwnerEvent);
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0);
  WriteLE16(career.data() + GMC_YEAR, 2004);
  GMCareer_Attach(career.data());
  ASSERT_EQ(GMCareer_IsActive(), 1);
  Season_SetSideTeam(0, kNational);
  struct Case {
    const char* what;
    std::initializer_list<std::pair<i32, i32>> before;  // side 0 (National), side 1 (American)
    i32 awayRuns, homeRuns;                              // the National League team visits
    i32 event;                                           // -1 none
  } cases[] = {
      {"a win that ends it", {{1, 0}, {1, 0}, {1, 0}}, 5, 1, 27},
      {"a win", {}, 5, 1, 27},
      {"a loss, the series goes on", {}, 1, 5, 28},
      {"a loss that ends it", {{0, 1}, {0, 1}, {0, 1}}, 1, 5, -1},
  };
  for (const Case& c : cases) {
    PlayoffsFixture p({kAmerican, kNational});
    p.Current(0).Games(0, c.before);
    ASSERT_EQ(Playoffs_GetSeriesTeam(p.Series(0), 0), kNational);
    Box(kNational, c.awayRuns, kAmerican, c.homeRuns);
    sOwnerEvents.clear();
    Playoffs_RecordGame(1);
    EXPECT_EQ(sOwnerEvents, c.event >= 0 ? std::vector<i32>{c.event} : std::vector<i32>{}) << c.what;
  }
  Franchise_SetLogSink(nullptr);
  GMCareer_Detach();
}

// Between games: energy back for the active pitchers (their pitch count in
// the game, or a day's rest), the rotation slot moving on (wrapping at the
// rotation size; back to 1 when the rested ace is due again).
TEST_F(PlayoffsSeriesTest, TheTickRestsPitchersAndMovesTheRotation) {
  struct Case {
    const char* what;
    i32 next, size, aceEnergy;  // the ace rests a day first: +20
    i32 expectedNext;
  } cases[] = {
      {"the next slot", 1, 3, 50, 2},
      {"wrapping at the rotation size", 3, 3, 50, 1},
      {"the rested ace from slot 3 on", 3, 5, 80, 1},
      {"the ace not rested", 3, 5, 70, 4},
      {"the rested ace before slot 3", 2, 5, 80, 3},
  };
  for (const Case& c : cases) {
    {
      PlayoffsFixture p({kNational, kAmerican});
      p.Current(0);
      TeamDB_GetTeam(kNational)[TR_NEXT_ROTATION] = static_cast<u8>(c.next);
      TeamDB_GetTeam(kNational)[TR_ROTATION_SIZE] = static_cast<u8>(c.size);
      PR_SetI8(Rec(101), PR_ENERGY, c.aceEnergy);
      Box(kNational, 3, kAmerican, 2);
      Pitcher(0, 102, true, 30);
      Playoffs_TickTeamBetweenGames(0);
      EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(kNational)[TR_NEXT_ROTATION]), c.expectedNext) << c.what;
    }
    TearDown();
    SetUp();
  }
  // Energy: 30 pitches in the game +10; a day's rest for one without a
  // line +20 (stamina 102); none on the disabled list or off the roster.
  PlayoffsFixture p({kNational, kAmerican});
  PR_SetI8(Rec(103), PR_DL_DAYS, 4);
  PR_SetI8(Rec(101), PR_MAJOR_ROSTER, 0);
  Box(kNational, 3, kAmerican, 2);
  Pitcher(0, 102, true, 30);
  Playoffs_TickTeamBetweenGames(0);
  EXPECT_EQ(PR_GetI8(Rec(102), PR_ENERGY), 60);
  EXPECT_EQ(PR_GetI8(Rec(103), PR_ENERGY), 50);
  EXPECT_EQ(PR_GetI8(Rec(101), PR_ENERGY), 50);
  EXPECT_EQ(PR_GetI8(Rec(201), PR_ENERGY), 50) << "the other side's tick is its own";
  Playoffs_TickTeamBetweenGames(1);
  EXPECT_EQ(PR_GetI8(Rec(201), PR_ENERGY), 70);
}

// The injury substitutions of the game: each pair exchange places, then
// the player taken out goes down for the best healthy minor-leaguer; the
// disabled list counts down and a player whose injury is over comes back
// for the roster's demotion candidate.
TEST_F(PlayoffsSeriesTest, TheTickRepairsTheRosterAfterInjuries) {
  PlayoffsFixture p({kNational, kAmerican});
  Box(kNational, 3, kAmerican, 2);
  LineupSide& side = Lineup_GetState()->sides[0];
  side.substitutionCount = 1;
  side.substitutions[0] = Lineup_RefOf(Rec(113));
  side.substitutions[1] = Lineup_RefOf(Rec(114));
  PR_SetI8(Rec(115), PR_DL_DAYS, 10);
  PR_SetI8(Rec(115), PR_INJURY_DAYS, 1);
  PR_SetI8(Rec(116), PR_DL_DAYS, 10);
  PR_SetI8(Rec(116), PR_INJURY_DAYS, 3);
  const i8 before113 = PR_GetI8(Rec(113), PR_MAJOR_ROSTER);
  Playoffs_TickTeamBetweenGames(0);
  EXPECT_EQ(PR_GetI8(Rec(114), PR_MAJOR_ROSTER), before113) << "the pair exchanged places";
  EXPECT_EQ(PR_GetI8(Rec(115), PR_INJURY_DAYS), 0);
  EXPECT_EQ(PR_GetI8(Rec(116), PR_INJURY_DAYS), 2);
}

// The trophy screen by the round and the winner's league; none for a
// computer-run winner; the menu after it is kept.
TEST_F(PlayoffsSeriesTest, TheTrophyMenuByRoundAndLeague) {
  struct Case {
    i32 series;
    i32 winnerTeam;
    i32 user;
    i32 menu;
  } cases[] = {
      {3, kNational, 1, SYM_Trophy_ScreenDivision_Menu}, {1, kNational, 1, SYM_Trophy_ScreenNLCS_Menu},
      {1, kAmerican, 1, SYM_Trophy_ScreenALCS_Menu},     {0, kAmerican, 1, SYM_Trophy_ScreenWS_Menu},
      {0, kAmerican, -1, 0},
  };
  for (const Case& c : cases) {
    const i32 other = c.winnerTeam == kNational ? kAmerican : kNational;
    PlayoffsFixture p({c.winnerTeam, other, 5, 6, 7, 8, 9, 10});
    p.User(0, c.user);
    PlayoffSeries s = *p.Series(c.series);
    s.word[PLAYOFF_SERIES_WORD_SEED] = 1;
    s.word[PLAYOFF_SERIES_WORD_SEED + 1] = 0;
    s.word[PLAYOFF_SERIES_WORD_WINNER] = 1;
    p.Install(c.series, s);
    EXPECT_EQ(Playoffs_GetTrophyMenu(SYM_Trny_Play_Menu), c.menu) << c.series << " " << c.winnerTeam;
    EXPECT_EQ(ReadLE16(p.Record() + PLAYOFFS_AFTER_TROPHY), SYM_Trny_Play_Menu);
  }
  PlayoffsFixture open;
  open.Current(3);
  EXPECT_EQ(Playoffs_GetTrophyMenu(SYM_Trny_Play_Menu), 0) << "still open";
}

}  // namespace
