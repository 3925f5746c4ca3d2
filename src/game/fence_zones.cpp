// The current ballpark's fence sectors, the hit-location zones of points
// on the field and in foul ground, the hit type of a batted ball, and the
// tests of the predicted flight against the home-run surface and walls.
#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "render/stadium.h"

FenceSector gFenceSectors[FENCE_SECTORS];

namespace {

// The standard park: fence distances at the eight measuring points (third-
// base line to first-base line), whose sector means are the sectors'
// standard distances.
constexpr i32 STANDARD_FENCES[FENCE_SECTORS + 1] = {320, 330, 350, 400, 400, 350, 330, 320};
constexpr f32 STANDARD_SECTOR[FENCE_SECTORS] = {325.0f, 340.0f, 375.0f, 400.0f, 375.0f, 340.0f, 325.0f};
constexpr f32 STANDARD_BANDS[FENCE_BANDS] = {175.0f, 250.0f, 300.0f, 350.0f, 400.0f, 450.0f};
constexpr int B175 = 0, B250 = 1, B300 = 2, B350 = 3, B400 = 4, B450 = 5;

constexpr f32 RAD_TO_DEG = 57.29577951f;
constexpr f32 FAIR_EDGE = -0.1f;  // ft: fair ground reaches 0.1 ft past the lines
// Foul ground is measured from a point behind home plate.
constexpr f32 FOUL_ORIGIN = -63.0f;
constexpr f32 FOUL_ORIGIN_DISTANCE = 89.0955f;  // ft: |(-63, -63)|

// One limit of a zone row: the zone of the points at most that far.
enum LimitKind : u8 { FIXED, BAND, FENCE, BAND_PLUS };
struct Limit {
  LimitKind kind;
  f32 value;  // FIXED: ft; BAND, BAND_PLUS: band index (BAND_PLUS adds extra); FENCE: unused
  f32 extra;
  u8 zone;
  u8 zoneLow;  // the zone when a is below the row's split angle (0: same as zone)
};
struct Row {
  i32 lastAngle;  // the row holds a up to this (degrees)
  i32 sector;
  i32 splitAngle; // a below it takes zoneLow
  Limit limits[12];
  u8 beyond;
  u8 beyondLow;
};

constexpr Limit F(f32 feet, u8 zone) { return Limit{FIXED, feet, 0.0f, zone, 0}; }
constexpr Limit B(int band, u8 zone, u8 low = 0) { return Limit{BAND, static_cast<f32>(band), 0.0f, zone, low}; }
constexpr Limit P(int band, f32 extra, u8 zone) { return Limit{BAND_PLUS, static_cast<f32>(band), extra, zone, 0}; }
constexpr Limit W(u8 zone) { return Limit{FENCE, 0.0f, 0.0f, zone, 0}; }
constexpr Limit END{FIXED, -1.0f, 0.0f, 0, 0};

// The fair-ground rows by angle from the first-base line; a row without a
// 67.5 ft limit starts its 90 ft zone at 45 ft.
constexpr Row ROWS[] = {
    {11, 6, 5,
     {F(22.5f, 4), F(45.0f, 10), F(90.0f, 21), F(150.0f, 29), B(B175, 37), B(B250, 45), B(B300, 53), W(61),
      B(B350, 117, 118), B(B400, 100), END},
     108, 109},
    {23, 5, 0,
     {F(22.5f, 4), F(45.0f, 10), F(90.0f, 20), F(150.0f, 28), B(B175, 36), B(B250, 44), B(B300, 52), W(60),
      B(B350, 119), B(B400, 101), END},
     110, 0},
    {35, 4, 0,
     {F(22.5f, 3), F(45.0f, 9), F(67.5f, 17), F(90.0f, 19), F(150.0f, 27), B(B175, 35), B(B250, 43), B(B300, 51),
      B(B350, 59), W(65), B(B400, 120), B(B450, 102)},
     111, 0},
    {45, 3, 0,
     {F(22.5f, 3), F(45.0f, 8), F(67.5f, 14), F(90.0f, 26), F(150.0f, 18), B(B175, 34), B(B250, 42), B(B300, 50),
      B(B350, 58), W(64), P(B400, 20.0f, 121), P(B400, 50.0f, 103)},
     112, 0},
    {56, 3, 0,
     {F(22.5f, 3), F(45.0f, 8), F(67.5f, 14), F(90.0f, 25), F(150.0f, 16), B(B175, 33), B(B250, 41), B(B300, 49),
      B(B350, 57), W(63), P(B400, 20.0f, 121), P(B400, 50.0f, 103)},
     112, 0},
    {67, 2, 0,
     {F(22.5f, 3), F(45.0f, 7), F(67.5f, 13), F(90.0f, 15), F(150.0f, 24), B(B175, 32), B(B250, 40), B(B300, 48),
      B(B350, 56), W(62), B(B400, 122), B(B450, 104)},
     113, 0},
    {78, 1, 0,
     {F(22.5f, 2), F(45.0f, 5), F(90.0f, 12), F(150.0f, 23), B(B175, 31), B(B250, 39), B(B300, 47), W(55),
      B(B350, 123), B(B400, 105), END},
     114, 0},
    {90, 0, 85,
     {F(22.5f, 2), F(45.0f, 5), F(90.0f, 11), F(150.0f, 22), B(B175, 30), B(B250, 38), B(B300, 46), W(54),
      B(B350, 125, 126), B(B400, 106, 107), END},
     115, 116},
};

f32 LimitFeet(const Limit& limit, const FenceSector& sector) {
  switch (limit.kind) {
    case FIXED:
      return limit.value;
    case BAND:
      return sector.band[static_cast<int>(limit.value)];
    case BAND_PLUS:
      return sector.band[static_cast<int>(limit.value)] + limit.extra;
    default:  // FENCE
      return sector.fenceDistance;
  }
}

u8 FairZone(f32 r, i32 a) {
  for (const Row& row : ROWS) {
    if (a > row.lastAngle) continue;
    const FenceSector& sector = gFenceSectors[row.sector];
    const bool low = a < row.splitAngle;
    for (const Limit& limit : row.limits) {
      if (limit.kind == FIXED && limit.value < 0.0f) break;
      if (r <= LimitFeet(limit, sector)) return low && limit.zoneLow ? limit.zoneLow : limit.zone;
    }
    return low && row.beyondLow ? row.beyondLow : row.beyond;
  }
  return 0;  // 91 degrees and more: behind the third-base line
}

// Distance bands of foul ground, in order; the last zone is beyond them.
u8 FoulBand(f32 distance, const f32 (&limits)[5], const u8 (&zones)[6]) {
  for (int i = 0; i < 5; ++i)
    if (distance <= limits[i]) return zones[i];
  return zones[5];
}

u8 FoulZone(f32 x, f32 y, f32 r, i32 a) {
  const f32 dx = x - FOUL_ORIGIN;
  const f32 dy = y - FOUL_ORIGIN;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  if (d == 0.0f) return 0;
  // Rounding can carry the ratio just past 1.
  f32 ratio = dy / d;
  if (ratio > 1.0f) ratio = 1.0f;
  if (ratio < -1.0f) ratio = -1.0f;
  i32 angle = static_cast<i32>(std::asin(ratio) * RAD_TO_DEG);
  if (x < FOUL_ORIGIN) angle = 180 - angle;
  const f32 L = FOUL_ORIGIN_DISTANCE;
  const f32 far[5] = {150.0f + L, 200.0f + L, 250.0f + L, 300.0f + L, 1.0e30f};
  if (angle >= 91) return FoulBand(d, far, {90, 91, 92, 93, 94, 94});
  if (angle < 0) return FoulBand(d, far, {95, 96, 97, 98, 99, 99});
  if (a >= 0 && a < 91) return 0;
  if (r == 0.0f) return 66;
  const f32 near[5] = {90.0f, 150.0f, 175.0f, 250.0f, 300.0f};
  if (a >= 91) return FoulBand(r, near, {68, 72, 76, 80, 84, 88});
  return FoulBand(r, near, {70, 74, 78, 82, 86, 89});
}

f32 Length3(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

bool InFairGround(const Vec3& p) { return p.x >= 0.0f && p.y >= 0.0f; }

// Both slots predicted.
bool Predicted(i32 a, i32 b) {
  return gBallEvents[a].state != BALL_EVENT_EMPTY && gBallEvents[b].state != BALL_EVENT_EMPTY;
}

// The batting side's controller vibrates at the contact, harder the
// farther the ball is to land.
constexpr f32 RUMBLE_BASE = 0.25f;
constexpr f32 RUMBLE_PER_FOOT = 0.0015f;
constexpr u32 PADSLOT_WORD_CONTROL = 3;  // 0: a person plays with the controller

void RumbleForContact(const Vec3& landing) {
  if (gGame.playState != PLAYSTATE_RELEASED || !BattingTeam) return;
  const TeamControl* control = Team_GetControl(BattingTeam);
  if (!control || ReadLE32(control->bytes + TEAMCONTROL_VIBRATION) == 0) return;
  const i32 slot = TeamControl_GetController(control);
  // The index comes from the stored pregame record: ignore one outside the
  // pad slots rather than read past them.
  if (slot < 0 || slot >= PAD_SLOT_COUNT) return;
  if (Pad_GetSlot(slot)->shared[PADSLOT_WORD_CONTROL - 1] != 0) return;
  f32 s = RUMBLE_BASE + RUMBLE_PER_FOOT * Length3(landing);
  if (s < 0.0f) s = 0.0f;
  if (s > 1.0f) s = 1.0f;
  Pad_Rumble(slot, static_cast<int>(8.0f * s) + 7, s, s);
}

constexpr f32 FLY_HOME_RUN_REACH = 400.0f;  // ft: horizontal distance + height

}  // namespace

void Coll_BuildFenceZones(i32 ballparkIndex) {
  const StadiumRecord* record = Stadium_GetRecord(ballparkIndex);
  for (int k = 0; k < FENCE_SECTORS; ++k) {
    const i32 d0 = record ? Stadium_GetFenceDistance(record, k) : STANDARD_FENCES[k];
    const i32 d1 = record ? Stadium_GetFenceDistance(record, k + 1) : STANDARD_FENCES[k + 1];
    const i32 h0 = record ? Stadium_GetWallHeight(record, k) : 0;
    const i32 h1 = record ? Stadium_GetWallHeight(record, k + 1) : 0;
    FenceSector& sector = gFenceSectors[k];
    sector.fenceDistance = static_cast<f32>(d0 + d1) / 2.0f;
    sector.wallHeight = (h0 + h1) / 2;
    for (int j = 0; j < FENCE_BANDS; ++j) sector.band[j] = STANDARD_BANDS[j] * sector.fenceDistance / STANDARD_SECTOR[k];
  }
}

u8 Coll_ClassifyFieldZone(const Vec3& point) {
  const f32 x = point.x;
  const f32 y = point.y;
  const f32 r = std::sqrt(x * x + y * y);
  const i32 a = static_cast<i32>(std::atan2(y, x) * RAD_TO_DEG);
  if (x >= FAIR_EDGE && y >= FAIR_EDGE) return FairZone(r, a);
  return FoulZone(x, y, r, a);
}

u8 Coll_GetLandingZone() {
  const Vec3 landing = gBallEvents[BALL_EVENT_LANDING].point;
  const u8 zone = Coll_ClassifyFieldZone(landing);
  RumbleForContact(landing);
  return zone;
}

void Coll_ClassifyHitType(f32 elevation, f32 exitSpeed) {
  const f32 e = elevation * RAD_TO_DEG;
  const f32 s = exitSpeed / 5.0f;
  const f32 d = Length3(gBallEvents[BALL_EVENT_LANDING].point);
  const u8 groundOrLiner = d < 90.0f ? HIT_TYPE_GROUNDER : HIT_TYPE_LINER;
  u8 type;
  const CharBody* batter = Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
  if (batter && batter->actionState == 8) {
    type = HIT_TYPE_BUNT;
  } else if (e <= 2.5f) {
    type = HIT_TYPE_GROUNDER;
  } else if (e <= 14.0f) {
    type = groundOrLiner;
  } else if ((e >= 15.9f && s > 21.9f) || (e >= 23.9f && s > 15.0f) || (e >= 28.9f && s > 9.0f) || e >= 39.9f) {
    const u8 zone = gGame.contact[GAME_CONTACT_ZONE];
    type = zone < 38 || (zone >= 66 && zone <= 75) ? HIT_TYPE_FLY_SHALLOW : HIT_TYPE_FLY_DEEP;
  } else {
    type = groundOrLiner;
  }
  gGame.contact[GAME_CONTACT_HIT_TYPE] = type;
  gBall.landingZone[0] = elevation;
  gBall.landingZone[1] = s;
}

int Coll_IsFlyBallOutOfPark(f32 minHeight) {
  if (!Predicted(BALL_EVENT_LANDING, BALL_EVENT_HOME_RUN)) return 0;
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  const BallEvent& homeRun = gBallEvents[BALL_EVENT_HOME_RUN];
  const Vec3& p = homeRun.point;
  return landing.sample - homeRun.sample >= 0 && InFairGround(p) && p.z >= minHeight &&
         std::sqrt(p.x * p.x + p.y * p.y) + p.z >= FLY_HOME_RUN_REACH;
}

int Coll_IsBounceOutOfPark() {
  if (!Predicted(BALL_EVENT_LANDING, BALL_EVENT_HOME_RUN)) return 0;
  const BallEvent& homeRun = gBallEvents[BALL_EVENT_HOME_RUN];
  return homeRun.sample - gBallEvents[BALL_EVENT_LANDING].sample >= 0 && InFairGround(homeRun.point);
}

int Coll_IsFlyBallOffWall() {
  if (!Predicted(BALL_EVENT_LANDING, BALL_EVENT_WALL)) return 0;
  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  return gBallEvents[BALL_EVENT_LANDING].sample - wall.sample >= 0 && InFairGround(wall.point);
}

int Coll_IsBounceToWall() {
  if (!Predicted(BALL_EVENT_LANDING, BALL_EVENT_WALL)) return 0;
  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  return wall.sample - gBallEvents[BALL_EVENT_LANDING].sample >= 0 && InFairGround(wall.point);
}
