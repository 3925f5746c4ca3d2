// The wind: drawn once per game from the ballpark's climate bytes, then
// drifting in gusts for the display.
#include "game/wind.h"

#include <cmath>

#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "render/stadium.h"

// Draws one wind for a game, then lets a displayed copy of it wander. Wind_Init clears the state,
// gets the month's climate from ReadClimate and writes a fixed vector to gGame.wind. Wind_Update
// afterwards moves only the current speed and direction, which the two getters report. A base
// speed of 0 doubles as the mark for no wind, so Wind_Update does nothing until Wind_Init has
// drawn one.
WindState gWind;

namespace {

constexpr f32 DEG_TO_RAD = 0.017453292f;
constexpr i32 MONTH_APRIL = 3;
constexpr i32 MONTH_NOVEMBER = 10;
constexpr i32 MONTH_DECEMBER = 11;

i32 SignedByte(const StadiumRecord* record, u32 at) { return static_cast<i8>(record->bytes[at]); }

// The month's climate (speed mph, direction steps) of an open-air
// ballpark; false for a dome, an unknown ballpark or a month outside 0-11.
bool ReadClimate(const GameSettings* settings, i32* speed, i32* directionSteps, i32* orientation) {
  i32 month = settings->word[GAMESETTINGS_WORD_MONTH];
  if (month < 0 || month > MONTH_DECEMBER) return false;
  if (month == MONTH_DECEMBER) month = MONTH_NOVEMBER;  // no December bytes: games then are not expected
  const StadiumRecord* record = Stadium_GetRecord(settings->word[GAMESETTINGS_WORD_BALLPARK]);
  if (!record || record->bytes[STADIUM_ROOF] != WIND_OPEN_AIR) return false;
  *speed = month >= MONTH_APRIL ? SignedByte(record, STADIUM_WIND_SPEED + static_cast<u32>(month)) : SignedByte(record, 0);
  *directionSteps = SignedByte(record, STADIUM_WIND_DIRECTION + static_cast<u32>(month));
  *orientation = SignedByte(record, STADIUM_ORIENTATION);
  return true;
}

}  // namespace

i32 Wind_Init(i32, GameSettings* settings) {
  // Clearing comes before the early return, so a dome or a switched-off wind keeps nothing from
  // the previous game.
  gWind = WindState{};
  gGame.wind[0] = gGame.wind[1] = 0.0f;
  i32 speed = 0, directionSteps = 0, orientation = 0;
  if (!settings || settings->word[GAMESETTINGS_WORD_WIND] == 0 ||
      !ReadClimate(settings, &speed, &directionSteps, &orientation))
    return 0;
  const f32 s = static_cast<f32>(speed);
  const f32 r1 = Rand_Float(&gRandSecond);
  // The draw takes up to a third off the climate speed: 12 mph with r1 = 0.5 gives 12 - 1.98 =
  // 10.02 mph.
  gWind.baseSpeed = s - 0.33f * s * r1;
  gWind.currentSpeed = gWind.targetSpeed = gWind.baseSpeed;
  const f32 r2 = Rand_Float(&gRandSecond);
  // With orientation 2, 4 direction steps and r2 = 0.5 this is 180 + 45 - 45 - 90 + 0 = 90
  // degrees.
  gWind.baseDirection = 180.0f + 22.5f * static_cast<f32>(orientation) - 45.0f -
                        22.5f * static_cast<f32>(directionSteps) + (60.0f * r2 - 30.0f);
  gWind.currentDirection = gWind.targetDirection = gWind.baseDirection;
  gWind.gustTimer = 0.0f;
  const f32 w = gWind.baseSpeed * WIND_MPH_TO_FTPS * WIND_VECTOR_SCALE;
  gGame.wind[0] = w * std::cos(gWind.currentDirection * DEG_TO_RAD);
  gGame.wind[1] = w * std::sin(gWind.currentDirection * DEG_TO_RAD);
  return 0;
}

// The gusts never change the game block's vector.
void Wind_Update(f32 dt) {
  if (gWind.baseSpeed == 0.0f) return;
  gWind.gustTimer -= dt;
  if (gWind.gustTimer <= 0.0f) {
    // Targets are offset from the base values, not the current ones, so successive gusts cannot
    // add up to a lasting drift.
    gWind.targetDirection = gWind.baseDirection + 60.0f * Rand_Float(&gRandSecond) - 30.0f;
    gWind.targetSpeed = gWind.baseSpeed + 5.0f * Rand_Float(&gRandSecond) - 2.5f;
    gWind.gustTimer = 0.5f + 1.0f * Rand_Float(&gRandSecond);
  }
  // Each call closes a fortieth of the gap, whatever dt is: from 90 towards 130 the first step
  // reaches 91. Speed follows more slowly, by a hundredth.
  gWind.currentDirection += (gWind.targetDirection - gWind.currentDirection) / 40.0f;
  gWind.currentSpeed += (gWind.targetSpeed - gWind.currentSpeed) / 100.0f;
}

f32 Wind_GetSpeed() {
  const u8* pregame = Pregame_GetSettings();
  return ReadLE32(pregame + PREGAME_OFFSET_WIND) != 0 ? gWind.currentSpeed : 0.0f;
}

f32 Wind_GetDirection() { return gWind.currentDirection; }
