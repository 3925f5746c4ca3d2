// Bat-ball contact: the swing's bat angle by frame, the crossing of the
// bat's plane during a step, the miss or the hit, and the batted ball's
// launch.
#include <cmath>

#include "anim/anim.h"
#include "base/event.h"
#include "core/gameevent.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/coll.h"
#include "game/coll_neighbours.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/batter.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/roles.h"

namespace {

constexpr f32 PI = 3.14159265358979f;
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 DEG = PI / 180.0f;
constexpr f32 INV_SQRT2 = 0.7071f;

// Stored bat angles, radians.
constexpr f32 A_LATE_EDGE = -0.5246f;  // -30.06 degrees
// A hair beyond COLLBAT_LATE (-0.5235988), so a frame held at this angle still passes the "<=
// late" test in CollBat_TestContact. Rounding it the other way would turn late swings into hits.
constexpr f32 A_M30 = -0.5236f;
constexpr f32 A_M25 = -0.4363f;
constexpr f32 A_115 = 2.007f;
// Lies just above COLLBAT_EARLY (2.094395), so frames resting at the end of the swing count as
// early.
constexpr f32 A_120 = 2.095f;
constexpr f32 D(f32 degrees) { return degrees * DEG; }

// Swing-timing tables: [level row][swing kind 3?][frame]. Row 0 level 0,
// row 1 levels 1, 2 and any other, row 2 level 3.
constexpr f32 kBatAngles[3][2][COLLBAT_FRAMES] = {
    {{A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_M25, 0.0f, D(10), D(20), D(30), D(40), D(50), D(60), D(70), D(80),
      D(90), A_115, A_120},
     {A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_M25, 0.05236f, D(15), D(27), D(39), D(51),
      D(63), D(75), D(87), A_115, A_120}},
    {{A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_M25, 0.05236f, D(15), D(27), D(39), D(51), D(63), D(75),
      D(87), A_115, A_120, A_120},
     {A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_M25, 0.1309f, D(22.5f),
      D(37.5f), D(52.5f), D(67.5f), D(82.5f), A_115, A_120, A_120}},
    {{A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_LATE_EDGE, A_M25, 0.1309f, D(22.5f), D(37.5f), D(52.5f),
      D(67.5f), D(82.5f), A_115, A_120, A_120, A_120},
     {A_M30, A_M30, A_M30, A_M30, A_M30, A_M30, A_M30, A_M25, D(15), D(35), D(55), D(75), A_115, A_120, A_120,
      A_120}},
};

// One row of launch data. Quality scales the exit speed, and exactly 0 is also a signal:
// CollBat_ExitSpeed then uses the pitch speed, and a bunt keeps its bat heading.
struct LaunchRow {
  f32 elevation;  // degrees
  f32 quality;
};
// By z' = -1.0, -0.9, ... 1.0: [swing kind 3?][row].
constexpr LaunchRow kLaunch[2][COLLBAT_LAUNCH_ROWS] = {
    {{-85, 0.9f}, {-70, 0.8f}, {-50, 0.6f}, {-30, 0.7f}, {-20, 0.8f}, {-10, 0.8f}, {-5, 0.9f},
     {0, 0.9f},   {5, 0.9f},   {10, 0.9f},  {15, 0.85f}, {20, 0.8f},  {25, 0.8f},  {30, 0.85f},
     {35, 0.9f},  {40, 0.85f}, {50, 0.8f},  {60, 0.75f}, {70, 0.65f}, {90, 0.55f}, {150, 0.0f}},
    {{-80, 0.85f}, {-60, 0.75f}, {-40, 0.7f},  {-20, 0.8f},  {-10, 0.85f}, {0, 0.94f},  {10, 1.0f},
     {15, 0.94f},  {20, 0.89f},  {30, 0.94f},  {35, 0.95f},  {40, 0.95f},  {45, 0.94f}, {50, 0.85f},
     {56, 0.8f},   {62, 0.75f},  {68, 0.75f},  {74, 0.7f},   {80, 0.65f},  {90, 0.6f},  {150, 0.0f}},
};
// The table's 90 degrees at row 19 is only the upper end for row 18. From z' = 0.9 on, the
// elevation jumps to 135 and climbs to 150, so z' = 0.95 gives 142.5.
constexpr f32 BACKWARD_EDGE = 135.0f;  // degrees: row 19 leans from here to row 20

constexpr u8 STATE_SWINGING = 7;
constexpr u8 STATE_BUNTING = 8;
constexpr u16 ACTION_SWING_AND_MISS = 99;
constexpr u16 ACTION_BUNT_AT_ZONE = 56;
// A bunt holds the bat still, so it reads the angle table at this fixed frame instead of the
// frames spent in the state.
constexpr i32 BUNT_FRAME = 8;
constexpr u8 SWING_KIND_SACRIFICE = 0;
constexpr u8 SWING_KIND_POWER = 3;
constexpr i32 CONTROL_COMPUTER = 1;

// A NaN fails both comparisons and comes back unchanged, so callers must not count on a result
// within lo..hi for 0 / 0.
f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; }

Player* Batter() { return FieldSlot_GetPlayer(FIELDSLOT_BATTER); }

// Null both for an empty batter slot and for a player without a batter part; callers have to
// check.
PlayerBatter* BatterPart() {
  Player* batter = Batter();
  return batter ? batter->batter : nullptr;
}

bool BatsLeft(const PlayerBatter* batter) { return batter && batter->batsLeftNow; }

// A missing team or control record counts as not computer-played.
bool IsComputer(const GameTeam* team) {
  const TeamControl* control = team ? Team_GetControl(team) : nullptr;
  return control && TeamControl_GetControl(control) == CONTROL_COMPUTER;
}

// Straight-line distance from the zone's middle in zone units: the middle of a side edge gives 1,
// a corner about 1.41.
f32 ZoneDistance(const Vec3& point) {
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(point, &u, &v);
  return std::sqrt(u * u + v * v);
}

f32 WrapAngle(f32 a) {
  while (a > PI) a -= 2.0f * PI;
  while (a < -PI) a += 2.0f * PI;
  return a;
}

}  // namespace

// The stored difficulty is returned without a range check. Its users cope with other values
// themselves: the angle table falls back to row 1, and CollBat_ResolveContact to a shrink of 0.4.
i32 CollBat_GetBattingLevel() {
  if (!BattingTeam) return 1;
  const TeamControl* control = Team_GetControl(BattingTeam);
  if (!control || IsComputer(BattingTeam)) return 1;
  return static_cast<i32>(ReadLE32(control->bytes + TEAMCONTROL_DIFFICULTY));
}

// The clamp matters on the first frame of a swing: CollBat_TestContact also asks for frame - 1,
// and -1 then reads entry 0, giving the same angle twice.
f32 CollBat_GetTableAngle(i32 level, i32 swingKind, i32 frame) {
  const i32 row = level == 0 ? 0 : level == 3 ? 2 : 1;
  const i32 f = frame < 0 ? 0 : frame >= COLLBAT_FRAMES ? COLLBAT_FRAMES - 1 : frame;
  return kBatAngles[row][swingKind == SWING_KIND_POWER ? 1 : 0][f];
}

// Entry point of the bat contact. It picks the power from the batter's action and hands it to
// CollBat_TestContact, which finds the crossing; CollBat_ResolveContact then records a miss or
// launches the ball.
void CollBat_Update() {
  if (gGame.playState != PLAYSTATE_RELEASED) return;
  const Player* batter = Batter();
  const CharBody* body = batter ? batter->character : nullptr;
  if (!body || !batter->batter) return;
  if (body->actionState == STATE_SWINGING) {
    if (body->actionId != ACTION_SWING_AND_MISS) CollBat_TestContact(Batter_GetSwingPower());
    return;
  }
  if (body->actionState != STATE_BUNTING) return;
  f32 power;
  if (body->actionId == ACTION_BUNT_AT_ZONE) {
    // Drawn on each step spent in this action, before it is known whether the ball crosses the
    // bat. Moving it behind the crossing test would change the sequence of the game generator.
    power = Game_RandomFloat("CollBat.cpp", 577) <= 0.5f ? 20.0f : 30.0f;
  } else if (body->actionId == 40 || body->actionId == 43 || body->actionId == 46) {
    // Bunts come off softer against a computer-run fielding side.
    power = IsComputer(FieldingTeam) ? 35.0f : 45.0f;
  } else {
    return;
  }
  CollBat_TestContact(power);
}

// The point does not depend on the frame, only the angle does. Without a batter part the point is
// the origin and the angle that of swing kind 2.
void CollBat_GetBatPoint(i32 frame, Vec3* point, f32* angle) {
  const PlayerBatter* batter = BatterPart();
  // The bat's reference point is where the swing is aimed.
  *point = batter ? Vec3{batter->aimPoint[0], batter->aimPoint[1], batter->aimPoint[2]} : Vec3{};
  *angle = CollBat_GetTableAngle(CollBat_GetBattingLevel(), batter ? batter->swingKind : 2, frame);
}

// The rotation by 45 degrees makes y the distance still to go: a ball 0.7071 ft further along both
// x and y has rel.y of about 1 and rel.x of 0, and rel.y falls as the pitch comes in.
void CollBat_ToBatFrame(const Vec3& batPoint, const Vec3& ballPoint, Vec3* rel) {
  const f32 dx = ballPoint.x - batPoint.x, dy = ballPoint.y - batPoint.y, dz = ballPoint.z - batPoint.z;
  *rel = Vec3{INV_SQRT2 * (dx - dy), INV_SQRT2 * (dx + dy), dz};
}

// Bisection that moves ball and angle together, so the angle belongs to the same instant as the
// ball point. Six halvings narrow the step to 1/64: a ball moving 2 ft is placed to within about
// 0.03 ft.
void CollBat_SweepContact(const Vec3& batPoint, const Vec3& ball0, f32 angle0, const Vec3& ball1, f32 angle1,
                          Vec3* ballOut, Vec3* relOut, f32* angleOut) {
  Vec3 prevBall = ball0, curBall = ball1;
  f32 prevAngle = angle0, curAngle = angle1;
  for (i32 i = 0; i < COLLBAT_SWEEP_HALVINGS; ++i) {
    const Vec3 mid{0.5f * (prevBall.x + curBall.x), 0.5f * (prevBall.y + curBall.y), 0.5f * (prevBall.z + curBall.z)};
    const f32 midAngle = 0.5f * (prevAngle + curAngle);
    Vec3 rel;
    CollBat_ToBatFrame(batPoint, mid, &rel);
    // The search aims at y = 0, the bat's own plane, not at COLLBAT_PLANE. If the ball ends the
    // step short of 0, the current end never moves and the step's final position and angle are
    // returned.
    if (rel.y < 0.0f) {
      curBall = mid;
      curAngle = midAngle;
    } else {
      prevBall = mid;
      prevAngle = midAngle;
    }
  }
  *ballOut = curBall;
  CollBat_ToBatFrame(batPoint, curBall, relOut);
  *angleOut = curAngle;
}

// Works on the segment between the ball's previous and current positions, so a fast pitch cannot
// jump over the bat between two steps.
void CollBat_TestContact(f32 power) {
  Player* player = Batter();
  PlayerBatter* batter = BatterPart();
  if (!player || !batter || !player->character) return;
  const i32 frame = player->character->actionState == STATE_BUNTING ? BUNT_FRAME : player->character->framesInState;
  Vec3 bat;
  f32 angle1, angle0;
  CollBat_GetBatPoint(frame, &bat, &angle1);
  CollBat_GetBatPoint(frame - 1, &bat, &angle0);
  Vec3 rel1, rel0;
  CollBat_ToBatFrame(bat, gBall.position, &rel1);
  CollBat_ToBatFrame(bat, gBall.previousPosition, &rel0);
  // The ball must have been at or beyond the plane a step ago and be at or inside it now.
  if (!(rel1.y <= COLLBAT_PLANE && rel0.y >= COLLBAT_PLANE)) return;
  Vec3 ball, rel;
  f32 angle;
  CollBat_SweepContact(bat, gBall.previousPosition, angle0, gBall.position, angle1, &ball, &rel, &angle);
  // Early and late are judged on the unmirrored angle, because the table describes the swing in
  // the same order for both batting sides.
  if (angle >= COLLBAT_EARLY) {
    batter->contactFlags[BATTER_FLAG_EARLY] = 1;
    angle = COLLBAT_EARLY;
  } else if (angle <= COLLBAT_LATE) {
    batter->contactFlags[BATTER_FLAG_LATE] = 1;
    angle = COLLBAT_LATE;
  }
  // Mirrors the angle about the 45 degree centre line for a left-handed batter: 60 degrees becomes
  // 30.
  if (BatsLeft(batter)) angle = HALF_PI - angle;
  // The contact record is filled before the early/late return, so a mistimed swing leaves its
  // crossing points too.
  batter->contactBatPoint[0] = bat.x;
  batter->contactBatPoint[1] = bat.y;
  batter->contactBatPoint[2] = bat.z;
  batter->contactRecordSize = batter->contactSize;
  batter->contactBallPoint[0] = ball.x;
  batter->contactBallPoint[1] = ball.y;
  batter->contactBallPoint[2] = ball.z;
  // Tests the flags, not the angle, so a flag already set when this step began ends the contact as
  // well.
  if (batter->contactFlags[BATTER_FLAG_EARLY] || batter->contactFlags[BATTER_FLAG_LATE]) return;
  CollBat_ResolveContact(ball, rel, power, angle);
}

// Scales the offsets by the effective contact size, so that 1 is the edge of the bat, then derives
// elevation, speed and heading in that order. Later steps rely on earlier ones: the speed needs
// the launch quality, and the spin needs the final speed.
void CollBat_ResolveContact(const Vec3& ballPoint, const Vec3& rel, f32 power, f32 batAngle) {
  Player* player = Batter();
  PlayerBatter* batter = BatterPart();
  if (!player || !batter || !player->character) return;
  const bool swing = player->character->actionState == STATE_SWINGING;
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(ballPoint, &u, &v);
  const f32 x = rel.x;
  // Dividing the height makes the bat more forgiving vertically: a swing reaches 1.6 contact sizes
  // up or down but only one sideways, a bunt 1.25.
  const f32 zr = rel.z / (swing ? 1.6f : 1.25f);
  // A pitch far from the zone's middle is harder to square up.
  static constexpr f32 kShrink[4] = {0.3f, 0.4f, 0.5f, 0.6f};
  const i32 level = CollBat_GetBattingLevel();
  const f32 k = level >= 0 && level <= 3 ? kShrink[level] : 0.4f;
  // Full size up to a zone distance of 0.8, never below a quarter. At level 1 a distance of 1.3
  // gives 1 - 0.4 * 0.5 = 0.8 of the contact size. The distance is that of the ball at the end of
  // the step, not of the contact point.
  const f32 size = batter->contactSize * Clamp(1.0f - k * (ZoneDistance(gBall.position) - 0.8f), 0.25f, 1.0f);
  const f32 offsets[2] = {x / size, zr / size};
  // Written as "not within" so that a bat without contact size (0 / 0)
  // misses instead of launching a ball without a direction.
  if (!(std::fabs(offsets[0]) <= 1.0f && std::fabs(offsets[1]) <= 1.0f)) {
    CollBat_RecordMiss(offsets);
    return;
  }
  // With the bean ball flag set, a ball within reach of the bat yields neither a hit nor a
  // recorded miss.
  if (FieldingTeam && FieldingTeam->pitching.beanBall) return;
  f32 elevation, quality;
  CollBat_LookupLaunch(&elevation, &quality, offsets[1]);
  f32 heading = batAngle;
  if (elevation > HALF_PI) {
    // Off the top of the bat: back over the batter.
    heading = WrapAngle(-(HALF_PI + heading));
    // Folds the elevation back under 90 degrees now that the heading points backward: 142.5
    // becomes 37.5.
    elevation = PI - elevation;
  }
  // Must precede the heading changes below, since pull and aim are judged on the bat's own
  // heading.
  f32 speed = CollBat_ExitSpeed(player, offsets, power, heading, u, quality);
  if (!swing && quality != 0.0f) {
    // A bunt is steered by where along the bat it is met: x' from -1 to 1 spreads the heading over
    // -30 to 120 degrees.
    heading = D(45.0f + 75.0f * offsets[0]);
    // Draws fair bunts toward 10 or 80 degrees, away from the middle: 30 becomes 25, and 45
    // becomes 53.75. No heading in this range ends between 36.25 and 53.75 before the shift below.
    if (heading > D(-10.0f) && heading < D(100.0f))
      heading = heading < D(45.0f) ? D(10.0f) + 0.75f * (heading - D(10.0f)) : D(80.0f) + 0.75f * (heading - D(80.0f));
  }
  // Location shifts the heading by up to 10 degrees per zone unit; a positive u turns it toward
  // the first-base line.
  heading -= D(10.0f) * u;
  // Has to run before the launch vectors, because the spin is proportional to the speed.
  if (swing) CollBat_ApplyBrokenBat(&speed, offsets[0]);
  Vec3 direction, axis;
  f32 spin;
  CollBat_MakeLaunchVectors(heading, elevation, speed, &direction, &axis, &spin);
  Ball_LaunchBatted(&gBall, ballPoint, direction, axis, speed, heading, elevation, spin);
  batter->contact = 1;
  BaseRunner_SetForces();
  gGame.contact[GAME_CONTACT_ZONE] = Coll_GetLandingZone();
  Coll_ClassifyHitType(elevation, speed);
  // Reads hit type and zone back from gGame.contact, so it must follow the two statements above.
  GameEvent_PostDelayed(2, EVT_BAT_CONTACT, gGame.contact[GAME_CONTACT_HIT_TYPE], gGame.contact[GAME_CONTACT_ZONE]);
  Event_Post(EVT_BAT_HIT, FIELDSLOT_BATTER, 0);
  Batter_RecordPitch(1);
  gBall.holder = player;
  Game_RequestPlayState(PLAYSTATE_BALL_IN_FLIGHT);
  Batter_AdvanceBattingOrder();
  BaseRunner_ClearStealFlags();
  // Uses the pointer fetched at the top, so the step is stamped on the man who hit, whoever holds
  // the batter slot by now.
  batter->contactStep = gGame.stepCounter;
}

void CollBat_LookupLaunch(f32* elevation, f32* quality, f32 z) {
  const PlayerBatter* batter = BatterPart();
  const u8 kind = batter ? batter->swingKind : 2;
  // Capping z' at 0.85 keeps this kind out of the backward rows; its highest ball leaves at 80
  // degrees with quality 0.6.
  if (kind == SWING_KIND_SACRIFICE) z = Clamp(z, -1.0f, 0.85f);
  const LaunchRow* rows = kLaunch[kind == SWING_KIND_POWER ? 1 : 0];
  // Turns z' into a row position: 0.25 gives 12.5, halfway between rows 12 and 13, so 27.5 degrees
  // and quality 0.825 outside the power table.
  const f32 t = 10.0f + z / 0.1f;
  i32 i = static_cast<i32>(std::floor(t));
  f32 f = t - static_cast<f32>(i);
  if (f == 1.0f) f = 0.999999f;
  i = i < 0 ? 0 : i > 20 ? 20 : i;
  // The last row has no successor to blend with, so it is taken as it stands.
  if (i == 20) {
    *elevation = D(rows[20].elevation);
    *quality = rows[20].quality;
  } else if (i == 19) {
    *elevation = D(BACKWARD_EDGE + f * (rows[20].elevation - BACKWARD_EDGE));
    *quality = 0.0f;
  } else {
    *elevation = D(rows[i].elevation + f * (rows[i + 1].elevation - rows[i].elevation));
    *quality = rows[i].quality + f * (rows[i + 1].quality - rows[i].quality);
  }
}

f32 CollBat_ExitSpeed(const Player* batter, const f32 offsets[2], f32 power, f32 heading, f32 u, f32 quality) {
  // A ball off the very top of the bat only deadens the pitch (mph used as
  // ft/s).
  if (quality == 0.0f) return 0.9f * gGame.pitchSpeed;
  // Full speed while |x'| is at most about 0.17, falling to 0.75 at the end of the bat.
  const f32 q1 = Clamp(1.05f - 0.3f * std::fabs(offsets[0]), 0.75f, 1.0f);
  // Pitches up to distance 1 cost nothing; from distance 2 outward half the speed is lost.
  const f32 q2 = Clamp(1.0f - 0.5f * (ZoneDistance(gBall.position) - 1.0f), 0.5f, 1.0f);
  const f32 q3 = CollBat_AimFactor(u, heading);
  const f32 degrees = heading / DEG;
  const bool left = batter && BatsLeft(batter->batter);
  // 0 up to the centre line, 1 from 22.5 degrees past it on the batter's pull side: 67.5 degrees
  // for a right-hander, 22.5 for a left-hander.
  const f32 pull = left ? Clamp((45.0f - degrees) / 22.5f, 0.0f, 1.0f) : Clamp((degrees - 45.0f) / 22.5f, 0.0f, 1.0f);
  f32 s = (0.95f + 0.15f * pull) * q3 * quality * q2 * q1;
  // Pull and aim together can reach 1.1 * 1.05 = 1.155 times the quality, so the cap bites on a
  // fully pulled, well-aimed ball.
  if (s > 1.1f * quality) s = 1.1f * quality;
  return s * power;
}

// Rewards hitting a pitch where it was thrown. The heading maps to 1 at 15 degrees or less and -1
// at 75 or more; agreement with u gives 1.05, a gap of 1 gives 1, and opposite sides 0.95.
f32 CollBat_AimFactor(f32 u, f32 heading) {
  f32 t = (45.0f - heading / DEG) / 30.0f;
  if (t > 1.0f) t = 1.0f;
  if (t < -1.0f) t = -1.0f;
  const f32 c = Clamp(u, -1.0f, 1.0f);
  return 1.0f + 0.05f * (1.0f - std::fabs(c - t));
}

void CollBat_ApplyBrokenBat(f32* speed, f32 x) {
  // After mirroring, negative x is the inside for both batting sides, as in CollBat_RecordMiss.
  if (BatsLeft(BatterPart())) x = -x;
  // Drawn before looking at x, so the number of draws does not depend on where the ball met the
  // bat.
  const f32 r = Game_RandomFloat("CollBat.cpp", 1531);
  i32 kind = 0;
  // The two bands are disjoint: below -0.8 a 10% chance of halving the speed, from there to -0.5 a
  // 3% chance of losing a quarter. Elsewhere the speed stays as it was.
  if (x < -0.8f && r < 0.1f) {
    kind = 2;
    *speed *= 0.5f;
  } else if (x >= -0.8f && x < -0.5f && r < 0.03f) {
    kind = 3;
    *speed *= 0.75f;
  }
  if (kind == 0) return;
  Bat_OnContact(&gGameBats[0], kind);
  Replay_SetBatBreakKind(kind);
}

void CollBat_MakeLaunchVectors(f32 heading, f32 elevation, f32 speed, Vec3* direction, Vec3* axis, f32* spin) {
  const f32 ce = std::cos(elevation);
  *direction = Vec3{ce * std::cos(heading), ce * std::sin(heading), std::sin(elevation)};
  // The lift bends the ball toward the nearer foul line.
  *axis = heading <= D(45.0f) ? Vec3{0.0f, 0.0f, -1.0f} : Vec3{0.0f, 0.0f, 1.0f};
  // Spin is nil at dead centre, peaks on the foul lines and fades to nil 45 degrees beyond them.
  // At speed 100, a heading of 67.5 degrees gives 10 and one of 90 gives 20.
  const f32 d = std::fabs(heading - D(45.0f)) / D(45.0f);
  const f32 g = d <= 1.0f ? d : 2.0f - d;
  *spin = 0.2f * speed * g;
  // Past those limits g would turn negative and reverse the bend, so backward balls get no spin.
  if (heading < D(-45.0f) || heading > D(135.0f)) *spin = 0.0f;
}

// Marks the miss and its direction. With NaN offsets every comparison fails, leaving the miss flag
// without a direction from this call.
void CollBat_RecordMiss(const f32 offsets[2]) {
  PlayerBatter* batter = BatterPart();
  if (!batter) return;
  const f32 side = BatsLeft(batter) ? -1.0f : 1.0f;
  u32* flags = batter->contactFlags;
  flags[BATTER_FLAG_OUTSIDE] = flags[BATTER_FLAG_INSIDE] = flags[BATTER_FLAG_OVER] = flags[BATTER_FLAG_UNDER] = 0;
  flags[BATTER_FLAG_MISSED] = 1;
  const f32 x = offsets[0], z = offsets[1];
  if (z < -1.5f) flags[BATTER_FLAG_FAR_UNDER] = 1;
  if (z > 1.5f) flags[BATTER_FLAG_FAR_OVER] = 1;
  // Offsets of 1 or more lie off the bat. For a left-hander x' = 1.2 becomes -1.2 and counts as
  // inside; one miss can set a sideways and a vertical flag together.
  if (x * side <= -1.0f) flags[BATTER_FLAG_INSIDE] = 1;
  if (x * side >= 1.0f) flags[BATTER_FLAG_OUTSIDE] = 1;
  if (z <= -1.0f) flags[BATTER_FLAG_UNDER] = 1;
  if (z >= 1.0f) flags[BATTER_FLAG_OVER] = 1;
}
