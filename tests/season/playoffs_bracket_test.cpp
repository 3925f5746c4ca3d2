// A whole 8-team 5-7-7 bracket of computer seeds over the sample league,
// simulated game by game to a champion: every series ends with its needed
// wins and never more games than its length, the final's home field
// follows the league flag, the pitchers of record are pitchers of the two
// teams and the series statistics' team totals are the box scores' sums.
// A log line per game (playoffs game SERIES GAME AWAY-RUNS HOME-RUNS) goes
// to VARDLE_TEST_GAME_LOG. The same seed gives the same record twice.
#include <cstdio>
#include <vector>

#include "base/rand.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "playoffs_fixture.h"
#include "season/playoffs_local.h"
#include "season_support.h"

namespace {

class PlayoffsBracket : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    static const LeagueTables tables = SampleLeague();
    TeamDB_Forget();  // the season tests' small table makes way for the sample's
    LoadTables(tables);
  }
  // The seeds: two leagues' best four by index, places 1-4 in each half.
  static PlayoffTemplate Template() {
    PlayoffTemplate t{8, 0, Playoffs_ConstantFormat(), {}};
    const i32 teams[8] = {1, 4, 7, 10, 17, 20, 23, 26};
    for (i32 s = 0; s < 8; ++s) t.seeds[s] = {teams[s], -1, s % 4 + 1};
    return t;
  }
  i32 finalsChecked_ = 0;
  struct Totals {
    i32 ab = 0, h = 0, hr = 0;
  };

  // Plays the bracket to its champion; checks each game and series.
  void Play(u8* record, u32 seed) {
    Rand_Seed(&gRandGame, seed);
    Rand_Seed(&gRandSecond, seed);
    Playoffs_Build(record, Template());
    Playoffs_SeedFirstRound();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_PLAYOFFS;
    std::vector<Totals> totals(8);
    for (i32 k = 6; k >= 0; --k) {
      Playoffs_ResolveSeries(record, 0);
      WriteLE32(record + PLAYOFFS_CURRENT, static_cast<u32>(k));
      PlayoffSeries* s = Playoffs_GetCurrentSeries();
      ASSERT_NE(s, nullptr);
      ASSERT_GE(s->word[PLAYOFF_SERIES_WORD_SEED], 0) << "series " << k << " has both seeds";
      ASSERT_GE(s->word[PLAYOFF_SERIES_WORD_SEED + 1], 0) << "series " << k;
      const i32 length = s->word[PLAYOFF_SERIES_WORD_LENGTH];
      while (s->word[PLAYOFF_SERIES_WORD_WINNER] == -1) {
        const i32 g = s->word[PLAYOFF_SERIES_WORD_PLAYED];
        ASSERT_LT(g, length) << "series " << k << " runs past its length";
        Playoffs_SetUpSeriesGame(s);
        const i32 away = static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM));
        const i32 home = static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_TEAM));
        const char homeLeague = static_cast<char>(TeamDB_GetTeam(home)[TR_LEAGUE]);
        const char awayLeague = static_cast<char>(TeamDB_GetTeam(away)[TR_LEAGUE]);
        if (k == 0 && (g == 0 || g == 1) && homeLeague != awayLeague) {
          // No season: the American League team is at home in games 1 and 2.
          EXPECT_NE(homeLeague, 'N') << "final game " << g + 1;
          ++finalsChecked_;
        }
        Playoffs_SimulateSeriesGame();
        ASSERT_EQ(s->word[PLAYOFF_SERIES_WORD_PLAYED], g + 1);
        const bool played = GStats_IsGameOver() != 0;
        char line[96];
        std::snprintf(line, sizeof line, "playoffs game %d %d %d %d", k, g + 1, GStats_GetTeamRuns(0),
                      GStats_GetTeamRuns(1));
        Host_TestGameLogLine(line);
        if (!played) continue;  // a game the quick simulation left unplayed records no pitchers
        for (const int which : {PLAYOFF_SERIES_WORD_WIN_PITCHER, PLAYOFF_SERIES_WORD_LOSS_PITCHER}) {
          const PlayerRecord* p = StatsDB_FindLeaguePlayerById(s->word[which + g]);
          ASSERT_NE(p, nullptr) << "series " << k << " game " << g + 1;
          EXPECT_EQ(PR_GetI8(p, PR_POSITION), 1);
          const i32 team = PR_GetI8(p, PR_TEAM);
          EXPECT_TRUE(team == away || team == home) << team;
        }
        for (i32 side = 0; side < 2; ++side) {
          const i32 team = side ? home : away;
          const i32 seedOfSide = Playoffs_GetSeriesTeam(s, 0) == team ? s->word[PLAYOFF_SERIES_WORD_SEED]
                                                                      : s->word[PLAYOFF_SERIES_WORD_SEED + 1];
          Totals& t = totals[static_cast<size_t>(seedOfSide)];
          if (g == 0) t = Totals{};
          t.ab += GStats_GetTeamAtBats(side);
          t.h += GStats_GetTeamHits(side);
          t.hr += GStats_GetTeamHomeRuns(side);
        }
      }
      const i32 need = length / 2 + 1;
      const i32 w = s->word[PLAYOFF_SERIES_WORD_WINNER];
      EXPECT_EQ(Playoffs_CountSeriesWins(s, w), need) << "series " << k;
      EXPECT_LT(Playoffs_CountSeriesWins(s, 1 - w), need) << "series " << k;
      for (i32 side = 0; side < 2; ++side) {
        const i32 seedOfSide = s->word[PLAYOFF_SERIES_WORD_SEED + side];
        const u8* block = Playoffs_GetStatsBlock(seedOfSide);
        const Totals& t = totals[static_cast<size_t>(seedOfSide)];
        EXPECT_EQ(SeriesStat_GetTeamInt(block, 28), t.ab) << "AB of seed " << seedOfSide;
        EXPECT_EQ(SeriesStat_GetTeamInt(block, 29), t.h) << "H of seed " << seedOfSide;
        EXPECT_EQ(SeriesStat_GetTeamInt(block, 26), t.hr) << "HR of seed " << seedOfSide;
      }
    }
    EXPECT_NE(Playoffs_GetChampionSide(), -1);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_NONE;
  }
};

TEST_F(PlayoffsBracket, ABracketOfComputerSeedsIsSimulatedToItsChampion) {
  std::vector<u8> first(PLAYOFFS_SIZE), second(PLAYOFFS_SIZE);
  Play(first.data(), 12345);
  Playoffs_Detach();
  Host_TestGameLogClose();
  // The same seed over the same league: the same record.
  TearDown();
  SetUp();
  Play(second.data(), 12345);
  u32 element = 0;
  const PlayoffsField* differs = Playoffs_FirstDifference(first.data(), second.data(), &element);
  EXPECT_EQ(differs, nullptr) << (differs ? differs->name : "") << " element " << element;
  EXPECT_EQ(first, second);
  EXPECT_EQ(finalsChecked_, 4) << "the final was between the leagues, both runs";
}

}  // namespace
