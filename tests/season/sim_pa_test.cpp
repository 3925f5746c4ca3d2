// The plate appearance over two fixture lineups: walks forcing the runners
// on, and the play-by-play's log and draws.
#include <gtest/gtest.h>

#include <vector>

#include "base/event.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "league/ratings.h"
#include "sim_play_support.h"

namespace {

std::vector<EventMessage> sPaEvents;
void RecordPaEvent(const EventMessage* m) { sPaEvents.push_back(*m); }

class SimPlate : public SimPlayTest {
 protected:
  void SetUp() override {
    SimPlayTest::SetUp();
    sPaEvents.clear();
    Sim_SetEventSink(RecordPaEvent);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS, 9);
    for (i32 side = 0; side < 2; ++side) Sim_SetupPitcher(side);
  }
  void TearDown() override {
    Sim_SetEventSink(nullptr);
    SimPlayTest::TearDown();
  }
};

TEST_F(SimPlate, FourWalksForceTheRunnersOnAndTheFourthScoresTheFirst) {
  // Walk chance 100 x 100 / 8.9 / 100: every batter walks unless hit by
  // the pitch, which forces the runners the same way.
  for (i32 p = 1; p <= 9; ++p) PR_SetI8(Player(0, p), PR_BAT_RATING_5, 100);
  PR_SetI8(Player(1, 1), PR_WALK_FACTOR, 100);
  Rand_Seed(&gRandSecond, 3);
  i32 outs = 0, newBatter = 1, over = 0;
  for (i32 i = 0; i < 4; ++i) {
    Sim_PlayPlateAppearance(0, 1, &outs, &newBatter, &over);
    EXPECT_EQ(newBatter, 1) << "each call a whole plate appearance";
  }
  EXPECT_EQ(outs, 0);
  EXPECT_EQ(over, 0);
  // Batting index i is the player at position i + 1.
  std::vector<std::pair<u32, u32>> runners;
  std::vector<u32> awarded;
  for (const EventMessage& m : sPaEvents) {
    if (m.code == EVT_WALK || m.code == EVT_HIT_BY_PITCH) awarded.push_back(m.a);
    else if (m.code == EVT_RUNNER_BASE) runners.emplace_back(m.a, m.b);
    else ADD_FAILURE() << "unexpected event " << static_cast<int>(m.code);
  }
  EXPECT_EQ(awarded, (std::vector<u32>{1, 2, 3, 4}));
  const std::vector<std::pair<u32, u32>> forced = {
      {1, 1},                                   // the first batter to first
      {1, 2}, {2, 1},                           // the lead runner first
      {1, 3}, {2, 2}, {3, 1},
      {1, 4}, {2, 3}, {3, 2}, {4, 1},           // the fourth walk scores him
  };
  EXPECT_EQ(runners, forced);
  EXPECT_EQ(data_.bases[1], Player(0, 4));
  EXPECT_EQ(data_.bases[2], Player(0, 3));
  EXPECT_EQ(data_.bases[3], Player(0, 2));
  EXPECT_EQ(data_.nextBatter[0], 4);
}

TEST_F(SimPlate, OnlyAWatchedGameLogsItsPlays) {
  for (const int watched : {0, 1}) {
    if (watched) Sim_StartPlayByPlay();
    else Sim_StopPlayByPlay();
    SimLog_Reset();
    const i32 before = SimLog_GetCount();  // the first inning's header
    data_.nextBatter[0] = 0;
    for (PlayerRecord*& b : data_.bases) b = nullptr;
    Rand_Seed(&gRandSecond, 21);
    i32 outs = 0, newBatter = 1, over = 0;
    for (i32 i = 0; i < 30 && outs < 3; ++i) Sim_PlayPlateAppearance(0, 1, &outs, &newBatter, &over);
    if (watched) EXPECT_GT(SimLog_GetCount(), before) << "every play logged";
    else EXPECT_EQ(SimLog_GetCount(), before) << "nothing logged";
  }
  Sim_StopPlayByPlay();
}

}  // namespace

namespace {

// The "Simulation" listener's answer to a player put into a lineup
// position: the batter slot, the base or the pitcher's block follow him.
class SimListener : public SimPlate {
 protected:
  int Put(i32 side, i32 position, PlayerRecord* player, PlayerRecord* replaced) {
    Lineup_GetState()->sides[side].slots[position].player = Lineup_RefOf(player);
    Lineup_GetState()->lastReplaced = Lineup_RefOf(replaced);
    const EventMessage m = {EVT_LINEUP_SET, static_cast<u32>(side), static_cast<u32>(position)};
    return Sim_OnEvent(&m);
  }
};

TEST_F(SimListener, APinchHitterTakesTheBatterSlotAndTheBox) {
  data_.nextBatter[0] = 2;  // position 3 is up
  PlayerRecord* hitter = Player(1, 7);
  EXPECT_EQ(Put(0, 3, hitter, Player(0, 3)), 1);
  EXPECT_EQ(data_.side[0].slots[2].player, hitter);
  EXPECT_EQ(data_.bases[0], hitter);
}

TEST_F(SimListener, APinchRunnerTakesTheBaseOfTheManHeReplaces) {
  data_.nextBatter[0] = 0;
  data_.bases[2] = Player(0, 5);
  PlayerRecord* runner = Player(1, 8);
  EXPECT_EQ(Put(0, 5, runner, Player(0, 5)), 1);
  EXPECT_EQ(data_.bases[2], runner);
  EXPECT_EQ(data_.bases[0], nullptr) << "not the batter";
}

TEST_F(SimListener, ARelieverAtPositionOneBecomesThePitcher) {
  PlayerRecord* reliever = Player(0, 1);  // a pitcher by his primary position
  ASSERT_EQ(PR_GetI8(reliever, PR_POSITION), 1);
  EXPECT_EQ(Put(1, 1, reliever, Player(1, 1)), 1);
  EXPECT_EQ(data_.side[1].pitcher.pitcher, reliever);
  // A position player put on the mound is no reliever: the block stays.
  EXPECT_EQ(Put(1, 1, Player(0, 6), reliever), 1);
  EXPECT_EQ(data_.side[1].pitcher.pitcher, reliever);
}

}  // namespace
