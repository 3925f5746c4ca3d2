// The dugout benches: lines from the ballpark markers and the seating of
// the players who are not on the field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "anim/bench.h"
#include "anim/look.h"
#include "game/team_fixture.h"
#include "platform/kit/kit_objects.h"
#include "render/stadium.h"
#include "support/marker_world.h"

namespace {

// A collision world of marker triangles only: each (id, centroid) becomes
// one small triangle around that centroid.
KitWorld* MarkerWorld(const std::vector<std::pair<u32, KitV3>>& markers) {
  std::vector<std::pair<u32, std::vector<KitV3>>> polygons;
  for (const auto& [id, c] : markers)
    polygons.push_back({id, {{c.x - 1.0f, c.y - 1.0f, c.z}, {c.x + 2.0f, c.y - 1.0f, c.z}, {c.x - 1.0f, c.y + 2.0f, c.z}}});
  return MarkerWorld(polygons);
}

class BenchTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    Stadium_InitWorldFrom(nullptr);
    Char_InitBenches();
  }
  void TearDown() override {
    Stadium_InitWorldFrom(nullptr);
    if (world_) Kit_WorldDestroy(world_);
    TeamTest::TearDown();
  }
  void UseMarkers(const std::vector<std::pair<u32, KitV3>>& markers) {
    world_ = MarkerWorld(markers);
    Stadium_InitWorldFrom(world_);
    Char_InitBenches();
  }
  // The home side fields with its players 0-8 in field slots 0-8; the
  // visitors bat with player 2 at the plate.
  void TakeTheField() {
    BattingTeam = VisitorTeam;
    FieldingTeam = HomeTeam;
    for (i32 slot = 0; slot < 9; ++slot) FieldSlot_SetPlayer(slot, PlayerOf(1, slot));
    FieldSlot_SetPlayer(FIELDSLOT_BATTER, PlayerOf(0, 2));
  }
  KitWorld* world_ = nullptr;
};

TEST_F(BenchTest, SpacingIsHeldBetweenFiveEighthsAndOneAndAHalf) {
  // Home line 24 ft long along +x; visitor line 61 ft along +y.
  UseMarkers({{11, {10, -40, 0}}, {12, {34, -40, 0}}, {13, {-40, 10, 1}}, {14, {-40, 71, 1}}});
  struct Case {
    i32 home;
    f32 length, spacing, angle, facing;
  };
  const Case cases[] = {
      {1, 24.0f, 0.625f, 0.0f, -1.5707963f},
      {0, 61.0f, 1.5f, 1.5707963f, 0.0f},
  };
  for (const Case& c : cases) {
    const BenchLine* line = Char_GetBenchLine(c.home);
    EXPECT_EQ(line->homeSide, static_cast<u32>(c.home));
    EXPECT_NEAR(line->length, c.length, 1e-4f) << c.home;
    EXPECT_FLOAT_EQ(line->spacing, c.spacing) << c.home;
    EXPECT_NEAR(line->angle, c.angle, 1e-6f) << c.home;
    EXPECT_NEAR(line->facing, c.facing, 1e-6f) << c.home;
  }
  // A seated spot lies at start + R(angle) (along x spacing, across).
  TakeTheField();
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  struct Spot {
    i32 slot;
    f32 x, y, z;
  };
  const Spot spots[] = {
      {9, 10.0f + 6.0f * 0.625f, -40.0f, 0.0f},         // home line, along 6
      {1, -40.0f, 10.0f + 4.5f * 1.5f, 1.0f},           // visitor line, along 4.5
      {7, -40.0f + 3.0f, 10.0f + 19.0f * 1.5f, 1.0f},   // visitor line, (19, -3)
  };
  for (const Spot& s : spots) {
    const CharBody* body = Char_GetBackgroundSlot(s.slot);
    ASSERT_NE(body, nullptr) << s.slot;
    EXPECT_NEAR(body->position[0], s.x, 1e-4f) << s.slot;
    EXPECT_NEAR(body->position[1], s.y, 1e-4f) << s.slot;
    EXPECT_NEAR(body->position[2], s.z, 1e-4f) << s.slot;
    EXPECT_NEAR(body->facing, Char_GetBenchLine(s.slot >= 9 ? 1 : 0)->facing, 1e-6f) << s.slot;
  }
}

TEST_F(BenchTest, TheOnDeckSpotTakesTheNextBatter) {
  TakeTheField();
  VisitorTeam->battingOrderIndex = 2;  // the third batter is up
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  Player* onDeck = Char_GetBenchPlayer(0);
  ASSERT_NE(onDeck, nullptr);
  EXPECT_EQ(onDeck, Team_GetNextBatter(VisitorTeam));
  EXPECT_EQ(onDeck->lineupPosition, 4);
  EXPECT_EQ(onDeck->fieldSlot, 9);
  EXPECT_EQ(onDeck->character->actionState, BENCH_STATE_SEATED);
  const f32* circle = Stadium_GetMarkerPosition(STADIUM_MARKER_ONDECK_AWAY);
  EXPECT_EQ(onDeck->character->position[0], circle[0]);
  EXPECT_EQ(onDeck->character->position[1], circle[1]);
  // He plays the on-deck motion with the on-deck bat, without blending, and
  // hands his look to that bat, which is then out of his hands.
  EXPECT_EQ(onDeck->character->motionId & 0xFFF, 352);
  EXPECT_EQ(gGameBats[1].holderChar, onDeck->character);
  EXPECT_EQ(gGameBats[1].holderLook, &onDeck->character->model->look);
  EXPECT_EQ(gGameBats[1].inHand, 0);
  // A given on-deck player takes the spot instead; the earlier one leaves it.
  Player* given = PlayerOf(0, 7);
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, given);
  EXPECT_EQ(Char_GetBenchPlayer(0), given);
  EXPECT_EQ(given->fieldSlot, 9);
  EXPECT_NE(Char_GetBenchPlayer(1), nullptr);
}

TEST_F(BenchTest, FieldersOnTheFieldAreNotSeatedAndPitchersOnlyInTheSecondPass) {
  // The home side: players 0 (on the mound) and 9 are pitchers; 9-11 are free.
  PR_SetI8(Record(1, 0), PR_POSITION, 1);
  PR_SetI8(Record(1, 9), PR_POSITION, 1);
  TakeTheField();
  // Both sides wear a known uniform, so a built look shows its parts.
  static const u8 visitorBlock[2] = {3, 0}, homeBlock[2] = {7, 1};
  const u8* savedBlocks[2] = {VisitorTeam->teamBlock, HomeTeam->teamBlock};
  VisitorTeam->teamBlock = visitorBlock;
  HomeTeam->teamBlock = homeBlock;
  Look_SetTeamPair(0, 7, 1);
  Look_SetTeamPair(1, 3, 0);
  StandIn_ClearLog();
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  const Player* expected[BENCH_FIELDING_SPOTS] = {PlayerOf(1, 10), PlayerOf(1, 11), PlayerOf(1, 9)};
  for (i32 k = 0; k < BENCH_FIELDING_SPOTS; ++k) {
    EXPECT_EQ(Char_GetBenchPlayer(BENCH_BATTING_SPOTS + k), expected[k]) << "fielding spot " << k;
    if (!expected[k]) continue;
    EXPECT_EQ(expected[k]->fieldSlot, -1);
    EXPECT_EQ(expected[k]->character->actionState, BENCH_STATE_SEATED);
  }
  for (i32 slot = 0; slot < 9; ++slot) {
    const Player* fielder = PlayerOf(1, slot);
    EXPECT_EQ(fielder->character->actionState, 0) << slot;
    for (i32 k = 0; k < BENCH_SLOT_COUNT; ++k) EXPECT_NE(Char_GetBenchPlayer(k), fielder) << slot;
  }
  // The batting side: the batter at the plate is not seated; everyone else
  // (eleven players, one on deck) fills all nine spots, pitchers last.
  for (i32 k = 0; k < BENCH_BATTING_SPOTS; ++k) {
    const Player* p = Char_GetBenchPlayer(k);
    ASSERT_NE(p, nullptr) << k;
    EXPECT_NE(p, PlayerOf(0, 2)) << k;
  }
  // Seated figures play their spot's motion without blending; the dugout
  // look is built for each of them.
  // (The dugout composer shows L20[0] and no L15 part; the on-deck batter's
  // look is a batter's.)
  i32 benchLooks = 0;
  for (i32 k = 0; k < BENCH_SLOT_COUNT; ++k) {
    const Player* p = Char_GetBenchPlayer(k);
    if (!p) continue;
    const PlayerLook& look = p->character->model->look;
    if (look.side >= 0 && look.enabled[123] && !look.enabled[124] && !look.enabled[125]) ++benchLooks;
  }
  EXPECT_EQ(benchLooks, 8 + 3);
  VisitorTeam->teamBlock = savedBlocks[0];
  HomeTeam->teamBlock = savedBlocks[1];
  Look_SetTeamPair(0, -1, -1);
  Look_SetTeamPair(1, -1, -1);
  // Seating again first takes the seated figures off the bench.
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  EXPECT_EQ(Char_GetBenchPlayer(BENCH_BATTING_SPOTS + 2), PlayerOf(1, 9));
  EXPECT_EQ(Char_GetBenchPlayer(BENCH_BATTING_SPOTS + 3), nullptr);
}

TEST_F(BenchTest, TheDuelWithoutACurrentBatterLeavesTheCircleEmptyAndStopsAtTheFirstEmptySpot) {
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  TakeTheField();
  gGameBats[1].visible = 1;
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  EXPECT_EQ(Char_GetBenchPlayer(0), nullptr);
  EXPECT_EQ(gGameBats[1].visible, 0) << "the on-deck bat is not shown";
  EXPECT_NE(Char_GetBenchPlayer(1), nullptr);
  // The home side has three free players (no pitchers among them): the
  // filling stops at the fourth spot.
  for (i32 k = 0; k < BENCH_FIELDING_SPOTS; ++k)
    EXPECT_EQ(Char_GetBenchPlayer(BENCH_BATTING_SPOTS + k) != nullptr, k < 3) << k;
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 0;
}

}  // namespace
