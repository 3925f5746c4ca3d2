// Whole simulated games over the sample league: each game's decided plays
// tallied against its box score, the ends of games, the bus during a game,
// the rest of a game from the pause, and the same seed giving the same
// games.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../tools/seasonsim/seasonsim.h"
#include "base/event.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "season/sim.h"
#include "season/sim_local.h"

namespace {

// One decided play as its log line gives it.
struct Play {
  i32 side = 0, outs = 0, bases = 0, away = 0, home = 0;
  std::string kind;
  i32 listeners = 0;  // the bus's listeners while it was decided
};
std::vector<Play> sPlays;

void Collect(const char* line) {
  Play p;
  char kind[32] = {};
  if (std::sscanf(line, "sim play side=%d kind=%31s outs=%d bases=%d runs=%d-%d", &p.side, kind, &p.outs, &p.bases,
                  &p.away, &p.home) == 6) {
    p.kind = kind;
    p.listeners = Event_GetListenerCount();
    sPlays.push_back(p);
  }
}

// The direct events, passed on to the box score.
std::vector<EventMessage> sEvents;
void Forward(const EventMessage* m) {
  sEvents.push_back(*m);
  GStats_OnGameEvent(m);
}

class SimGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Mem_GetCurrentPool();
    std::string error;
    ASSERT_TRUE(SeasonSim_LoadSampleLeague(&error)) << error;
    ASSERT_TRUE(SeasonSim_SchedulePairings(&pairings_, &error)) << error;
    ASSERT_EQ(pairings_.size(), 2430u);
    sPlays.clear();
    sEvents.clear();
    Sim_SetPlaySink(Collect);
    u8* pregame = Pregame_GetSettings();
    pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(-1));
    WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(-1));
  }
  void TearDown() override {
    Sim_SetPlaySink(nullptr);
    Sim_SetEventSink(nullptr);
    Sim_SetData(nullptr);
    Sim_ForgetTables();
    Stadium_ForgetDB();
    TeamDB_Forget();
    std::memset(&gGameStats, 0, sizeof gGameStats);  // the last simulated game
    StatsDB_ForgetForTests();
    Event_Init();
    Mem_SetCurrentPool(saved_);
  }
  std::vector<std::pair<i32, i32>> pairings_;
  MemPool* saved_ = nullptr;
};

// Plays of a kind by a side. A steal or caught stealing after the half's
// third out (the second runner is still considered) counts for nothing in
// the box score, so neither here.
i32 Count(const std::vector<Play>& plays, i32 side, const char* kind) {
  const std::string k = kind;
  i32 n = 0;
  for (const Play& p : plays) {
    if (p.side != side || p.kind != k) continue;
    if (k == "steal" && p.outs >= 3) continue;
    if (k == "caughtstealing" && p.outs > 3) continue;
    ++n;
  }
  return n;
}

TEST_F(SimGameTest, EveryPlayAgreesWithTheBoxScoreOverAThousandGames) {
  Rand_Seed(&gRandSecond, 1);
  i64 plateAppearances = 0;
  for (i32 g = 0; g < 1000; ++g) {
    const auto [visitor, home] = pairings_[static_cast<size_t>(g * 7 % 2430)];
    sPlays.clear();
    SeasonSim_PlayGame(visitor, home, nullptr);
    // SeasonSim_PlayGame commits the box score; its lines stay readable.
    const std::string what = "game " + std::to_string(g);
    ASSERT_FALSE(sPlays.empty()) << what;
    const SeasonSimTally box[2] = {SeasonSim_TallySide(0), SeasonSim_TallySide(1)};
    const Play& last = sPlays.back();
    // The box score books a play's runs by the next batter or the half's
    // end, after the play's line: the last line may lag its last play's
    // runners (at most four).
    EXPECT_LE(last.away, box[0].runs) << what;
    EXPECT_LE(last.home, box[1].runs) << what;
    EXPECT_LE(box[0].runs + box[1].runs - last.away - last.home, 4) << what;
    EXPECT_NE(box[0].runs, box[1].runs) << what << ": every game has a winner";
    for (i32 side = 0; side < 2; ++side) {
      const SeasonSimTally& b = box[side];
      const i32 singles = Count(sPlays, side, "single"), doubles = Count(sPlays, side, "double");
      const i32 triples = Count(sPlays, side, "triple"), homers = Count(sPlays, side, "homerun");
      EXPECT_EQ(GStats_GetTeamHits(side), singles + doubles + triples + homers) << what << " side " << side;
      EXPECT_EQ(b.doubles, doubles) << what;
      EXPECT_EQ(b.triples, triples) << what;
      EXPECT_EQ(GStats_GetTeamHomeRuns(side), homers) << what;
      EXPECT_EQ(GStats_GetTeamWalks(side), Count(sPlays, side, "walk")) << what;
      EXPECT_EQ(GStats_GetTeamHitByPitch(side), Count(sPlays, side, "hbp")) << what;
      EXPECT_EQ(GStats_GetTeamStrikeouts(side), Count(sPlays, side, "strikeout")) << what;
      EXPECT_EQ(GStats_GetTeamStolenBases(side), Count(sPlays, side, "steal")) << what;
      // The players' lines, which the season's statistics take.
      EXPECT_EQ(b.hits, singles + doubles + triples + homers) << what << " side " << side << " (lines)";
      EXPECT_EQ(b.stolenBases, Count(sPlays, side, "steal")) << what << " (lines)";
      EXPECT_EQ(b.caughtStealing, Count(sPlays, side, "caughtstealing")) << what;
      // A side's fielders make the errors the other side reaches on.
      EXPECT_EQ(box[side ^ 1].errors, Count(sPlays, side, "error")) << what;
      plateAppearances += b.plateAppearances;
    }
    // Three outs in every half but a walk-off's last; outs after the third
    // (a second caught stealing in one call) count for nothing.
    i32 halves[2] = {0, 0}, prevOuts = 0, prevSide = -1;
    for (const Play& p : sPlays) {
      if (p.side != prevSide) prevOuts = 0;
      if (p.outs >= 3 && prevOuts < 3) ++halves[p.side];
      prevOuts = p.outs;
      prevSide = p.side;
    }
    const i32 innings = GStats_GetInning();
    EXPECT_GE(innings, 9) << what;
    EXPECT_EQ(halves[0], innings) << what << ": the visitors bat every inning";
    const bool walkOff = last.side == 1 && last.outs < 3;
    const bool homeSkipped = box[1].runs > box[0].runs && !walkOff;
    EXPECT_EQ(halves[1], innings - (walkOff || homeSkipped ? 1 : 0)) << what;
  }
  EXPECT_GT(plateAppearances, 70000);
}

TEST_F(SimGameTest, AGameRaisesTheInningsToNineAndHoldsOnlyItsTwoListeners) {
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS, 3);
  Rand_Seed(&gRandSecond, 5);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 20);
  Sim_PlayGame(3, 20);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS), 9u) << "left changed";
  EXPECT_GE(GStats_GetInning(), 9);
  ASSERT_FALSE(sPlays.empty());
  for (const Play& p : sPlays) ASSERT_EQ(p.listeners, 2) << "\"Game Stats\" and \"Simulation\" only";
  EXPECT_EQ(Event_GetListenerCount(), 0) << "none after";
  EXPECT_TRUE(GStats_IsGameOver());
}

TEST_F(SimGameTest, TheSameSeedGivesTheSameGamesAndLeague) {
  struct Run {
    std::vector<u8> box, league;
    std::vector<std::string> plays;
  };
  auto play = [this]() {
    Run run;
    std::string error;
    EXPECT_TRUE(SeasonSim_LoadSampleLeague(&error)) << error;
    Rand_Seed(&gRandSecond, 77);
    for (i32 g = 0; g < 30; ++g) {
      sPlays.clear();
      SeasonSim_PlayGame(pairings_[static_cast<size_t>(g)].first, pairings_[static_cast<size_t>(g)].second, nullptr);
      const u8* b = reinterpret_cast<const u8*>(&gGameStats);
      run.box.insert(run.box.end(), b, b + sizeof gGameStats);
      for (const Play& p : sPlays)
        run.plays.push_back(p.kind + std::to_string(p.side) + std::to_string(p.outs) + std::to_string(p.away) +
                            "-" + std::to_string(p.home));
    }
    const u8* h = gStatsDB.league.header;
    run.league.assign(h, h + STATS_FILE_HEADER_SIZE + StatsFile_GetCount(h) * PLAYER_RECORD_SIZE);
    return run;
  };
  const Run a = play(), b = play();
  EXPECT_EQ(a.plays, b.plays);
  EXPECT_TRUE(a.box == b.box) << "the box scores' bytes";
  EXPECT_TRUE(a.league == b.league) << "the league's bytes";
}

// A played game left from the pause: the lineups as they stand, the box
// score as it stands, the rest simulated.
class SimFinishTest : public SimGameTest {
 protected:
  void StartPlayedGame(i32 inning, i32 half) {
    Rand_Seed(&gRandSecond, 11);
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(4, 22);
    Lineup_PrepareForGame(4, 22, 1);
    GStats_Init(0, 1, 9);
    GStats_EnsurePlayerLines();
    const EventMessage start = {EVT_HALF_INNING, static_cast<u32>(half), static_cast<u32>(inning)};
    GStats_OnGameEvent(&start);
    Sim_SetEventSink(Forward);
  }
};

TEST_F(SimFinishTest, TheBottomOfTheNinthWithTwoOutsGoesOnFromThere) {
  StartPlayedGame(9, 1);
  Sim_FinishGame(0, 4, 22, 9, 1, 2);
  ASSERT_FALSE(sEvents.empty());
  EXPECT_NE(sEvents.front().code, EVT_HALF_INNING) << "no new half";
  ASSERT_FALSE(sPlays.empty());
  EXPECT_EQ(sPlays.front().side, 1);
  EXPECT_GE(sPlays.front().outs, 2) << "the outs kept";
  EXPECT_EQ(sEvents.back().code, EVT_GAME_OVER);
  EXPECT_NE(GStats_GetTeamRuns(0), GStats_GetTeamRuns(1)) << "a winner";
  EXPECT_GE(gGame.inning, 9);
  EXPECT_EQ(gGame.outs, 3) << "the game reads as finished";
  EXPECT_EQ(Event_GetListenerCount(), 0);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_CONTROLLER), static_cast<u32>(-1));
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_CONTROLLER), static_cast<u32>(-1));
}

TEST_F(SimFinishTest, AHalfJustEndedIsNotReplayedAndTheTopIsFollowedByItsBottom) {
  StartPlayedGame(4, 0);
  Sim_FinishGame(0, 4, 22, 4, 0, 3);
  ASSERT_FALSE(sEvents.empty());
  EXPECT_EQ(sEvents.front().code, EVT_HALF_INNING);
  EXPECT_EQ(sEvents.front().a, 1u) << "the bottom of the fourth";
  EXPECT_EQ(sEvents.front().b, 4u);
  ASSERT_FALSE(sPlays.empty());
  EXPECT_EQ(sPlays.front().side, 1);
  EXPECT_EQ(sEvents.back().code, EVT_GAME_OVER);
  EXPECT_NE(GStats_GetTeamRuns(0), GStats_GetTeamRuns(1));
  EXPECT_GE(gGame.inning, 9);
}

}  // namespace
