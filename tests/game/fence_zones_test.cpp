// The ballpark's fence sectors, the hit-location zones of points, the hit
// types of batted balls, the landing zone's rumble and the four tests of
// the predicted flight.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/ball_launch.h"
#include "game_fixture.h"
#include "leaguegen.h"
#include "render/stadium.h"

namespace {

constexpr f32 DEG = 0.017453292f;
constexpr i32 PARK_RIVERSIDE = 0;  // the sample league's row 0 is a riverside park
constexpr i32 PARK_STANDARD = 1;   // rewritten to the standard fences
constexpr i32 PARK_ODD_WALLS = 2;  // rewritten wall heights

class FenceZonesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/stadiums.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(LeagueGen_BuildStadiumDB(text.str(), std::string(VARDLE_SOURCE_DIR) + "/data/ballpark", &db_, &error))
        << error;
    ASSERT_EQ(Stadium_LoadDBFromMemory(db_.data(), static_cast<u32>(db_.size())), 1);
    // The standard park: sector means 325, 340, 375, 400, 375, 340, 325.
    const i16 standard[8] = {320, 330, 350, 400, 400, 350, 330, 320};
    u8* row = Row(PARK_STANDARD);
    for (int k = 0; k < 8; ++k) WriteLE16(row + STADIUM_FENCES + 2 * k, static_cast<u16>(standard[k]));
    // Wall sums that are odd or negative: 9 + 10, -3 + 0, 0 + 7, 7 + 8, ...
    const i8 walls[8] = {9, 10, -3, 0, 7, 8, 12, 12};
    row = Row(PARK_ODD_WALLS);
    for (int k = 0; k < 8; ++k) row[STADIUM_WALLS + k] = static_cast<u8>(walls[k]);
    Coll_BuildFenceZones(PARK_STANDARD);
  }
  void TearDown() override {
    Stadium_ForgetDB();
    GameTest::TearDown();
  }
  u8* Row(i32 index) {
    const u8* record = Stadium_GetRecord(index)->bytes;
    return db_.data() + (record - db_.data());
  }
  static void SetEvent(i32 slot, i32 sample, Vec3 point) {
    gBallEvents[slot] = BallEvent{BALL_EVENT_EXACT, sample, point};
  }
  CharBody batterBody_{};
  std::vector<u8> db_;
};

TEST_F(FenceZonesTest, SectorsAreTheMeansOfTheirFencesWithScaledBands) {
  const f32 bands[FENCE_BANDS] = {175, 250, 300, 350, 400, 450};
  const f32 standard[FENCE_SECTORS] = {325, 340, 375, 400, 375, 340, 325};
  // A standard park, and the same without a ballpark database.
  for (int withDB = 1; withDB >= 0; --withDB) {
    if (!withDB) Stadium_ForgetDB();
    Coll_BuildFenceZones(PARK_STANDARD);
    for (int k = 0; k < FENCE_SECTORS; ++k) {
      EXPECT_EQ(gFenceSectors[k].fenceDistance, standard[k]) << k;
      for (int j = 0; j < FENCE_BANDS; ++j) EXPECT_EQ(gFenceSectors[k].band[j], bands[j]) << k << " " << j;
    }
  }
  ASSERT_EQ(Stadium_LoadDBFromMemory(db_.data(), static_cast<u32>(db_.size())), 1);
  // Riverside: fences 330 350 378 400 400 378 350 330, walls 10 10 8 8 8 8
  // 10 10.
  Coll_BuildFenceZones(PARK_RIVERSIDE);
  const f32 fences[FENCE_SECTORS] = {340, 364, 389, 400, 389, 364, 340};
  const i32 walls[FENCE_SECTORS] = {10, 9, 8, 8, 8, 9, 10};
  for (int k = 0; k < FENCE_SECTORS; ++k) {
    EXPECT_EQ(gFenceSectors[k].fenceDistance, fences[k]) << k;
    EXPECT_EQ(gFenceSectors[k].wallHeight, walls[k]) << k;
    EXPECT_FLOAT_EQ(gFenceSectors[k].band[0], 175.0f * fences[k] / standard[k]) << k;
    EXPECT_FLOAT_EQ(gFenceSectors[k].band[5], 450.0f * fences[k] / standard[k]) << k;
  }
  // Wall means truncate toward zero.
  Coll_BuildFenceZones(PARK_ODD_WALLS);
  const i32 odd[FENCE_SECTORS] = {9, 3, -1, 3, 7, 10, 12};
  for (int k = 0; k < FENCE_SECTORS; ++k) EXPECT_EQ(gFenceSectors[k].wallHeight, odd[k]) << k;
}

TEST_F(FenceZonesTest, FairGroundZonesByAngleAndDistance) {
  struct Case {
    Vec3 point;
    u8 zone;
  };
  const f32 c84 = std::cos(84.5f * DEG), s84 = std::sin(84.5f * DEG);
  const f32 c59 = std::cos(59.5f * DEG), s59 = std::sin(59.5f * DEG);
  const f32 c30 = std::cos(30.5f * DEG), s30 = std::sin(30.5f * DEG);
  const f32 c40 = std::cos(40.5f * DEG), s40 = std::sin(40.5f * DEG);
  const f32 c50 = std::cos(50.5f * DEG), s50 = std::sin(50.5f * DEG);
  const f32 c15 = std::cos(15.5f * DEG), s15 = std::sin(15.5f * DEG);
  const f32 c70 = std::cos(70.5f * DEG), s70 = std::sin(70.5f * DEG);
  const Case cases[] = {
      {{100, 0, 0}, 29},           // a = 0, r = 100
      {{150, 250, 0}, 48},         // a = 59, sector 2, r = 291.5
      {{0, 0, 0}, 4},
      {{1, -0.05f, 0}, 4},         // just past the line is still fair: a = -2
      {{325, 0, 0}, 61},           // exactly on the fence: inside
      {{325.5f, 0, 0}, 118},       // past it, a = 0: below 5 degrees
      {{350.5f, 0, 0}, 100},
      {{401, 0, 0}, 109},
      {{0, 90, 0}, 11},            // a = 90
      {{-0.05f, 100, 0}, 22},      // fair by the 0.1 ft margin, a = 90
      {{0, 325, 0}, 54},
      {{0, 326, 0}, 125},          // a = 90: 85 and up
      {{330 * c84, 330 * s84, 0}, 126},  // a = 84
      {{380 * c84, 380 * s84, 0}, 107},
      {{0, 401, 0}, 115},
      {{420 * c84, 420 * s84, 0}, 116},
      {{60 * c30, 60 * s30, 0}, 17},  // a row with a 67.5 ft limit
      {{80 * c30, 80 * s30, 0}, 19},
      {{360 * c30, 360 * s30, 0}, 65},   // past 350, inside the 375 fence
      {{380 * c30, 380 * s30, 0}, 120},
      {{440 * c30, 440 * s30, 0}, 102},
      {{460 * c30, 460 * s30, 0}, 111},
      {{80 * c40, 80 * s40, 0}, 26},
      {{120 * c40, 120 * s40, 0}, 18},
      {{410 * c40, 410 * s40, 0}, 121},  // within 20 ft past the 400 band
      {{440 * c40, 440 * s40, 0}, 103},
      {{460 * c40, 460 * s40, 0}, 112},
      {{80 * c50, 80 * s50, 0}, 25},
      {{120 * c50, 120 * s50, 0}, 16},
      {{390 * c50, 390 * s50, 0}, 63},
      {{330 * c59, 330 * s59, 0}, 56},
      {{360 * c59, 360 * s59, 0}, 62},
      {{60 * c15, 60 * s15, 0}, 20},     // a row without a 67.5 ft limit
      {{335 * c15, 335 * s15, 0}, 60},
      {{345 * c15, 345 * s15, 0}, 119},
      {{300 * c70, 300 * s70, 0}, 47},
      {{345 * c70, 345 * s70, 0}, 123},
      {{-0.1f, 1, 0}, 0},                // a = 95: behind the line though fair by the margin
  };
  for (const Case& c : cases)
    EXPECT_EQ(Coll_ClassifyFieldZone(c.point), c.zone) << c.point.x << ", " << c.point.y;
}

TEST_F(FenceZonesTest, FoulGroundZonesFromBehindHomePlate) {
  struct Case {
    Vec3 point;
    u8 zone;
  };
  const Case cases[] = {
      {{-20, 60, 0}, 68},      // A in 0..90, a = 108, r = 63.2
      {{60, -20, 0}, 70},      // the first-base side: a = -18
      {{-50, 200, 0}, 80},     // a = 104, r = 206
      {{-5, 400, 0}, 0},       // a = 90: along the line
      {{-100, 0, 0}, 90},      // D = 73.1, A = 121
      {{-300, 200, 0}, 93},    // D = 354, A = 132
      {{-400, -400, 0}, 94},   // A = 225, beyond 300 + L
      {{0, -100, 0}, 95},      // A = -30
      {{300, -300, 0}, 99},
      {{-63, -63, 0}, 0},      // D = 0
      {{-63, 100, 0}, 72},     // straight along +y from the reference: asin(1), A = 90, a = 122
      {{-63, -100, 0}, 95},    // asin(-1): A = -90
      {{-0.2f, -0.2f, 0}, 70}, // just behind home: a = -135
  };
  for (const Case& c : cases)
    EXPECT_EQ(Coll_ClassifyFieldZone(c.point), c.zone) << c.point.x << ", " << c.point.y;
}

TEST_F(FenceZonesTest, HitTypesByElevationSpeedLandingAndZone) {
  struct Case {
    u8 batterState;
    f32 elevation;  // degrees
    f32 speed;      // ft/s
    f32 landing;    // ft from home
    u8 zone;        // stored landing zone
    u8 type;
  };
  const Case cases[] = {
      {8, 30, 150, 300, 48, HIT_TYPE_BUNT},
      {7, 2.4f, 150, 200, 40, HIT_TYPE_GROUNDER},  // low: a grounder however far
      {7, 10, 120, 120, 29, HIT_TYPE_LINER},      // a liner landing 120 ft away
      {7, 10, 120, 80, 21, HIT_TYPE_GROUNDER},    // the same at 80 ft
      {7, 14, 120, 89.9f, 21, HIT_TYPE_GROUNDER},
      {7, 20, 110, 250, 30, HIT_TYPE_FLY_SHALLOW},  // s = 22: a fly; zone below 38
      {7, 20, 110, 250, 48, HIT_TYPE_FLY_DEEP},
      {7, 20, 110, 250, 70, HIT_TYPE_FLY_SHALLOW},  // foul ground 66-75
      {7, 20, 110, 250, 76, HIT_TYPE_FLY_DEEP},
      {7, 20, 109, 250, 48, HIT_TYPE_LINER},        // s = 21.8: not a fly
      {7, 24, 80, 250, 48, HIT_TYPE_FLY_DEEP},      // s = 16
      {7, 29, 50, 250, 48, HIT_TYPE_FLY_DEEP},      // s = 10
      {7, 40, 10, 20, 4, HIT_TYPE_FLY_SHALLOW},     // 39.9 degrees and up: always a fly
      {7, 39, 40, 50, 4, HIT_TYPE_GROUNDER},        // s = 8
      {7, 15, 150, 200, 40, HIT_TYPE_LINER},        // between 14 and 15.9 degrees
  };
  for (const Case& c : cases) {
    batterBody_ = CharBody{};
    batterBody_.active = 1;
    batterBody_.actionState = c.batterState;
    PlaceInSlot(FIELDSLOT_BATTER, &batterBody_);
    const f32 e = c.elevation * DEG;
    SetEvent(BALL_EVENT_LANDING, 100, Vec3{c.landing * 0.6f, c.landing * 0.8f, 0});
    gGame.contact[GAME_CONTACT_ZONE] = c.zone;
    gGame.contact[GAME_CONTACT_HIT_TYPE] = 99;
    Coll_ClassifyHitType(e, c.speed);
    EXPECT_EQ(gGame.contact[GAME_CONTACT_HIT_TYPE], c.type) << c.elevation << " " << c.speed << " " << c.landing;
    EXPECT_EQ(gBall.landingZone[0], e);
    EXPECT_EQ(gBall.landingZone[1], c.speed / 5.0f);
    EXPECT_EQ(gGame.contact[GAME_CONTACT_ZONE], c.zone);
  }
}

TEST_F(FenceZonesTest, TheLandingZoneRumblesThePersonsControllerAtTheContact) {
  struct Case {
    u8 state;
    i32 vibration;
    u32 computerFlag;  // the pad slot's control flag
    Vec3 landing;
    u8 zone;
    u32 polls;         // 0: no rumble
  };
  const Case cases[] = {
      {PLAYSTATE_RELEASED, 1, 0, {300, 0, 0}, 53, 12},   // s = 0.7
      {PLAYSTATE_RELEASED, 1, 0, {60, 80, 0}, 16, 10},   // s = 0.4
      {PLAYSTATE_RELEASED, 1, 0, {0, 600, 0}, 115, 15},  // s held at 1
      {PLAYSTATE_RELEASED, 0, 0, {300, 0, 0}, 53, 0},    // "Vibration" off
      {PLAYSTATE_RELEASED, 1, 1, {300, 0, 0}, 53, 0},    // the computer plays with it
      {PLAYSTATE_BALL_IN_FLIGHT, 1, 0, {300, 0, 0}, 53, 0},  // not at the contact
  };
  SetControllers(options, 0, 1);  // the batting visitors on controller 0
  for (const Case& c : cases) {
    EnterState(c.state);
    WriteLE32(GameOptions_GetTeam(options, 0)->bytes + TEAMCONTROL_VIBRATION, static_cast<u32>(c.vibration));
    Pad_GetSlot(0)->shared[2] = c.computerFlag;
    Pad_GetPollRecord(0)->shared[PAD_WORD_COUNTDOWN - 1] = 0;
    SetEvent(BALL_EVENT_LANDING, 100, c.landing);
    EXPECT_EQ(Coll_GetLandingZone(), c.zone) << c.landing.x << ", " << c.landing.y;
    EXPECT_EQ(Pad_GetPollRecord(0)->shared[PAD_WORD_COUNTDOWN - 1], c.polls) << int{c.state};
  }
}

TEST_F(FenceZonesTest, TheFourFlightTestsCompareEventOrderAndPlace) {
  enum Test { OUT_OF_PARK_10, OUT_OF_PARK_40, BOUNCE_OUT, OFF_WALL, BOUNCE_TO_WALL };
  struct Case {
    Test test;
    i32 landing;  // sample, -1: slot empty
    i32 other;    // home-run or wall slot's sample, -1: empty
    Vec3 point;   // the other slot's point
    int answer;
  };
  const Case cases[] = {
      {OUT_OF_PARK_10, 300, 200, {300, 250, 20}, 1},   // 390.5 + 20 >= 400
      {OUT_OF_PARK_40, 300, 200, {300, 250, 20}, 0},   // too low for 40
      {OUT_OF_PARK_10, 300, 300, {300, 250, 20}, 1},   // the same step counts
      {OUT_OF_PARK_10, 200, 300, {300, 250, 20}, 0},   // after the landing
      {OUT_OF_PARK_10, 300, 200, {250, 250, 10}, 0},   // 353.6 + 10 < 400
      {OUT_OF_PARK_10, 300, 200, {-1, 400, 20}, 0},    // foul
      {OUT_OF_PARK_10, -1, 200, {300, 250, 20}, 0},    // no landing predicted
      {BOUNCE_OUT, 200, 300, {300, 250, 2}, 1},
      {BOUNCE_OUT, 200, 200, {300, 250, 2}, 1},
      {BOUNCE_OUT, 300, 200, {300, 250, 2}, 0},
      {BOUNCE_OUT, 200, 300, {300, -1, 2}, 0},
      {BOUNCE_OUT, 200, -1, {300, 250, 2}, 0},
      {OFF_WALL, 300, 200, {250, 250, 8}, 1},
      {OFF_WALL, 200, 300, {250, 250, 8}, 0},
      {OFF_WALL, 300, 200, {-3, 300, 8}, 0},
      {BOUNCE_TO_WALL, 200, 300, {250, 250, 1}, 1},
      {BOUNCE_TO_WALL, 300, 200, {250, 250, 1}, 0},
      {BOUNCE_TO_WALL, 200, -1, {250, 250, 1}, 0},
  };
  for (const Case& c : cases) {
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    const bool wall = c.test == OFF_WALL || c.test == BOUNCE_TO_WALL;
    if (c.landing >= 0) SetEvent(BALL_EVENT_LANDING, c.landing, Vec3{200, 200, 0});
    if (c.other >= 0) SetEvent(wall ? BALL_EVENT_WALL : BALL_EVENT_HOME_RUN, c.other, c.point);
    int answer = 0;
    switch (c.test) {
      case OUT_OF_PARK_10: answer = Coll_IsFlyBallOutOfPark(10.0f); break;
      case OUT_OF_PARK_40: answer = Coll_IsFlyBallOutOfPark(40.0f); break;
      case BOUNCE_OUT: answer = Coll_IsBounceOutOfPark(); break;
      case OFF_WALL: answer = Coll_IsFlyBallOffWall(); break;
      case BOUNCE_TO_WALL: answer = Coll_IsBounceToWall(); break;
    }
    EXPECT_EQ(answer, c.answer) << c.test << " " << c.landing << " " << c.other << " " << c.point.x;
  }
}

}  // namespace
