// The wind: drawn once from the ballpark's climate bytes with the second
// generator, turned into the game block's vector, drifting in gusts.
#include <cmath>
#include <vector>

#include "base/rand.h"
#include "game/wind.h"
#include "game_fixture.h"
#include "league/statsfile.h"
#include "render/stadium.h"

namespace {

constexpr i32 PARK_OPEN = 0;
constexpr i32 PARK_DOME = 1;
constexpr i32 ROWS = 21;  // row 20 (the default ballpark) must exist

// Builds a small ballpark database in memory with two filled rows, one open park and one dome; the
// remaining rows stay zero. The tests edit the settings words, the month or a row's bytes and then
// call Wind_Init.
class WindTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    db_.assign(STATS_FILE_HEADER_SIZE + ROWS * STADIUM_RECORD_SIZE, 0);
    WriteLE32(db_.data() + STATS_FILE_COUNT_OFFSET, ROWS);
    Row(PARK_OPEN)[STADIUM_ROOF] = 'O';
    Row(PARK_DOME)[STADIUM_ROOF] = 'D';
    for (u8* row : {Row(PARK_OPEN), Row(PARK_DOME)}) {
      row[STADIUM_ORIENTATION] = 2;                          // 45 degrees
      // The speeds of September to November share their bytes with the
      // directions of January to March (170-172).
      for (u32 month = 0; month <= 10; ++month) row[STADIUM_WIND_DIRECTION + month] = static_cast<u8>(month);
      // This loop must come after the directions. It overwrites the three shared bytes with 8, 9
      // and 10, so January to March read those as their directions, and September's speed stays 8
      // instead of becoming 0.
      for (u32 month = 3; month <= 10; ++month) row[STADIUM_WIND_SPEED + month] = static_cast<u8>(month);
      row[0] = 2;  // January to March read byte 0
    }
    ASSERT_EQ(Stadium_LoadDBFromMemory(db_.data(), static_cast<u32>(db_.size())), 1);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_WIND, 1);
    settings->word[GAMESETTINGS_WORD_WIND] = 1;
    settings->word[GAMESETTINGS_WORD_BALLPARK] = PARK_OPEN;
    settings->word[GAMESETTINGS_WORD_MONTH] = 6;
    Rand_Seed(&gRandSecond, 777);
  }
  void TearDown() override {
    Stadium_ForgetDB();
    GameTest::TearDown();
  }
  // Points into db_ itself, so a test can change a park's byte after the load. The index is not
  // checked and must be below ROWS.
  u8* Row(i32 index) { return db_.data() + STATS_FILE_HEADER_SIZE + index * STADIUM_RECORD_SIZE; }
  static f32 VectorLength() { return std::sqrt(gGame.wind[0] * gGame.wind[0] + gGame.wind[1] * gGame.wind[1]); }

  std::vector<u8> db_;
};

TEST_F(WindTest, NoWindLeavesEverythingZeroAndDrawsNothing) {
  struct Case {
    const char* what;
    i32 option, park, month;
    u8 roof;  // of the open park
  };
  // Each row departs in one respect from a setting that would give wind: option on, open park,
  // month 6, upper-case O.
  const Case cases[] = {
      {"domed ballpark", 1, PARK_DOME, 6, 'O'},
      {"wind option off", 0, PARK_OPEN, 6, 'O'},
      {"month below January", 1, PARK_OPEN, -1, 'O'},
      {"month past December", 1, PARK_OPEN, 12, 'O'},
      {"lower-case roof byte", 1, PARK_OPEN, 6, 'o'},
  };
  for (const Case& c : cases) {
    Row(PARK_OPEN)[STADIUM_ROOF] = c.roof;
    settings->word[GAMESETTINGS_WORD_WIND] = c.option;
    settings->word[GAMESETTINGS_WORD_BALLPARK] = c.park;
    settings->word[GAMESETTINGS_WORD_MONTH] = c.month;
    // Non-zero leftovers show that Wind_Init itself writes the zeros, not that they were there
    // before.
    gGame.wind[0] = gGame.wind[1] = 9.0f;
    gWind.currentSpeed = 9.0f;
    const i32 before = Rand_GetIndex(&gRandSecond);
    EXPECT_EQ(Wind_Init(0, settings), 0) << c.what;
    EXPECT_EQ(gGame.wind[0], 0.0f) << c.what;
    EXPECT_EQ(gGame.wind[1], 0.0f) << c.what;
    // Two seconds of updates check that no gust starts from a calm base.
    for (int i = 0; i < 120; ++i) Wind_Update(1.0f / 60.0f);
    EXPECT_EQ(Wind_GetSpeed(), 0.0f) << c.what;
    EXPECT_EQ(Wind_GetDirection(), 0.0f) << c.what;
    EXPECT_EQ(Rand_GetIndex(&gRandSecond), before) << c.what << ": no draw";
  }
}

TEST_F(WindTest, StartIsDrawnFromTheMonthsBytesOnTheSecondGenerator) {
  struct Case {
    i32 month;
    i32 speedByte;  // mph as the record holds it for that month
    i32 directionByte;
  };
  // Months 0-2 read byte 0 (and their directions the bytes of the
  // autumn speeds); December reads November's bytes.
  const Case cases[] = {{0, 2, 8}, {2, 2, 10}, {3, 3, 3}, {6, 6, 6}, {10, 10, 10}, {11, 10, 10}};
  for (const Case& c : cases) {
    settings->word[GAMESETTINGS_WORD_MONTH] = c.month;
    // The copy yields the next two numbers without advancing the real generator, so Wind_Init
    // draws the same ones. The order matters: the first goes to the speed, the second to the
    // direction.
    RandGen copy = gRandSecond;
    const f32 r1 = Rand_Float(&copy), r2 = Rand_Float(&copy);
    const i32 gameIndex = Rand_GetIndex(&gRandGame);
    Wind_Init(0, settings);
    const f32 s = static_cast<f32>(c.speedByte);
    const f32 speed = s - 0.33f * s * r1;
    // For month 6 this is 180 + 45 - 45 - 135 = 45 degrees, and the second draw moves it to
    // between 15 and 75. The result is not wrapped, so a negative angle is expected as it stands.
    const f32 direction = 180.0f + 22.5f * 2.0f - 45.0f - 22.5f * static_cast<f32>(c.directionByte) + (60.0f * r2 - 30.0f);
    EXPECT_FLOAT_EQ(gWind.baseSpeed, speed) << c.month;
    EXPECT_FLOAT_EQ(Wind_GetSpeed(), speed) << c.month;
    EXPECT_FLOAT_EQ(gWind.baseDirection, direction) << c.month;
    EXPECT_FLOAT_EQ(Wind_GetDirection(), direction) << c.month;
    // Miles an hour become feet a second (5280 / 3600), then 0.45 of that is taken: 10 mph gives
    // 14.67 and a vector of length 6.6.
    const f32 w = speed * 1.4666667f * 0.45f;
    EXPECT_NEAR(gGame.wind[0], w * std::cos(direction * 0.017453292f), 1e-5f) << c.month;
    EXPECT_NEAR(gGame.wind[1], w * std::sin(direction * 0.017453292f), 1e-5f) << c.month;
    EXPECT_EQ(Rand_GetIndex(&gRandGame), gameIndex) << "the game generator is not touched";
  }
}

TEST_F(WindTest, TenMilesAnHourGiveABaseOfSixPointSevenToTen) {
  settings->word[GAMESETTINGS_WORD_MONTH] = 10;  // the November byte is 10 mph
  for (u32 seed = 1; seed <= 300; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    Wind_Init(0, settings);
    // The draw takes off at most 33 percent, so 10 mph goes down to 6.7; the vector's length is
    // 0.66 times the speed, hence 4.42 to 6.6.
    EXPECT_GE(gWind.baseSpeed, 6.7f - 1e-4f) << seed;
    EXPECT_LE(gWind.baseSpeed, 10.0f) << seed;
    EXPECT_GE(VectorLength(), 4.42f - 1e-3f) << seed;
    EXPECT_LE(VectorLength(), 6.6f + 1e-4f) << seed;
  }
}

TEST_F(WindTest, GustsStayNearTheBaseAndNeverMoveTheVector) {
  settings->word[GAMESETTINGS_WORD_MONTH] = 10;
  Wind_Init(0, settings);
  const f32 vector[2] = {gGame.wind[0], gGame.wind[1]};
  // The limits start inverted so that the first sample replaces both.
  f32 minSpeed = 1e9f, maxSpeed = -1e9f, minDir = 1e9f, maxDir = -1e9f;
  for (int i = 0; i < 60 * 120; ++i) {
    Wind_Update(1.0f / 60.0f);
    minSpeed = std::fmin(minSpeed, Wind_GetSpeed());
    maxSpeed = std::fmax(maxSpeed, Wind_GetSpeed());
    minDir = std::fmin(minDir, Wind_GetDirection());
    maxDir = std::fmax(maxDir, Wind_GetDirection());
  }
  EXPECT_GE(minSpeed, gWind.baseSpeed - 2.5f);
  EXPECT_LE(maxSpeed, gWind.baseSpeed + 2.5f);
  EXPECT_GE(minDir, gWind.baseDirection - 30.0f);
  EXPECT_LE(maxDir, gWind.baseDirection + 30.0f);
  // Without this the bounds above would also hold for gusts that stand still.
  EXPECT_LT(minSpeed, maxSpeed) << "the gusts move the display";
  EXPECT_EQ(gGame.wind[0], vector[0]);
  EXPECT_EQ(gGame.wind[1], vector[1]);
  // The pregame option hides the speed, not the direction.
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_WIND, 0);
  EXPECT_EQ(Wind_GetSpeed(), 0.0f);
  EXPECT_NE(Wind_GetDirection(), 0.0f);
}

}  // namespace
