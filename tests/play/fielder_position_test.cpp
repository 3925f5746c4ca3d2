// Fielder positioning: default spots from the alignments and the
// ballpark's outfield rows, hold spots, cover spots, base-cover timing,
// the base-path strips and the modes' first rules.
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/ball.h"
#include "leaguegen.h"
#include "play/ai.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/fielder_throw_neighbours.h"
#include "play/fielder_position.h"
#include "play/play.h"
#include "play_fixture.h"
#include "render/stadium.h"

namespace {

constexpr f32 kDeg = 3.14159265358979f / 180.0f;

// Shared ground for the positioning tests: both sides attached, an empty AI state, a fresh ball
// and nobody assigned to a mode. Each test then places only the players it needs and calls the
// positioning functions directly, so whatever it does not set keeps what the base fixture left.
class FielderPositionTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    AI_ClearState();
    gBall = Ball{};
    gGame.playState = PLAYSTATE_BATTER_READY;
    gGame.framesInState = 0;
    // Must be under three: with three outs the mode update sends fielders off the field instead of
    // running the mode under test.
    gGame.outs = 0;
    PlayBase_ClearModeAssignees();
  }
  void TearDown() override {
    // The loaded ballpark records point into db_, which dies with the fixture, so the stadium code
    // has to let go of them first.
    Stadium_ForgetDB();
    gGame.playState = 0;
    PlayTest::TearDown();
  }
  // Action state 12 counts as on the field, while a test passing 0 gets a man the cover search
  // skips. The mode is written straight into the fielder; a test that needs him entered as the man
  // assigned to it also calls PlayBase_ForceMode.
  Player* Fielder(i32 slot, f32 x, f32 y, u8 mode, u8 actionState = 12) {
    Player* p = Place(slot);
    p->team = FieldingTeam;
    p->fieldSlot = static_cast<i8>(slot);
    p->character->active = 1;
    p->character->actionState = actionState;
    p->character->position[0] = x;
    p->character->position[1] = y;
    p->fielder->mode = mode;
    return p;
  }
  // The sample league's ballpark table with row 0's outfield row r set.
  void LoadParks(u32 row, i16 centreDistance, i8 centreAngle) {
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/stadiums.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // ASSERT_ macros leave the function they stand in with a plain return, so this helper has to
    // return void and hands its data back through db_.
    ASSERT_TRUE(LeagueGen_BuildStadiumDB(text.str(), std::string(VARDLE_SOURCE_DIR) + "/data/ballpark", &db_, &error))
        << error;
    ASSERT_EQ(Stadium_LoadDBFromMemory(db_.data(), static_cast<u32>(db_.size())), 1);
    // Turns the record's address into an offset in db_ and back into a writable pointer. This
    // holds only while the loader keeps its records inside the buffer it was given; with a copy,
    // the subtraction would span two arrays.
    u8* r = db_.data() + (Stadium_GetRecord(0)->bytes - db_.data());
    u8* g = r + STADIUM_OUTFIELD + row * STADIUM_OUTFIELD_ROW_SIZE + 4;  // the center fielder
    // The distance is a little-endian 16-bit number of feet, followed by one signed byte of
    // degrees. Both are patched after loading, so the lookup has to read the row at call time to
    // see them.
    WriteLE16(g, static_cast<u16>(centreDistance));
    g[2] = static_cast<u8>(centreAngle);
    // Has to select the same record that was patched above, number 0.
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = 0;
  }
  std::vector<u8> db_;
};

TEST_F(FielderPositionTest, DefaultSpotsOfTheInfield) {
  struct Case {
    u8 alignment;
    i32 slot;
    Vec3 spot;
  };
  const Case cases[] = {
      {1, FIELDSLOT_FIRST_BASE, {94.638f, 8.280f, 0.0f}},  // 95 ft at 5 degrees
      {0, FIELDSLOT_SHORTSTOP, {70.0f, 121.244f, 0.0f}},   // 140 ft at 60 degrees
      {7, FIELDSLOT_THIRD_BASE, {7.844f, 89.658f, 0.0f}},  // 90 ft at 85 degrees
      {9, FIELDSLOT_SECOND_BASE, {121.244f, 70.0f, 0.0f}}, // outside the rows: row 0
      {3, FIELDSLOT_PITCHER, {42.78f, 42.78f, 1.33f}},
      {3, FIELDSLOT_CATCHER, {-0.5f, -0.5f, 0.0f}},
  };
  // Angles run from the first-base line (x) toward the third-base line (y), so a spot is distance
  // times cosine and sine: 140 ft at 60 degrees gives x = 140 x 0.5 = 70 and y = 140 x 0.866 =
  // 121.244.
  for (const Case& c : cases) {
    gPlayState.alignment = c.alignment;
    Vec3 out{};
    Fielder_GetDefaultPosition(c.slot, &out);
    EXPECT_NEAR(out.x, c.spot.x, 1e-3f) << int(c.alignment) << " " << c.slot;
    EXPECT_NEAR(out.y, c.spot.y, 1e-3f) << int(c.alignment) << " " << c.slot;
    EXPECT_NEAR(out.z, c.spot.z, 1e-3f) << int(c.alignment) << " " << c.slot;
  }
}

TEST_F(FielderPositionTest, CenterFieldShadesTowardTheBatter) {
  LoadParks(2, 400, 45);
  gPlayState.secondAlignment = 2;
  struct Case {
    const char* what;
    bool batter, left;
    f32 degrees;
  };
  // The shade is one degree on the row's 45. A smaller angle is nearer the first-base line, so a
  // left-handed batter moves him to 44 and a right-handed one to 46.
  const Case cases[] = {
      {"left-handed batter", true, true, 44.0f},
      {"right-handed batter", true, false, 46.0f},
      {"nobody at bat", false, false, 45.0f},
  };
  for (const Case& c : cases) {
    // The second argument decides whether the slot is filled. The last case leaves it empty, and
    // the check after the loop relies on that: with nobody at bat the row's 40 degrees come back
    // unshaded.
    Place(FIELDSLOT_BATTER, c.batter);
    if (c.batter) Batter()->batsLeftNow = c.left;
    Vec3 out{};
    Fielder_GetDefaultPosition(FIELDSLOT_CENTER_FIELD, &out);
    EXPECT_NEAR(out.x, 400.0f * std::cos(c.degrees * kDeg), 1e-2f) << c.what;
    EXPECT_NEAR(out.y, 400.0f * std::sin(c.degrees * kDeg), 1e-2f) << c.what;
  }
  // A row index outside 0-8 reads row 0.
  LoadParks(0, 390, 40);
  gPlayState.secondAlignment = 12;
  Vec3 out{};
  Fielder_GetDefaultPosition(FIELDSLOT_CENTER_FIELD, &out);
  EXPECT_NEAR(out.x, 390.0f * std::cos(40.0f * kDeg), 1e-2f);
}

TEST_F(FielderPositionTest, PlacingTeleportsSlotsTwoToEight) {
  gPlayState.alignment = 1;
  Player* first = Fielder(FIELDSLOT_FIRST_BASE, 0.0f, 0.0f, 1);
  Player* pitcher = Fielder(FIELDSLOT_PITCHER, 10.0f, 10.0f, 1);
  Fielder_PlaceAtDefaultPositions();
  EXPECT_NEAR(first->character->position[0], 94.64f, 0.01f);
  EXPECT_NEAR(first->character->position[1], 8.28f, 0.01f);
  // The previous position moves along with the current one, so the jump of about 95 ft does not
  // look like one step of running.
  EXPECT_EQ(first->character->previousPosition[0], first->character->position[0]) << "a teleport";
  EXPECT_EQ(pitcher->character->position[0], 10.0f) << "the pitcher stays";
}

TEST_F(FielderPositionTest, MiddleInfieldersHoldAtSecond) {
  struct Case {
    i32 slot;
    u8 mode;
    Vec3 spot;
  };
  // Mode 10 serves both middle infielders, and the slot picks the side: their spots lie 8 ft and
  // 12 ft either way of (90, 90), at (82, 102) and (98, 78).
  const Case cases[] = {
      {FIELDSLOT_SHORTSTOP, 10, {82.0f, 102.0f, 0.0f}},
      {FIELDSLOT_SECOND_BASE, 10, {98.0f, 78.0f, 0.0f}},
      {FIELDSLOT_FIRST_BASE, 9, {87.625f, 2.375f, 0.0f}},
      {FIELDSLOT_THIRD_BASE, 11, {10.625f, 87.875f, 0.0f}},
  };
  gGame.playState = PLAYSTATE_DELIVERY;
  gGame.framesInState = 5;
  for (const Case& c : cases) {
    Player* p = Fielder(c.slot, 120.0f, 120.0f, c.mode, 2);
    Fielder_UpdateByMode(p);
    EXPECT_NEAR(p->character->position[0], c.spot.x, 1e-4f) << c.slot;
    EXPECT_NEAR(p->character->position[1], c.spot.y, 1e-4f) << c.slot;
    // The first update puts him on the spot from (120, 120); the placed flag is checked only after
    // this second one, made while he already stands there.
    Fielder_UpdateByMode(p);
    EXPECT_EQ(p->fielder->placed, 1u) << c.slot;
  }
}

TEST_F(FielderPositionTest, CoverSpotsLieTwentyFeetFromTheBase) {
  struct Case {
    i32 base;
    Vec3 from;
    f32 sign;  // -1 toward the mound, +1 beyond the base
  };
  const Case cases[] = {
      {1, {81.375f, 8.625f, 0.0f}, -1.0f},  // 8 ft inside first
      {1, {100.0f, 0.0f, 0.0f}, 1.0f},
      {2, {80.0f, 80.0f, 0.0f}, -1.0f},
      {2, {100.0f, 95.0f, 0.0f}, 1.0f},
      {4, {-3.0f, 2.0f, 0.0f}, 1.0f},
  };
  for (const Case& c : cases) {
    const Vec3& b = kAIBasePoints[c.base];
    // The spot lies on the line from (43, 43) through the base, on whichever side of the base the
    // fielder already is. For a base at (90, 90) the 20 ft are 14.14 along each axis: (75.86,
    // 75.86) toward the mound or (104.14, 104.14) beyond.
    const f32 ux = b.x - 43.0f, uy = b.y - 43.0f, n = std::hypot(ux, uy);
    Vec3 out{};
    Fielder_GetCoverSpot(c.base, c.from, &out);
    EXPECT_NEAR(out.x, b.x + c.sign * 20.0f * ux / n, 1e-3f) << c.base;
    EXPECT_NEAR(out.y, b.y + c.sign * 20.0f * uy / n, 1e-3f) << c.base;
  }
}

TEST_F(FielderPositionTest, CoverNearestGoesToTheCoverSpotWhenAnotherCovers) {
  // A runner just starting keeps the play unsettled.
  Place(FIELDSLOT_RUNNER_FIRST)->character->actionState = 11;
  gGame.playState = PLAYSTATE_LANDED_FAIR;
  gAIState.playStepCount = 100;
  Player* p = Fielder(FIELDSLOT_FIRST_BASE, 81.375f, 8.625f, 2);
  // Indexed by the base number itself, first base at 1, unlike framesToBase and throwFrames, which
  // use base - 1.
  p->baseDistance[1] = 8.0f;
  p->baseDistance[0] = p->baseDistance[2] = p->baseDistance[3] = 80.0f;
  p->interceptOwnFrames = 500;
  Player* cover = Fielder(FIELDSLOT_PITCHER, 60.0f, 20.0f, 5);
  // Enters the pitcher as the man assigned to mode 5, covering first. PlayBase_ClearModeAssignees
  // takes that back for the second half.
  PlayBase_ForceMode(cover, 5);
  Fielder_UpdateByMode(p);
  Vec3 spot{};
  Fielder_GetCoverSpot(1, Vec3{81.375f, 8.625f, 0.0f}, &spot);
  EXPECT_NEAR(p->fielder->target[0], spot.x, 1e-4f);
  EXPECT_NEAR(p->fielder->target[1], spot.y, 1e-4f);
  EXPECT_EQ(p->fielder->moveFlag, 1);
  EXPECT_EQ(p->fielder->frameLimit, 999999);
  // Nobody else covers first: his own spot.
  PlayBase_ClearModeAssignees();
  Fielder_UpdateByMode(p);
  Vec3 own{};
  // This test sets no alignment, so the expected spot comes from the function itself rather than
  // from fixed numbers.
  Fielder_GetDefaultPosition(FIELDSLOT_FIRST_BASE, &own);
  EXPECT_NEAR(p->fielder->target[0], own.x, 1e-4f);
}

TEST_F(FielderPositionTest, BaseCoveredWhenTheCoverManBeatsTheThrowByFiveFrames) {
  // The second baseman covers: set at the bag (ready in 0.2 s, 12 frames)
  // or on his way to the pivot spot 40 ft off (40 / 22 s, 109 frames).
  struct Case {
    const char* what;
    u8 state;
    i32 cover;  // -1 nobody, else his cover state
    i32 throwFrames;
    i32 base;
    bool covered;
  };
  // Covered means cover frames minus throw frames below -5, so he needs a lead of six: 12 - 18 =
  // -6 passes, 12 - 17 = -5 does not. In the pick-off states the throw frames are ignored and his
  // own time must be under 100.
  const Case cases[] = {
      {"12 vs 20", PLAYSTATE_BALL_HELD, 5, 20, 2, true},
      {"12 vs 18", PLAYSTATE_BALL_HELD, 5, 18, 2, true},
      {"12 vs 17: exactly -5", PLAYSTATE_BALL_HELD, 5, 17, 2, false},
      {"12 vs 16", PLAYSTATE_BALL_HELD, 5, 16, 2, false},
      {"nobody covers", PLAYSTATE_BALL_HELD, -1, 500, 2, false},
      {"pick-off: under 100 frames", PLAYSTATE_PITCHER_SET, 5, 0, 1, true},
      {"pick-off: 109 frames", PLAYSTATE_PICKOFF, 11, 0, 1, false},
      {"base 0", PLAYSTATE_BALL_HELD, 5, 500, 0, false},
  };
  for (const Case& c : cases) {
    gGame.playState = c.state;
    Vec3 pivot{};
    Player* p = Fielder(FIELDSLOT_SECOND_BASE, 0.0f, 0.0f, c.cover < 0 || c.base < 1 ? 1 : 4 + c.base);
    Cover_GetPivotSpot(p, &pivot);
    // The 40 ft count only in cover state 11. In state 5 he is taken as set and needs 12 frames
    // even from here.
    p->character->position[0] = pivot.x + 40.0f;
    p->character->position[1] = pivot.y;
    p->fielder->coverSituation = static_cast<u8>(c.cover < 0 ? 0 : c.cover);
    // Base 0 has no entry; without the guard it would write at index -1.
    if (c.base >= 1) gAIState.throwFrames[c.base - 1] = c.throwFrames;
    EXPECT_EQ(Fielder_IsBaseCovered(c.base), c.covered) << c.what;
  }
}

TEST_F(FielderPositionTest, CoverFramesFromTheCoverManOrTheQuickestFielder) {
  Player* a = Fielder(FIELDSLOT_SECOND_BASE, 0.0f, 0.0f, 1);
  Player* b = Fielder(FIELDSLOT_SHORTSTOP, 0.0f, 0.0f, 1);
  Player* idle = Fielder(FIELDSLOT_LEFT_FIELD, 0.0f, 0.0f, 1, 0);
  a->framesToBase[1] = 70;
  b->framesToBase[1] = 60;
  idle->framesToBase[1] = 10;  // not on the field
  EXPECT_EQ(Fielder_GetBaseCoverFrames(2), 60);
  a->fielder->mode = 6;
  // Once someone covers the base his cover time alone decides: 0.2 s x 60 = 12 frames, although
  // his own framesToBase says 70 and the shortstop's 60.
  a->fielder->coverSituation = 5;  // set at the bag: 0.2 s
  EXPECT_EQ(Fielder_GetBaseCoverFrames(2), 12);
}

TEST_F(FielderPositionTest, AfterTheThirdOutEveryoneLeavesButTheBusy) {
  gGame.outs = 3;
  struct Case {
    const char* what;
    u8 actionState;
    u16 action;
    u8 mode;
  };
  const Case cases[] = {
      {"a fielder", 12, 235, 24},
      {"the catcher blocking the plate", 12, 128, 1},
      {"in action state 14", 14, 235, 1},
  };
  for (const Case& c : cases) {
    // All cases use the shortstop's slot, which shows that the exemptions go by action 128 and
    // action state 14, not by position.
    Player* p = Fielder(FIELDSLOT_SHORTSTOP, 10.0f, 10.0f, 1, c.actionState);
    p->character->actionId = c.action;
    p->fielder->throwStyle = 0;
    Fielder_UpdateByMode(p);
    EXPECT_EQ(p->fielder->mode, c.mode) << c.what;
    // The walk off the field picks his toss style (1 or 3) as it starts.
    if (c.mode == 24) {
      EXPECT_NE(p->fielder->throwStyle, 0) << "mode 24 leaves the field";
    }
  }
}

TEST_F(FielderPositionTest, BasePathStripsInOrder) {
  struct Case {
    Vec3 p;
    u8 zone;
  };
  // The strips overlap at the corners and the lowest number wins: (5, 5) lies along both the
  // first-base and third-base lines and gives 1, not 4. The infield's middle and points past the
  // ends give 0.
  const Case cases[] = {
      {{45.0f, 5.0f, 0.0f}, 1},  {{90.0f, 5.0f, 0.0f}, 1},   {{90.0f, 50.0f, 0.0f}, 2},
      {{45.0f, 90.0f, 0.0f}, 3}, {{5.0f, 45.0f, 0.0f}, 4},   {{5.0f, 5.0f, 0.0f}, 1},
      {{45.0f, 45.0f, 0.0f}, 0}, {{-10.0f, 0.0f, 0.0f}, 0}, {{99.5f, 5.0f, 0.0f}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Fielder_GetBasePathZone(c.p), c.zone) << c.p.x << "," << c.p.y;
  // Bases 1 to 4 map to modes 5 to 8; the neighbours 0 and 5 must give 0, no mode.
  for (i32 base = 0; base <= 5; ++base)
    EXPECT_EQ(Fielder_GetCoverMode(base), base >= 1 && base <= 4 ? 4 + base : 0) << base;
}

TEST_F(FielderPositionTest, CoverModesRunTheCoverStates) {
  Player* p = Fielder(FIELDSLOT_SECOND_BASE, 100.0f, 100.0f, 6);
  p->fielder->coverSituation = 11;
  p->interceptOwnFrames = 500;
  Fielder_UpdateByMode(p);
  Vec3 pivot{};
  Cover_GetPivotSpot(p, &pivot);
  EXPECT_EQ(p->fielder->coverSituation, 11) << "on his way to the pivot spot";
  EXPECT_NEAR(p->fielder->target[0], pivot.x, 1e-4f);
  EXPECT_NEAR(p->fielder->target[1], pivot.y, 1e-4f);
  // A pitch that hit the batter sends the cover men back to cover nearest.
  gBall.hitByPitch = 1;
  // The hit batter is noticed on the next mode update, which drops mode 6 although he has not yet
  // reached the pivot spot.
  Fielder_UpdateByMode(p);
  EXPECT_EQ(p->fielder->mode, 2);
}

}  // namespace
