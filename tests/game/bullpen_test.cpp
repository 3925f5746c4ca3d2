// The bullpen's warm-up: levels by pitches, half-innings and mound visits,
// the recent list, the lineup change at the mound, the queries under the
// options, and save chunk 6.
#include <array>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/rand.h"
#include "game/bullpen.h"
#include "support/ingame_chunks.h"
#include "team_fixture.h"

namespace {

class BullpenTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    // The game view over the fixture's table, each record on its side.
    for (u32 i = 0; i < 2 * SIDE_RECORDS; ++i) slots_[i] = i;
    for (i32 side = 0; side < 2; ++side)
      for (i32 n = 0; n < SIDE_RECORDS; ++n) {
        PR_SetI8(Record(side, n), PR_GAME_SIDE, side);
        PR_SetI8(Record(side, n), PR_ENERGY, 100);
      }
    StatsDB_GetGameView()->first = &slots_[0];
    StatsDB_GetGameView()->last = &slots_[2 * SIDE_RECORDS - 1];
    if (!savedView_) savedView_ = StatsDB_GetCurrentView();
    StatsDB_SetCurrentView(StatsDB_GetGameView());
    SetActiveBullpen(true);
    SetFatigue(false);
    TestChunks_Put(6, nullptr, 0);
    Game_SeedRandom(4321);
    gGame.stepInProgress = 1;  // the draws are a step's
    Bullpen_Init();
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    TestChunks_Put(6, nullptr, 0);
    StatsDB_SetCurrentView(savedView_);
    TeamTest::TearDown();
  }
  static void SetActiveBullpen(bool on) { WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN, on ? 1u : 0u); }
  // "Pitcher Fatigue" of the fielding side (the home team here).
  void SetFatigue(bool on) { WriteLE32(Team_GetControl(FieldingTeam)->bytes + TEAMCONTROL_FATIGUE, on ? 1u : 0u); }
  static i32 Id(i32 side, i32 n) { return 100 + SIDE_RECORDS * side + n; }
  i32 Energy(i32 side, i32 n) { return PR_GetI8(Record(side, n), PR_ENERGY); }
  static void Pitches(int n) {
    for (int i = 0; i < n; ++i) Event_Post(EVT_PITCH_RELEASED, 90, 0);
  }
  static void HalfInnings(int n) {
    for (int i = 0; i < n; ++i) Event_Post(EVT_HALF_INNING, 0, 0);
  }

  StatsSlot slots_[2 * SIDE_RECORDS] = {};
  StatsView* savedView_ = nullptr;
};

TEST_F(BullpenTest, TheLineupPitchersStartInTheGameFullyWarm) {
  EXPECT_EQ(gBullpen.pitcherInGame[0], Id(0, 0));
  EXPECT_EQ(gBullpen.pitcherInGame[1], Id(1, 0));
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 0), 1), 20);
  EXPECT_EQ(Bullpen_GetWarmupPercent(Id(1, 0), 1), 100);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 5), 1), -1) << "in no list";
  EXPECT_EQ(Bullpen_GetWarmupPercent(Id(1, 5), 1), 0);
}

TEST_F(BullpenTest, AColdRelieverIsWarmAfterTenPitchesOrTwoHalfInnings) {
  struct Case {
    int pitches, halfInnings;
    i32 level;
  };
  // Column: pitches released, then half-inning changes -> his level.
  const Case cases[] = {{0, 0, 0}, {1, 0, 2}, {9, 0, 18}, {10, 0, 20}, {14, 0, 20},
                        {0, 1, 15}, {0, 2, 20}, {3, 1, 20}, {2, 1, 19}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
    Pitches(c.pitches);
    HalfInnings(c.halfInnings);
    EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 7), 1), c.level) << c.pitches << " pitches, " << c.halfInnings << " halves";
    EXPECT_EQ(Bullpen_GetWarmupPercent(Id(1, 7), 1), c.level * 100 / 20);
    EXPECT_FLOAT_EQ(Bullpen_GetWarmupFraction(Id(1, 7), 1), 0.01f * static_cast<f32>(c.level * 100 / 20));
  }
}

TEST_F(BullpenTest, ARelieverWhoSatDownResumesNearTwelve) {
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
  Pitches(6);
  ASSERT_EQ(Bullpen_GetWarmupLevel(Id(1, 7), 1), 12);
  ASSERT_EQ(Bullpen_StopWarmup(Id(1, 7), 1), 1);
  EXPECT_EQ(Bullpen_IsWarmingUp(Id(1, 7), 1), 0);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 7), 1), 12) << "from the recent list";
  // Each pitch costs a recent pitcher 1 level when its draw ("Bullpen"
  // 476) is divisible by 4.
  gGame.drawCount = 0;
  Pitches(4);
  ASSERT_EQ(gGame.drawCount, 4) << "one draw per recent pitcher and pitch";
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(gGame.drawFile[i], "Bullpen");
    EXPECT_EQ(gGame.drawLine[i], 476);
  }
  const i32 kept = Bullpen_GetWarmupLevel(Id(1, 7), 1);
  EXPECT_GE(kept, 8);
  EXPECT_LE(kept, 12);
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 7), 1), kept) << "he takes his level back to the mound's slot";
  EXPECT_EQ(Bullpen_IsWarmingUp(Id(1, 7), 1), 1);
  // The same game replays the same losses.
  const i32 first = kept;
  TearDown();
  SetUp();
  Bullpen_StartWarmup(1, Id(1, 7));
  Pitches(6);
  Bullpen_StopWarmup(Id(1, 7), 1);
  Pitches(4);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 7), 1), first);
}

TEST_F(BullpenTest, AFourthToAFullRecentListReplacesTheLowest) {
  // Three relievers sit down at levels 8, 4 and 6 (half-innings make no
  // draws), then a fourth at 10.
  const i32 levels[4] = {8, 4, 6, 10};
  for (int n = 0; n < 4; ++n) {
    ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 3 + n)), 1);
    Bullpen_SetWarmedUp(Id(1, 3 + n), 1);
    gBullpen.warmingLevel[1][0] = levels[n];
    ASSERT_EQ(Bullpen_StopWarmup(Id(1, 3 + n), 1), 1);
  }
  EXPECT_EQ(gBullpen.recent[1][0], Id(1, 3));
  EXPECT_EQ(gBullpen.recent[1][1], Id(1, 6)) << "the level-4 entry went";
  EXPECT_EQ(gBullpen.recentLevel[1][1], 10);
  EXPECT_EQ(gBullpen.recent[1][2], Id(1, 5));
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 4), 1), -1);
  // Every recent level loses 4 a half-inning and leaves below 1.
  HalfInnings(2);
  EXPECT_EQ(gBullpen.recent[1][0], 0);
  EXPECT_EQ(gBullpen.recentLevel[1][1], 2);
  EXPECT_EQ(gBullpen.recent[1][2], 0);
}

TEST_F(BullpenTest, SlotsAndTheirQueries) {
  EXPECT_EQ(Bullpen_HasFreeWarmingSlot(0), 1);
  EXPECT_EQ(Bullpen_HasWarmingPitcher(0), 0);
  ASSERT_EQ(Bullpen_StartWarmup(0, Id(0, 4)), 1);
  ASSERT_EQ(Bullpen_StartWarmup(0, Id(0, 4)), 1) << "already warming";
  ASSERT_EQ(Bullpen_StartWarmup(0, Id(0, 5)), 1);
  EXPECT_EQ(Bullpen_StartWarmup(0, Id(0, 6)), 0) << "both slots taken";
  EXPECT_EQ(Bullpen_HasFreeWarmingSlot(0), 0);
  EXPECT_EQ(Bullpen_HasWarmingPitcher(0), 1);
  EXPECT_EQ(Bullpen_GetWarmingPitcher(0, 0), Id(0, 4));
  EXPECT_EQ(Bullpen_GetWarmingPitcher(0, 1), Id(0, 5));
  EXPECT_EQ(Bullpen_GetWarmingPitcher(0, 2), 0);
  EXPECT_EQ(Bullpen_StopWarmup(Id(0, 6), 0), 0);
  EXPECT_EQ(Bullpen_HasWarmingPitcher(1), 0) << "sides apart";
  // A refused start keeps a recent pitcher's level in the list.
  gBullpen.recent[0][0] = Id(0, 6);
  gBullpen.recentLevel[0][0] = 9;
  EXPECT_EQ(Bullpen_StartWarmup(0, Id(0, 6)), 0);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(0, 6), 0), 9);
  // A mound visit: both warming slots + 7, up to 20.
  gBullpen.warmingLevel[0][0] = 15;
  Bullpen_AddVisitWarmup(0);
  EXPECT_EQ(gBullpen.warmingLevel[0][0], 20);
  EXPECT_EQ(gBullpen.warmingLevel[0][1], 7);
  // Ready pitchers: slot 0 at 20 gives its game-view record once.
  PlayerRecord* ready[2] = {nullptr, nullptr};
  EXPECT_EQ(Bullpen_GetReadyPitchers(0, ready), 1);
  EXPECT_EQ(ready[0], Record(0, 4));
  EXPECT_EQ(ready[1], nullptr);
  EXPECT_EQ(Bullpen_GetReadyPitchers(0, ready), 0) << "nothing changed";
  // Sides outside 0-1 answer nothing.
  EXPECT_EQ(Bullpen_StartWarmup(2, Id(0, 6)), 0);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(0, 4), -1), -1);
}

TEST_F(BullpenTest, OptionsDecideWhatThePitchingCodeSees) {
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
  Pitches(3);
  struct Case {
    const char* what;
    bool active;
    i32 gameMode;
    i32 percent, warming;
  };
  const Case cases[] = {
      {"active bullpen", true, 0, 30, 1},
      {"option off: every pitcher 100 %", false, 0, 100, 0},
      {"Ziv Azuz", true, 3, 100, 1},
  };
  for (const Case& c : cases) {
    SetActiveBullpen(c.active);
    settings->word[GAMESETTINGS_WORD_GAME_MODE] = c.gameMode;
    gGame.settings = settings;
    EXPECT_EQ(Bullpen_GetWarmupPercent(Id(1, 7), 1), c.percent) << c.what;
    EXPECT_EQ(Bullpen_GetWarmupPercent(Id(1, 9), 1), c.active && c.gameMode == 0 ? 0 : 100) << c.what;
    EXPECT_EQ(Bullpen_IsWarmingUp(Id(1, 7), 1), c.warming) << c.what;
  }
}

TEST_F(BullpenTest, FatigueReadinessAndEnergy) {
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
  HalfInnings(2);  // 15, then 20
  EXPECT_EQ(Bullpen_IsReadyToEnter(Id(1, 7), 1), 0) << "fatigue off";
  SetFatigue(true);
  HalfInnings(2);  // counter 1, 2
  EXPECT_EQ(Bullpen_IsReadyToEnter(Id(1, 7), 1), 0);
  EXPECT_EQ(Energy(1, 7), 100);
  HalfInnings(2);  // counter 3, 4: 3 energy each
  EXPECT_EQ(Bullpen_IsReadyToEnter(Id(1, 7), 1), 1);
  EXPECT_EQ(Energy(1, 7), 94);
  // Sitting down costs 10, never below 0.
  PR_SetI8(Record(1, 7), PR_ENERGY, 4);
  ASSERT_EQ(Bullpen_StopWarmup(Id(1, 7), 1), 1);
  EXPECT_EQ(Energy(1, 7), 0);
  // A pitcher who never warmed does not go to the list.
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 8)), 1);
  ASSERT_EQ(Bullpen_StopWarmup(Id(1, 8), 1), 1);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 8), 1), -1);
  EXPECT_EQ(Energy(1, 8), 100);
}

TEST_F(BullpenTest, OnlyAChangeAtTheMoundMovesTheBullpen) {
  ASSERT_EQ(Bullpen_StartWarmup(1, Id(1, 7)), 1);
  Pitches(5);  // 10
  const BullpenState before = gBullpen;
  // A pinch hitter at position 6 of the home side.
  ListAt(1, 6, Record(1, 11));
  Event_Post(EVT_LINEUP_SET, 1, 6);
  EXPECT_EQ(std::memcmp(&before, &gBullpen, sizeof gBullpen), 0) << "untouched";
  // The warming reliever takes the mound with his level; his slot frees.
  ListAt(1, 1, Record(1, 7));
  Event_Post(EVT_LINEUP_SET, 1, 1);
  EXPECT_EQ(gBullpen.pitcherInGame[1], Id(1, 7));
  EXPECT_EQ(gBullpen.pitcherInGameLevel[1], 10);
  EXPECT_EQ(Bullpen_HasWarmingPitcher(1), 0);
  // Pitches warm the fielding side's pitcher in game by 2.
  Pitches(2);
  EXPECT_EQ(gBullpen.pitcherInGameLevel[1], 14);
  EXPECT_EQ(gBullpen.pitcherInGameLevel[0], 20);
  // A cold pitcher from nowhere enters at 0.
  ListAt(1, 1, Record(1, 10));
  Event_Post(EVT_LINEUP_SET, 1, 1);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 10), 1), 0);
}

// ---- Save chunk 6 ----

std::array<u8, BULLPEN_SAVE_SIZE> SavedChunk() {
  std::array<u8, BULLPEN_SAVE_SIZE> bytes{};
  EXPECT_EQ(Bullpen_Save(bytes.data()), BULLPEN_SAVE_SIZE);
  return bytes;
}

TEST_F(BullpenTest, ChunkSixRoundTripsFieldByField) {
  EXPECT_EQ(Bullpen_Save(nullptr), BULLPEN_SAVE_SIZE);
  Bullpen_StartWarmup(0, Id(0, 3));
  Bullpen_StartWarmup(1, Id(1, 4));
  Bullpen_StartWarmup(1, Id(1, 5));
  gBullpen.warmingLevel[1][1] = 20;
  gBullpen.warmingCounter[1][1] = 2;
  gBullpen.recent[0][2] = Id(0, 8);
  gBullpen.recentLevel[0][2] = 11;
  Pitches(3);
  const BullpenState state = gBullpen;
  const auto bytes = SavedChunk();
  // The layout: words in the record's order, little-endian.
  struct Field {
    const char* name;
    u32 offset;
    i32 value;
  };
  const Field fields[] = {
      {"warming[0][0]", BULLPEN_SAVE_WARMING, Id(0, 3)},
      {"warming[1][1]", BULLPEN_SAVE_WARMING + 12, Id(1, 5)},
      {"warmingLevel[1][1]", BULLPEN_SAVE_WARMING_LEVEL + 12, 20},
      {"warmingCounter[1][1]", BULLPEN_SAVE_WARMING_COUNTER + 12, 2},
      {"pitcherInGame[1]", BULLPEN_SAVE_IN_GAME + 4, Id(1, 0)},
      {"pitcherInGameLevel[1]", BULLPEN_SAVE_IN_GAME_LEVEL + 4, 20},
      {"recent[0][2]", BULLPEN_SAVE_RECENT + 8, Id(0, 8)},
      {"recentLevel[0][2]", BULLPEN_SAVE_RECENT_LEVEL + 8, state.recentLevel[0][2]},
  };
  for (const Field& f : fields) EXPECT_EQ(static_cast<i32>(ReadLE32(bytes.data() + f.offset)), f.value) << f.name;
  // Restored through the game set-up: the same record, the same bytes.
  TestChunks_Put(6, bytes.data(), static_cast<u32>(bytes.size()));
  gBullpen = BullpenState{};
  Bullpen_Init();
  EXPECT_EQ(std::memcmp(&state, &gBullpen, sizeof state), 0);
  EXPECT_EQ(SavedChunk(), bytes);
  // The first half-inning change after a restore counts nothing; the next does.
  HalfInnings(1);
  EXPECT_EQ(gBullpen.warmingLevel[0][0], state.warmingLevel[0][0]);
  ASSERT_EQ(state.warmingLevel[0][0], 6);
  HalfInnings(1);
  EXPECT_EQ(gBullpen.warmingLevel[0][0], 20) << "6 + 15, held to 20";
}

TEST_F(BullpenTest, ABadChunkIsRefused) {
  Bullpen_StartWarmup(1, Id(1, 4));
  Pitches(2);
  const auto good = SavedChunk();
  std::vector<u8> longer(good.begin(), good.end());
  longer.push_back(0);
  for (u32 size : {0u, 4u, BULLPEN_SAVE_SIZE - 1}) {
    gBullpen.warmingLevel[1][0] = 17;
    EXPECT_EQ(Bullpen_Restore(good.data(), size), 0) << size;
    EXPECT_EQ(gBullpen.warmingLevel[1][0], 17) << "state untouched";
  }
  EXPECT_EQ(Bullpen_Restore(longer.data(), static_cast<u32>(longer.size())), 0);
  EXPECT_EQ(Bullpen_Restore(nullptr, BULLPEN_SAVE_SIZE), 0);
  // The game set-up starts fresh when the buffer holds no saved game.
  TestChunks_Put(6, nullptr, 0);
  Bullpen_Init();
  EXPECT_EQ(Bullpen_HasWarmingPitcher(1), 0);
  EXPECT_EQ(gBullpen.pitcherInGameLevel[1], 20);
  HalfInnings(1);  // not a restore: this change counts
  Bullpen_StartWarmup(1, Id(1, 4));
  HalfInnings(1);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Id(1, 4), 1), 15);
}

TEST_F(BullpenTest, ARestoreHoldsLevelsAndDropsStrangers) {
  std::array<u8, BULLPEN_SAVE_SIZE> bytes{};
  auto put = [&bytes](u32 offset, i32 value) { WriteLE32(bytes.data() + offset, static_cast<u32>(value)); };
  put(BULLPEN_SAVE_WARMING, Id(0, 3));
  put(BULLPEN_SAVE_WARMING_LEVEL, 900);
  put(BULLPEN_SAVE_WARMING + 4, 5000);  // nobody in the game view
  put(BULLPEN_SAVE_WARMING_LEVEL + 4, 12);
  put(BULLPEN_SAVE_WARMING_COUNTER + 4, 3);
  put(BULLPEN_SAVE_WARMING + 8, Id(0, 4));  // side 1's slot: a side-0 player is a stranger there
  put(BULLPEN_SAVE_IN_GAME + 4, Id(1, 0));
  put(BULLPEN_SAVE_IN_GAME_LEVEL + 4, -7);
  put(BULLPEN_SAVE_RECENT + 12, Id(1, 9));
  put(BULLPEN_SAVE_RECENT_LEVEL + 12, 21);
  ASSERT_EQ(Bullpen_Restore(bytes.data(), BULLPEN_SAVE_SIZE), 1);
  EXPECT_EQ(gBullpen.warming[0][0], Id(0, 3));
  EXPECT_EQ(gBullpen.warmingLevel[0][0], 20);
  EXPECT_EQ(gBullpen.warming[0][1], 0);
  EXPECT_EQ(gBullpen.warmingLevel[0][1], 0);
  EXPECT_EQ(gBullpen.warmingCounter[0][1], 0);
  EXPECT_EQ(gBullpen.warming[1][0], 0);
  EXPECT_EQ(gBullpen.pitcherInGameLevel[1], 0);
  EXPECT_EQ(gBullpen.recent[1][0], Id(1, 9));
  EXPECT_EQ(gBullpen.recentLevel[1][0], 20);
}

}  // namespace
