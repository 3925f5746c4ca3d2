// What players do to the ball's flight: the throw solver and the launches
// of a pitch, a batted ball and a throw; the bobble and the carom off a
// body. Every launch resets what belonged to the previous flight and
// starts a new path prediction.
#include "game/ball_launch.h"
#include "game/ball_launch_local.h"

#include <cmath>

#include "anim/anim.h"
#include "camera/camera.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/sys.h"
#include "play/pitchtrace.h"
#include "play/play.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

// The first estimate's model of a throw: a horizontal flight at 0.9 of the
// speed, slowing by 5 ft/s^2.
constexpr f32 ESTIMATE_SPEED_SHARE = 0.9f;
constexpr f32 ESTIMATE_DECELERATION = 5.0f;  // ft/s^2
constexpr f32 HALF_GRAVITY = 16.087f;        // ft/s^2: the drop over t seconds is 16.087 t^2
constexpr f32 FIRST_MISS = 99.9f;            // ft: the miss before any trial
// A pitch ends its trials at the plate's vertical plane through the aim
// point: the plane's normal points from home plate toward the mound.
constexpr Vec3 PLATE_NORMAL{0.7071f, 0.7071f, 0.0f};
// Bunt actions of the batter's character.
constexpr u16 BUNT_ACTIONS[] = {56, 40, 43, 46};
// The bobble: a quarter of the horizontal speed, turned 20 degrees, popped
// up at 7 ft/s when lower than 3 ft.
constexpr f32 BOBBLE_SPEED_SHARE = 0.25f;
constexpr f32 BOBBLE_TURN = 0.34906584f;  // 20 degrees
constexpr f32 BOBBLE_POP_SPEED = 7.0f;     // ft/s
constexpr f32 BOBBLE_POP_HEIGHT = 3.0f;    // ft
constexpr i32 BOBBLE_DRAW_LINE = 1620;
// The carom: a quarter of the horizontal speed, capped at 75 ft/s first.
constexpr f32 CAROM_SHARE = 0.25f;
constexpr f32 CAROM_SPEED_CAP = 75.0f;  // ft/s
constexpr i32 NO_FIELDER = -1;

f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Scale(const Vec3& v, f32 k) { return Vec3{v.x * k, v.y * k, v.z * k}; }
f32 Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

// The unit vector of v; a zero-length v is left as it is (no direction to
// keep).
Vec3 Unit(const Vec3& v) {
  f32 length = Length(v);
  return length > 0.0f ? Scale(v, 1.0f / length) : v;
}

f32 SignedDistance(const Vec3& p, const BallThrowTarget& target) { return Dot(Sub(p, target.point), target.normal); }

CharBody* BatterCharacter() { return Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER)); }

bool InBuntAction(const CharBody* body) {
  if (!body) return false;
  for (u16 action : BUNT_ACTIONS)
    if (body->actionId == action) return true;
  return false;
}

// The scratch ball of one trial flight: what the flight step reads of the
// ball, with the estimate's velocity.
Ball TrialBall(const Ball& ball, const Vec3& velocity) {
  Ball scratch{};
  Ball_Reset(&scratch);
  scratch.position = scratch.previousPosition = ball.position;
  Ball_SetVelocity(&scratch, velocity, 0);
  Ball_SetState(&scratch, BALL_STATE_IN_FLIGHT);
  scratch.holder = ball.holder;
  scratch.timeScale = ball.timeScale;
  scratch.spin = ball.spin;
  scratch.spinRate = ball.spinRate;
  scratch.spinRateChange = ball.spinRateChange;
  scratch.liftFactor = ball.liftFactor;
  scratch.spinAxis = ball.spinAxis;
  scratch.breakA = ball.breakA;
  scratch.breakB = ball.breakB;
  return scratch;
}

}  // namespace

i32 Ball_SolveThrowVelocity(Ball* ball, const BallThrowTarget* target, f32 speed) {
  return Ball_SolveThrowVelocityTraced(ball, target, speed, nullptr);
}

i32 Ball_SolveThrowVelocityTraced(Ball* ball, const BallThrowTarget* target, f32 speed, BallSolverTrace* trace) {
  const Vec3 start = ball->position;
  const f32 dx = target->point.x - start.x;
  const f32 dy = target->point.y - start.y;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  const f32 v = ESTIMATE_SPEED_SHARE * speed;
  f32 disc = v * v - 2.0f * ESTIMATE_DECELERATION * d;
  if (disc < 0.0f) disc = 0.0f;  // out of the model's reach: its greatest reach
  const f32 t = (v - std::sqrt(disc)) / ESTIMATE_DECELERATION;
  Vec3 aim{dx, dy, target->point.z - start.z + HALF_GRAVITY * t * t};
  Vec3 velocity = Scale(Unit(aim), speed);
  if (trace) {
    trace->firstTime = t;
    trace->firstAim = aim;
    trace->trials = 0;
    trace->capped = 0;
  }

  i32 steps = 0;
  f32 miss = FIRST_MISS;
  for (i32 trial = 0; trial < BALL_SOLVER_TRIALS && miss > BALL_SOLVER_TOLERANCE; ++trial) {
    Ball scratch = TrialBall(*ball, velocity);
    f32 dPrev = SignedDistance(scratch.position, *target);
    f32 dCur = dPrev;
    steps = 0;
    for (;;) {
      Ball_Integrate(&scratch, 0, 1, 0, BALL_STEP);
      ++steps;
      dCur = SignedDistance(scratch.position, *target);
      if (dCur <= 0.0f) break;
      if (steps >= BALL_SOLVER_MAX_STEPS) break;
      dPrev = dCur;
    }
    if (trace) {
      trace->trial[trial].velocity = velocity;
      trace->trial[trial].steps = steps;
      trace->trials = trial + 1;
    }
    if (dCur > 0.0f) {
      if (trace) trace->capped = 1;
      // The flight never reaches the target's plane: keep the aim it had.
      Sys_Trace("throw solver: trial %d reached %d steps without crossing the target plane at (%.2f, %.2f, %.2f)",
                static_cast<int>(trial), static_cast<int>(steps), static_cast<double>(target->point.x),
                static_cast<double>(target->point.y), static_cast<double>(target->point.z));
      break;
    }
    const Vec3& prev = scratch.previousPosition;
    Vec3 crossing = scratch.position;
    // A flight that starts on or behind the plane has no span to share.
    if (dPrev - dCur > 0.0f) {
      const f32 k = dPrev / (dPrev - dCur);
      crossing = Vec3{prev.x + (scratch.position.x - prev.x) * k, prev.y + (scratch.position.y - prev.y) * k,
                      prev.z + (scratch.position.z - prev.z) * k};
    }
    const Vec3 missBy = Sub(crossing, target->point);
    aim = Sub(aim, missBy);
    velocity = Scale(Unit(aim), speed);
    miss = Length(missBy);
    if (trace) trace->trial[trial].miss = miss;
  }
  Ball_SetVelocity(ball, velocity, 0);
  return steps;
}

i32 Ball_ThrowTo(Ball* ball, Player* thrower, const Vec3& targetPoint, f32 speed) {
  BallThrowTarget target{targetPoint, Unit(Sub(ball->position, targetPoint))};
  Ball_ResetFlight(ball, 1);
  i32 steps = Ball_SolveThrowVelocity(ball, &target, speed);
  Ball_PredictPath(ball, 0);
  Ball_SetState(ball, BALL_STATE_IN_FLIGHT);
  ball->holder = thrower;
  gPlayState.bobble = 0;
  return steps;
}

i32 Ball_LaunchPitch(Ball* ball, const Vec3& spinAxis, const Vec3& releasePoint, const Vec3& aimPoint, f32 speed,
                     f32 spin, f32 spinRate, f32 spinRateChange, f32 liftFactor) {
  Ball_PlaceAt(ball, releasePoint);
  ball->spin = spin;
  ball->spinRate = spinRate;
  ball->spinRateChange = spinRateChange;
  ball->liftFactor = liftFactor;
  ball->spinAxis = spinAxis;
  BallThrowTarget target{aimPoint, PLATE_NORMAL};
  i32 steps = Ball_SolveThrowVelocity(ball, &target, speed);
  Ball_SetState(ball, BALL_STATE_IN_FLIGHT);
  ball->zoneTouched = 0;
  ball->zoneU = ball->zoneV = 3.0f;
  ball->hitByPitch = 0;
  PitchTrace_Begin(&gPitchTraces);
  gPlayState.bobble = 0;
  // The current batter's strike zone; the zone prism's when nobody bats.
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (batter && batter->batter) {
    Traxa_ResetTrail(batter->batter->zoneTop, batter->batter->zoneBottom);
  } else {
    const BallPlane* zone = Ball_GetStrikeZonePlanes();
    Traxa_ResetTrail(zone[0].point.z - BALL_ZONE_GROWTH, zone[1].point.z + BALL_ZONE_GROWTH);
  }
  return steps;
}

void Ball_LaunchBatted(Ball* ball, const Vec3& contactPoint, const Vec3& direction, const Vec3& spinAxis, f32 speed,
                       f32 heading, f32 elevation, f32 spin) {
  ball->timeScale = 1.0f;
  ball->launchTime = gGame.clock;
  ball->exitSpeed = speed;
  ball->launchHeading = heading;
  ball->launchElevation = elevation;
  ball->contactPoint = contactPoint;
  Ball_SetPosition(ball, contactPoint);
  Ball_SetVelocity(ball, Scale(direction, speed), 0);
  ball->spin = spin;
  ball->spinRate = ball->spinRateChange = 0.0f;
  ball->liftFactor = 1.0f;
  ball->spinAxis = spinAxis;
  Ball_ResetFlight(ball, 0);
  Ball_SetState(ball, BALL_STATE_IN_FLIGHT);
  Fielder_SetLaunchClass(elevation);
  // The previous flight's flags are cleared before the prediction copies
  // the ball, so that a fielder's touch of the last batted ball does not
  // hold back this one's path-complete event.
  ball->homeRunDistance = 0.0f;
  ball->fielderTouched = 0;
  ball->landedFair = 0;
  if (InBuntAction(BatterCharacter())) ball->bunt = 1;
  gPlayState.bobble = 0;
  Ball_PredictPath(ball, 1);
}

void Ball_RandomDeflect(Ball* ball) {
  const f32 angle = Game_RandomFloat("Ball.cpp", BOBBLE_DRAW_LINE) <= 0.5f ? -BOBBLE_TURN : BOBBLE_TURN;
  const f32 c = std::cos(angle);
  const f32 s = std::sin(angle);
  const f32 vx = BOBBLE_SPEED_SHARE * ball->velocity.x;
  const f32 vy = BOBBLE_SPEED_SHARE * ball->velocity.y;
  const f32 vz = ball->position.z < BOBBLE_POP_HEIGHT ? BOBBLE_POP_SPEED : 0.0f;
  Ball_SetVelocity(ball, Vec3{c * vx - s * vy, s * vx + c * vy, vz}, 0);
  Ball_ResetFlight(ball, 1);
  Game_RequestPlayState(PLAYSTATE_BALL_LOOSE);
  Fielder_SetBallFielder(NO_FIELDER);
  Ball_PredictPath(ball, 0);
  gPlayState.throwTargetBase = 0;
}

void Ball_DeflectOffBody(Ball* ball, Player* player) {
  if (gGame.playState == PLAYSTATE_BALL_IN_FLIGHT && ball->position.x >= 0.0f && ball->position.y >= 0.0f)
    ball->fielderTouched = 1;
  const f32 vx = ball->velocity.x;
  const f32 vy = ball->velocity.y;
  const f32 horizontal = std::sqrt(vx * vx + vy * vy);
  // Away from the character, horizontally. A ball at the character's own x
  // and y has no such direction: it goes back along its horizontal travel,
  // or along +x when it has none.
  Vec3 n{1.0f, 0.0f, 0.0f};
  const CharBody* body = Player_GetCharacter(player);
  Vec3 away{0.0f, 0.0f, 0.0f};
  if (body) away = Vec3{ball->position.x - body->position[0], ball->position.y - body->position[1], 0.0f};
  if (Length(away) > 0.0f) {
    n = Unit(away);
  } else if (horizontal > 0.0f) {
    n = Vec3{-vx / horizontal, -vy / horizontal, 0.0f};
  }
  const f32 s = CAROM_SHARE * (horizontal < CAROM_SPEED_CAP ? horizontal : CAROM_SPEED_CAP);
  const Vec3 velocity{s * n.x, s * n.y, CAROM_SHARE * ball->velocity.z};
  const f32 xy[2] = {ball->position.x, ball->position.y};
  u8 surface = 0;
  const f32 floor = Stadium_GetGroundHeight(xy, &surface) + BALL_RADIUS;
  if (ball->position.z < floor) ball->position.z = floor;
  Ball_SetVelocity(ball, velocity, 0);
  Fielder_SetBallFielder(NO_FIELDER);
  Ball_PredictPath(ball, 0);
}
