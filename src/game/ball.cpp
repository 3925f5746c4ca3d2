// The ball record, its setters, the flight step and the per-step update of
// the game ball, the spin display and the strike-zone test.
#include <cmath>

#include "anim/anim.h"
#include "camera/camera.h"
#include "game/ball_hold.h"
#include "game/ball_local.h"
#include "game/gameblock.h"
#include "league/playerrecord.h"
#include "play/pitcher.h"
#include "play/pitchtrace.h"
#include "render/render.h"
#include "roster/lineup.h"
#include "roster/lineup_neighbours.h"

// Moves the game ball and judges pitches against the strike zone. Ball_Update picks the work by
// state: a dead ball is left alone, a held one is put in its holder's hand, and a flying one goes
// through Ball_Integrate. That step leaves the previous position and the distance from home
// behind, which the plate check then reads, so the move has to come first. Home is the origin,
// units are feet and seconds, and the field lies towards positive x and y.
Ball gBall;

// Lift coefficient by speed: up to a peak at 80 ft/s, down to a trough at
// 130 ft/s, then up again.
const f32 kBallLift[BALL_LIFT_ENTRIES] = {
    0.00f, 0.06f, 0.12f, 0.18f, 0.23f, 0.27f, 0.31f, 0.34f,  //   0 -  70 ft/s
    0.36f, 0.35f, 0.32f, 0.26f, 0.17f, 0.13f, 0.16f, 0.24f,  //  80 - 150 ft/s
    0.27f, 0.30f, 0.34f, 0.38f, 0.41f, 0.44f, 0.47f, 0.50f,  // 160 - 230 ft/s
};
static_assert(sizeof(kBallLift) / sizeof(kBallLift[0]) == BALL_LIFT_ENTRIES);

namespace {

// The highest lift index the coefficient lookup uses: the segment from 220
// to 230 ft/s continues beyond 230.
constexpr i32 LIFT_INDEX_CAP = 220;
// Pitch break bands by horizontal distance from home (ft).
constexpr f32 BREAK_MOUND = 45.0f;
constexpr f32 BREAK_MIDDLE = 35.0f;
constexpr f32 BREAK_NEAR = 15.0f;
constexpr u16 ACTION_BAREHAND_PICKUP = 118;
constexpr i32 HAND_FIRST = 0;
constexpr i32 HAND_SECOND = 1;
constexpr f32 HELD_FALLBACK_HEIGHT = 4.0f;  // ft: a hand that is not a number
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 SPIN_TILT_OFFSET = 0.3490658f;   // 20 degrees
constexpr f32 ROLL_PER_FOOT = 8.262813f;       // one over the ball radius
constexpr f32 INV_SQRT2 = 0.7071f;
constexpr f32 PITCH_CHECK_DISTANCE = 10.0f;    // ft from home
constexpr f32 PITCH_EXTRA_DROP = 1.11f;        // ft/s of further drop to the plate

// The strike-zone prism over home plate (start-up heights 3.9 and 1.75 ft).
BallPlane sZone[BALL_ZONE_PLANES] = {
    {{0.0f, 0.0f, 3.9f}, {0.0f, 0.0f, -1.0f}},                    // top
    {{0.0f, 0.0f, 1.75f}, {0.0f, 0.0f, 1.0f}},                    // bottom
    {{-BALL_ZONE_GROWTH, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},        // back corner, first-base side
    {{0.0f, -BALL_ZONE_GROWTH, 0.0f}, {0.0f, 1.0f, 0.0f}},        // back corner, third-base side
    {{-0.021394f, 1.021394f, 0.0f}, {0.7071f, -0.7071f, 0.0f}},   // plate side
    {{1.021394f, -0.021394f, 0.0f}, {-0.7071f, 0.7071f, 0.0f}},   // plate side
    {{1.021394f, 1.021394f, 0.0f}, {-0.7071f, -0.7071f, 0.0f}},   // plate front
};

// Signed distance, positive inside the zone because the normals point inwards.
f32 PlaneDistance(const BallPlane& plane, const Vec3& p) {
  return (p.x - plane.point.x) * plane.normal.x + (p.y - plane.point.y) * plane.normal.y +
         (p.z - plane.point.z) * plane.normal.z;
}

// A tolerance of 0 accepts points on a plane; a negative one also accepts points that far outside.
bool InsideAll(const Vec3& p, f32 tolerance) {
  for (const BallPlane& plane : sZone)
    if (PlaneDistance(plane, p) < tolerance) return false;
  return true;
}

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

void AddScaled(Vec3* v, const Vec3& d, f32 k) {
  v->x += d.x * k;
  v->y += d.y * k;
  v->z += d.z * k;
}

// A missing pitcher or record counts as right-handed.
int PitcherThrowsLeft() {
  const Player* pitcher = FieldSlot_GetPlayer(0);
  const PlayerRecord* record = pitcher ? Player_GetRecord(pitcher) : nullptr;
  return record ? Lineup_IsLeftHanded(0, 0, record) : 0;
}

}  // namespace

// Fields not set here keep their values, among them zoneTouched, hitByPitch, fielderTouched and
// bunt.
void Ball_Reset(Ball* ball) {
  ball->state = BALL_STATE_DEAD;
  ball->timeInState = 0.0f;
  ball->holder = nullptr;
  ball->position = ball->velocity = ball->previousPosition = Vec3{};
  for (f32& a : ball->displayAngles) a = 0.0f;
  ball->distanceFromHome = 0.0f;
  ball->speed = ball->speedMph = ball->horizontalSpeed = ball->horizontalSpeedMph = 0.0f;
  ball->spin = ball->spinRate = ball->spinRateChange = ball->liftFactor = ball->liftAcceleration = 0.0f;
  ball->spinAxis = ball->liftDirection = ball->breakA = ball->breakB = Vec3{};
  ball->exitSpeed = 0.0f;
  ball->direction = Vec3{1.0f, 0.0f, 0.0f};
  ball->timeScale = 1.0f;
}

// The time restarts even when the state is set to the one it already has.
void Ball_SetState(Ball* ball, u8 state) {
  ball->state = state;
  ball->timeInState = 0.0f;
}

void Ball_SetPosition(Ball* ball, const Vec3& point) { ball->position = point; }

// Zeroes the velocity and, through Ball_SetVelocity, every derived speed; previousPosition stays.
void Ball_PlaceAt(Ball* ball, const Vec3& point) {
  ball->position = point;
  Ball_SetVelocity(ball, Vec3{}, 0);
}

// Speed and direction are always renewed, since the next flight step takes its lift from them.
// With keepDerived set, the horizontal speed and both mph values stay as they were. A velocity of
// (30, 40, 0) gives speed 50 and direction (0.6, 0.8, 0); a zero velocity gives a zero direction
// instead of a division by zero.
void Ball_SetVelocity(Ball* ball, const Vec3& v, int keepDerived) {
  ball->velocity = v;
  ball->speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!keepDerived) {
    ball->horizontalSpeed = std::sqrt(v.x * v.x + v.y * v.y);
    ball->speedMph = ball->speed * BALL_MPH;
    ball->horizontalSpeedMph = ball->horizontalSpeed * BALL_MPH;
  }
  if (ball->speed > 0.0f) {
    ball->direction = Vec3{v.x / ball->speed, v.y / ball->speed, v.z / ball->speed};
  } else {
    ball->direction = Vec3{};
  }
}

// Velocity, spin axis and position are not touched, so a moving ball flies on without break.
void Ball_ResetFlight(Ball* ball, int clearSpin) {
  if (clearSpin) ball->spin = ball->spinRate = ball->spinRateChange = ball->liftFactor = 0.0f;
  ball->breakA = ball->breakB = Vec3{};
  ball->timeScale = 1.0f;
}

void Ball_GiveToPlayer(Ball* ball, Player* player) {
  Ball_SetState(ball, BALL_STATE_HELD);
  Ball_ResetFlight(ball, 1);
  ball->holder = player;
  ball->timeScale = 1.0f;
  // The speed has to be kept now: the next Ball_FollowHolder places the ball at rest and clears
  // it.
  ball->catchSpeedMph = ball->speedMph;
  CharBody* body = Player_GetCharacter(player);
  if (!body) return;
  // The flag is switched on for this one bone query and then put back to what it was.
  int saved = DrawSkin_GetUpdateOnQuery();
  DrawSkin_SetUpdateOnQuery(1);
  f32 hand[3];
  Char_GetBonePosition(body, body->actionId == ACTION_BAREHAND_PICKUP ? HAND_SECOND : HAND_FIRST, hand);
  DrawSkin_SetUpdateOnQuery(saved);
  ball->position = Vec3{hand[0], hand[1], hand[2]};
}

f32 Ball_GetLiftCoefficient(f32 speed) {
  i32 whole = static_cast<i32>(speed);
  // The cap gives index 22 at most, so i + 1 stays within the table's 24 entries. A speed of 75
  // gives 0.34 + 0.5 * 0.02 = 0.35, and 240 extends the last segment to 0.47 + 2 * 0.03 = 0.53.
  i32 i = (whole < LIFT_INDEX_CAP ? whole : LIFT_INDEX_CAP) / 10;
  if (i < 0) i = 0;
  return kBallLift[i] + (speed - static_cast<f32>(10 * i)) / 10.0f * (kBallLift[i + 1] - kBallLift[i]);
}

// Changes the velocity first and then moves the ball with the new velocity. A nonzero pathMode
// leaves out the derived speeds, the distance from home, the display angles and the pitch trace.
// The stadium bounce runs only with both probe and pathMode set; otherwise the returned surface is
// 0.
u8 Ball_Integrate(Ball* ball, int probe, int pathMode, u32 probeFinal, f32 step) {
  f32 t = step * ball->timeScale;
  Vec3 v = ball->velocity;
  v.z += BALL_GRAVITY * t;
  // At or below one radius the ball counts as on the ground: gravity still acts, but lift, break
  // and drag do not.
  if (ball->position.z > BALL_RADIUS) {
    // Air terms: lift across the spin, pitch break, drag.
    f32 coefficient = Ball_GetLiftCoefficient(ball->speed);
    // The step time is already multiplied in, so this is a change of speed and is added below
    // without another t.
    ball->liftAcceleration = coefficient * (t * (ball->spin * ball->liftFactor));
    const Vec3& a = ball->spinAxis;
    const Vec3& d = ball->direction;
    // The cross product of spin axis and direction, the latter still from the previous velocity.
    // It vanishes when the ball flies along its spin axis.
    ball->liftDirection = Vec3{a.y * d.z - a.z * d.y, a.z * d.x - a.x * d.z, a.x * d.y - a.y * d.x};
    AddScaled(&v, ball->liftDirection, ball->liftAcceleration);
    // The two break vectors take turns as the ball nears home: breakA reversed from 45 ft out,
    // breakB down to 35, breakB reversed down to 15, then breakA forwards. At 40 ft the velocity
    // gains breakB * t. A zero breakA switches off the whole block, breakB included.
    if (!IsZero(ball->breakA)) {
      f32 r = std::sqrt(ball->position.x * ball->position.x + ball->position.y * ball->position.y);
      if (r >= BREAK_MOUND) {
        AddScaled(&v, ball->breakA, -0.45f * t);
      } else if (r >= BREAK_MIDDLE) {
        AddScaled(&v, ball->breakB, t);
      } else if (r >= BREAK_NEAR) {
        AddScaled(&v, ball->breakB, -0.75f * t);
      } else {
        AddScaled(&v, ball->breakA, t);
      }
    }
    f32 drag = 1.0f - BALL_DRAG * t;
    v.x *= drag;
    v.y *= drag;
    v.z *= drag;
  }
  Ball_SetVelocity(ball, v, pathMode);
  // Saved before the move, so that Ball_CrossedStrikeZone can test the stretch covered in this
  // step.
  ball->previousPosition = ball->position;
  AddScaled(&ball->position, ball->velocity, t);
  if (!pathMode) {
    ball->distanceFromHome =
        std::sqrt(ball->position.x * ball->position.x + ball->position.y * ball->position.y);
  }
  // The spin advances by the old rate before the rate itself changes.
  ball->spin += ball->spinRate * t;
  ball->spinRate += ball->spinRateChange * t;
  if (!pathMode) {
    Ball_UpdateSpinDisplay(ball, t);
    if (gGame.playState == PLAYSTATE_RELEASED) PitchTrace_AddSample(&gPitchTraces, ball->position);
  }
  u8 surface = 0;
  if (probe && pathMode) Stadium_BounceBall(ball, &surface, static_cast<i32>(probeFinal));
  return surface;
}

void Ball_FollowHolder(Ball* ball) {
  CharBody* body = Player_GetCharacter(ball->holder);
  if (!body) return;  // nobody to follow: the ball stays where it is
  f32 hand[3];
  Char_GetBallHandPosition(body, hand);
  Vec3 p{hand[0], hand[1], hand[2]};
  // Without this test a bad hand position would spread into the ball's position; the body's own
  // place at a fixed height stands in.
  if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z))
    p = Vec3{body->position[0], body->position[1], HELD_FALLBACK_HEIGHT};
  // Placing the ball at rest on each update keeps a held ball's speeds at zero.
  Ball_PlaceAt(ball, p);
  ball->displayAngles[BALL_ANGLE_HEADING] = 0.0f;
  ball->bunt = 0;
}

// Picks how Ball_UpdateSpinDisplay turns the drawn ball; the flight is not affected. A fair ball
// that has landed rolls at a rate taken from its speed, so 50 ft/s gives 5. Other states outside a
// pitch use mode 0 at half rate. During a pitch the kind decides, and kinds 1, 2 and 4 are
// mirrored for a left-handed pitcher.
void Ball_ChooseSpinDisplay(u8 playState, i32 pitchKind, int leftHanded, f32 horizontalSpeed, i32* mode,
                            f32* rate) {
  *mode = 0;
  *rate = playState == PLAYSTATE_RELEASED ? 1.0f : 0.5f;
  if (playState == PLAYSTATE_LANDED_FAIR) {
    *mode = 5;
    *rate = 0.1f * horizontalSpeed;
    return;
  }
  if (playState != PLAYSTATE_RELEASED) return;
  switch (pitchKind) {
    case 1:
      *mode = 4;
      *rate = leftHanded ? -1.0f : 1.0f;
      break;
    case 2:
      *mode = leftHanded ? 3 : 2;
      break;
    case 3:
      *mode = 1;
      *rate = 0.8f;
      break;
    case 4:
      *mode = 4;
      *rate = leftHanded ? 1.0f : -1.0f;
      break;
    case 5:
      *mode = 1;
      *rate = 0.1f;
      break;
    case 6:
    case 7:
    case 8:
      *mode = 1;
      break;
    default:  // 0 and any other kind
      break;
  }
}

void Ball_UpdateSpinDisplay(Ball* ball, f32 t) {
  // A held ball keeps its tilt and roll; Ball_FollowHolder sets its heading.
  if (ball->state == BALL_STATE_HELD) return;
  f32 h = std::atan2(ball->direction.y, ball->direction.x);
  i32 kind = 0;
  int left = 0;
  if (gGame.playState == PLAYSTATE_RELEASED) {
    // The pitch kind and the pitcher's hand are looked up just for a released pitch; without a
    // fielding team the kind is 0.
    kind = FieldingTeam ? Team_GetSelectedPitchKind(FieldingTeam) : 0;
    left = PitcherThrowsLeft();
  }
  i32 mode;
  f32 rate;
  Ball_ChooseSpinDisplay(gGame.playState, kind, left, ball->horizontalSpeed, &mode, &rate);
  f32* angle = ball->displayAngles;
  switch (mode) {
    case 0:
      // The rates count in radians: at rate 1 the roll changes by 100 a second, or about 1.67 in a
      // step of 1/60 s.
      angle[BALL_ANGLE_TILT] = HALF_PI;
      angle[BALL_ANGLE_ROLL] -= 100.0f * rate * t;
      angle[BALL_ANGLE_HEADING] = h;
      break;
    case 1:
      angle[BALL_ANGLE_TILT] = 0.0f;
      angle[BALL_ANGLE_ROLL] -= 50.0f * rate * t;
      angle[BALL_ANGLE_HEADING] = h;
      break;
    case 2:
    case 3:
      angle[BALL_ANGLE_TILT] = HALF_PI;
      angle[BALL_ANGLE_ROLL] += 100.0f * rate * t;
      angle[BALL_ANGLE_HEADING] = mode == 2 ? h + SPIN_TILT_OFFSET : h - SPIN_TILT_OFFSET;
      break;
    case 4:
      // Here the heading itself spins, adding up from its last value instead of following the
      // flight; tilt and roll stay as the previous mode left them.
      angle[BALL_ANGLE_HEADING] += 100.0f * rate * t;
      break;
    default:  // 5: rolling on the ground
      angle[BALL_ANGLE_TILT] = HALF_PI;
      angle[BALL_ANGLE_ROLL] += ROLL_PER_FOOT * rate * t;
      angle[BALL_ANGLE_HEADING] = h;
      break;
  }
}

void Ball_Update(Ball* ball, f32 step) {
  if (ball->state == BALL_STATE_DEAD) return;
  // Read once before the ball moves, so both halves of this update judge by the same play state.
  const bool pitch = gGame.playState == PLAYSTATE_RELEASED;
  if (ball->state == BALL_STATE_HELD) {
    Ball_FollowHolder(ball);
  } else if (ball->state == BALL_STATE_IN_FLIGHT) {
    if (pitch) {
      // On the pitch's first frame the path is predicted from the release point, before the first
      // step moves the ball.
      if (gGame.framesInState == 1) Ball_PredictPath(ball, 0);
      Ball_Integrate(ball, 0, 0, 0, step);
    } else {
      Ball_Integrate(ball, 1, 0, 0, step);
    }
    Ball_PredictPath(nullptr, 0);
  }
  // Another Ball record can be updated here without touching the zone result or the game's pitch
  // speed.
  if (ball == &gBall && pitch) {
    Ball_CheckPitchAtPlate(ball);
    // Taken after the first flight step, so it holds the horizontal speed that step has just
    // worked out.
    if (gGame.framesInState == 1) gGame.pitchSpeed = ball->horizontalSpeedMph;
  }
  ball->timeInState += step;
}

// ---- The strike zone ----

void Ball_SetStrikeZoneHeights(f32 top, f32 bottom) {
  // The top plane moves up and the bottom plane down by the same growth, widening the zone at both
  // ends. The five side planes stay fixed.
  sZone[0].point.z = top + BALL_ZONE_GROWTH;
  sZone[1].point.z = bottom - BALL_ZONE_GROWTH;
}

const BallPlane* Ball_GetStrikeZonePlanes() { return sZone; }

int Ball_CrossedStrikeZone(const Ball* ball) {
  // The distance is horizontal and comes from the last flight step, so a ball still on its way is
  // turned down before any plane is tested.
  if (ball->distanceFromHome > 2.0f) return 0;
  const Vec3& cur = ball->position;
  const Vec3& prev = ball->previousPosition;
  if (InsideAll(cur, 0.0f)) return 1;
  // A fast pitch can pass through the zone between two steps: at 130 ft/s, a step of 1/60 s covers
  // more than 2 ft. So each plane the ball crossed is tested at the point of crossing.
  for (const BallPlane& plane : sZone) {
    f32 dPrev = PlaneDistance(plane, prev);
    f32 dCur = PlaneDistance(plane, cur);
    // Going on only with opposite signs also keeps the divisor below from being zero.
    if (dPrev * dCur >= 0.0f) continue;
    // The share of the step before the crossing: distances of -0.5 and 1.5 give -0.5 / -2 = 0.25.
    f32 k = dPrev / (dPrev - dCur);
    Vec3 crossing{prev.x + (cur.x - prev.x) * k, prev.y + (cur.y - prev.y) * k, prev.z + (cur.z - prev.z) * k};
    // The crossing lies on its own plane, where rounding may put it a hair outside; the small
    // tolerance still accepts it.
    if (InsideAll(crossing, -0.001f)) return 1;
  }
  return 0;
}

void Ball_CheckPitchAtPlate(Ball* ball) {
  // Once set, the flag stays for the later steps, and the zone test is then skipped.
  if (!ball->zoneTouched && Ball_CrossedStrikeZone(ball)) ball->zoneTouched = 1;
  const Vec3& p = ball->position;
  // A ball with no horizontal speed never reaches the plate's plane: no
  // expected crossing (and no division by zero).
  if (ball->distanceFromHome < PITCH_CHECK_DISTANCE && p.x >= 1.0f && p.y >= 1.0f && ball->horizontalSpeed != 0.0f) {
    // The distance to the line x + y = 1, divided by the full horizontal speed as if the ball flew
    // straight at it. From (4, 4) that is 7 * 0.7071 = 4.95 ft, or about 0.041 s at 120 ft/s.
    f32 t = (p.x + p.y - 1.0f) * INV_SQRT2 / ball->horizontalSpeed;
    // A straight-line estimate with a fixed extra drop rate in place of gravity. Each step within
    // range replaces the one before.
    Vec3 point{p.x + ball->velocity.x * t, p.y + ball->velocity.y * t, p.z + ball->velocity.z * t - PITCH_EXTRA_DROP * t};
    Pitcher_WorldToZone(point, &ball->zoneU, &ball->zoneV);
  }
  // Steps that are not full ones add nothing to the trail.
  if (gGame.fullStep) {
    f32 position[3] = {p.x, p.y, p.z};
    Traxa_AddTrailSegment(position, ball->displayAngles);
  }
}

// ---- What the rest of the game reads of the game ball ----

Ball* Ball_GetGameBall() { return &gBall; }
void Ball_GetPosition(const Ball* ball, f32 out[3]) {
  out[0] = ball->position.x;
  out[1] = ball->position.y;
  out[2] = ball->position.z;
}
int Ball_CameOffFielder(const Ball* ball) { return static_cast<int>(ball->fielderTouched); }
Player* Ball_GetHolder(const Ball* ball) { return ball->holder; }
// Changes the pointer alone; Ball_GiveToPlayer also sets the held state, ends the flight and moves
// the ball to the hand.
void Ball_SetHolder(Ball* ball, Player* player) { ball->holder = player; }

int Ball_IsHitByPitch() { return static_cast<int>(gBall.hitByPitch); }
// Ball_Reset does not clear this flag, so a new pitch needs this call as well.
void Ball_ClearHitByPitch() { gBall.hitByPitch = 0; }
void Ball_GetGroundPosition(f32* x, f32* y) {
  *x = gBall.position.x;
  *y = gBall.position.y;
}
void Game_GetPitchZonePoint(f32* u, f32* v) {
  *u = gBall.zoneU;
  *v = gBall.zoneV;
}
int Ball_TouchedStrikeZone() { return static_cast<int>(gBall.zoneTouched); }
// The ball's state and position stay as they are.
void Ball_ClearHolder() { gBall.holder = nullptr; }
void Ball_GetFirstLanding(f32* x, f32* y) {
  *x = gBallEvents[BALL_EVENT_LANDING].point.x;
  *y = gBallEvents[BALL_EVENT_LANDING].point.y;
}
