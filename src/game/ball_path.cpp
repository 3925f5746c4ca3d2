// The predicted path of the game ball and its flight events: the first
// part worked out exactly with the ballpark probe (at most 15 probed steps
// a call), the rest estimated without the ballpark on every call; and the
// queries that read the path.
#include <cmath>

#include "anim/anim.h"
#include "base/event.h"
#include "game/ball_local.h"
#include "game/gameblock.h"
#include "play/ai.h"

BallPath gBallPath;
BallEvent gBallEvents[BALL_EVENT_SLOTS];

namespace {

constexpr f32 PACK_SCALE = 64.0f;      // samples hold 1/64 ft
constexpr f32 PACK_OFFSET = 100.0f;    // ft: the packed range is -412 .. 612 ft
constexpr f32 PITCH_STOP = -10.0f;     // ft behind the plate
constexpr i32 THROW_STOP_FRAMES = 105; // past the expected arrival at the target base
constexpr f32 LOW_CHECK = 6.5f;        // ft: below it a landed path may stop
constexpr i32 ESTIMATE_AFTER_LANDING = 101;
constexpr f32 INFIELD_RADIUS = 200.0f; // ft: apex and infielder events only inside it
constexpr f32 ESTIMATE_GROUND = -3.0f; // ft: the estimate's ground
constexpr f32 ESTIMATE_REBOUND = 0.65f;
constexpr f32 ESTIMATE_STOP_SPEED = 5.0f;
constexpr f32 COMING_AT_HEADING = 0.08726646f;  // 5 degrees
constexpr f32 FOUL_LOW = -0.2617994f;           // -15 degrees
constexpr f32 FOUL_HIGH = 1.8325957f;           // 105 degrees

i16 PackAxis(f32 feet) {
  f32 v = PACK_SCALE * (feet - PACK_OFFSET);
  // Clamp before truncating: estimate bounces run far past the fence.
  if (!(v >= -32768.0f)) v = -32768.0f;  // also a value that is not a number
  if (v > 32767.0f) v = 32767.0f;
  return static_cast<i16>(v);
}

f32 Horizontal(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

u8 CurrentPlayState() { return gGame.playState; }

bool IsBattedPlay() { return CurrentPlayState() == PLAYSTATE_BALL_IN_FLIGHT || CurrentPlayState() == PLAYSTATE_LANDED_FAIR; }

void PostComplete() {
  if (gBallPath.completePosted) return;
  gBallPath.completePosted = 1;
  Event_Post(EVT_BALL_PATH_COMPLETE, 0, 0);
}

}  // namespace

BallSample Ball_PackSample(const Vec3& p) { return BallSample{PackAxis(p.x), PackAxis(p.y), PackAxis(p.z)}; }

Vec3 Ball_UnpackSample(const BallSample& s) {
  return Vec3{PACK_OFFSET + static_cast<f32>(s.x) / PACK_SCALE, PACK_OFFSET + static_cast<f32>(s.y) / PACK_SCALE,
              PACK_OFFSET + static_cast<f32>(s.z) / PACK_SCALE};
}

void Ball_SetEvent(i32 index, i32 slot, u32 estimated, const Vec3& point) {
  BallEvent& e = gBallEvents[slot];
  if (estimated ? e.state != BALL_EVENT_EMPTY : e.state >= BALL_EVENT_EXACT) return;
  e.state = estimated ? BALL_EVENT_ESTIMATED : BALL_EVENT_EXACT;
  e.sample = index;
  e.point = point;
}

void Ball_StepFlight(Ball* ball, i32 index, i32* budget, u32 estimated, u32 final) {
  u8 state = CurrentPlayState();
  int probe = !estimated && (final || (state != PLAYSTATE_DELIVERY && state != PLAYSTATE_RELEASED));
  if (probe) *budget -= 1;
  u8 surface = Ball_Integrate(ball, probe, 1, gBallPath.final, BALL_STEP);
  gBallPath.samples[index] = Ball_PackSample(ball->position);
  const Vec3& p = ball->position;
  if (ball->velocity.z <= 0.0f) {
    if (p.z < 4.0f) Ball_SetEvent(index, BALL_EVENT_BELOW_4FT, estimated, p);
    if (p.z < 6.0f) Ball_SetEvent(index, BALL_EVENT_BELOW_6FT, estimated, p);
  }
  switch (surface) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 19:
      Ball_SetEvent(index, BALL_EVENT_WALL, estimated, p);
      break;
    case 8:
      Ball_SetEvent(index, BALL_EVENT_HOME_RUN, estimated, p);
      break;
    case 1:
    case 2:
      Ball_SetEvent(index, BALL_EVENT_LANDING, estimated, p);
      break;
    default:
      break;
  }
  if (p.z < ESTIMATE_GROUND) {
    if (estimated) {
      // The estimate has no ground: the ball bounces off -3 ft.
      if (ball->speed < ESTIMATE_STOP_SPEED) {
        ball->velocity = Vec3{};
        ball->speed = 0.0f;
      } else {
        ball->velocity.x *= ESTIMATE_REBOUND;
        ball->velocity.y *= ESTIMATE_REBOUND;
        ball->velocity.z *= ESTIMATE_REBOUND;
        ball->speed *= ESTIMATE_REBOUND;
      }
      if (ball->velocity.z < 0.0f) ball->velocity.z = -ball->velocity.z;
    }
    Ball_SetEvent(index, BALL_EVENT_LANDING, estimated, p);
    Ball_SetEvent(index, BALL_EVENT_BELOW_4FT, estimated, p);
    Ball_SetEvent(index, BALL_EVENT_BELOW_6FT, estimated, p);
  }
}

void Ball_PredictPath(const Ball* ball, u32 final) {
  const u8 state = CurrentPlayState();
  if (state == PLAYSTATE_DELIVERY || (state == PLAYSTATE_RELEASED && gGame.framesInState < 1)) return;
  BallPath& path = gBallPath;
  Ball scratch;
  i32 s;
  if (ball) {
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    path.final = final;
    path.current = 0;
    path.committed = 1;
    path.count = 1;
    path.samples[0] = Ball_PackSample(ball->position);
    scratch = *ball;
    path.saved = *ball;
    AI_BuildInfielderPlanes();
    path.completePosted = 0;
    // Batted balls are launched after the ball's own update, so their
    // sample 0 is the launch point; pitches and throws already moved once.
    s = final ? 1 : 0;
  } else {
    scratch = path.saved;
    s = path.committed;
  }
  const i32 s0 = s;
  bool exact = true;
  bool complete = false;
  bool committedAsExact = false;
  i32 budget = BALL_PATH_PROBE_BUDGET;
  const bool throwCheck = (state == PLAYSTATE_THROW || state == PLAYSTATE_PICKOFF) &&
                          gGame.requestedPlayState != PLAYSTATE_BALL_LOOSE && gPlayState.throwTargetBase >= 1 &&
                          gPlayState.throwTargetBase <= 4;
  const i32 throwLimit = throwCheck ? AI_GetThrowFrames(gPlayState.throwTargetBase) + THROW_STOP_FRAMES : 0;
  // The batted-ball condition: a ball in play that no fielder touched,
  // after this call stepped; also when this call finds the path complete
  // without stepping (its landing was the last step of the call before),
  // so the event is never lost.
  auto battedBallHolds = [&](bool completesHere) {
    return IsBattedPlay() && (s != s0 || completesHere) && scratch.fielderTouched == 0;
  };
  while (s < BALL_PATH_SAMPLES) {
    if (budget <= 0 && exact) {
      path.saved = scratch;
      exact = false;
    }
    if (!path.final && (state == PLAYSTATE_RELEASED || scratch.hitByPitch) &&
        (scratch.position.x < PITCH_STOP || scratch.position.y < PITCH_STOP)) {
      complete = true;
      break;
    }
    if (throwCheck && path.current + s > throwLimit) {
      complete = true;
      break;
    }
    if (gBallEvents[BALL_EVENT_HOME_RUN].state != BALL_EVENT_EMPTY) {
      complete = true;
      committedAsExact = true;
      break;
    }
    const Vec3& p = scratch.position;
    if (p.z < LOW_CHECK && gBallEvents[BALL_EVENT_LANDING].state != BALL_EVENT_EMPTY) {
      if (!exact) {
        if (s - s0 >= ESTIMATE_AFTER_LANDING) break;
      } else if (gBallEvents[BALL_EVENT_LANDING].state == BALL_EVENT_EXACT) {
        bool stops = p.z < -2.0f || (scratch.speed == 0.0f && p.z < 5.0f);
        if ((p.z < -2.0f || (scratch.speed < 3.0f && p.z < 5.0f)) && battedBallHolds(stops)) PostComplete();
        if (stops) {
          complete = true;
          break;
        }
      }
    }
    if (path.final && Horizontal(p) < INFIELD_RADIUS) {
      for (i32 slot = BALL_EVENT_PAST_FIRST; slot <= BALL_EVENT_PAST_SHORT; ++slot) {
        if (gBallEvents[slot].state == BALL_EVENT_EMPTY && AI_IsPastInfielder(slot - BALL_EVENT_PAST_FIRST + 2, p))
          Ball_SetEvent(s, slot, !exact, p);
      }
      BallEvent& apex = gBallEvents[BALL_EVENT_APEX];
      if (apex.state == BALL_EVENT_EMPTY || p.z > apex.point.z) apex = BallEvent{BALL_EVENT_ESTIMATED, s, p};
    }
    Ball_StepFlight(&scratch, s, &budget, !exact, path.final);
    if (exact) path.committed = s + 1;
    s += 1;
  }
  if (exact || committedAsExact) {
    path.committed = s;
    path.saved = scratch;
    if (battedBallHolds(complete)) PostComplete();
  }
  if (complete) {
    path.count = s;
  } else if (s > path.count) {
    path.count = s;
  }
}

i32 Ball_GetFramesToEvent(i32 slot) {
  const BallEvent& e = gBallEvents[slot];
  return e.state == BALL_EVENT_EMPTY ? -1 : e.sample - gBallPath.current;
}

void Ball_GetPathSample(Vec3* out, i32 index) {
  if (gBallPath.count <= 0) {
    *out = gBall.position;
    return;
  }
  if (index >= gBallPath.count) index = gBallPath.count - 1;
  if (index < 0) index = 0;
  *out = Ball_UnpackSample(gBallPath.samples[index]);
}

void Ball_GetPathPosition(Vec3* out, i32 framesAhead) {
  const BallPath& path = gBallPath;
  i32 i = path.current + framesAhead;
  if (path.count > 0 && i >= 0 && i < path.count) {
    *out = Ball_UnpackSample(path.samples[i]);
  } else if (path.count > 0 && i >= path.count && path.current < path.count) {
    *out = Ball_UnpackSample(path.samples[path.count - 1]);
  } else {
    *out = gBall.position;
  }
}

i32 Ball_FindPathSampleReaching(const Vec3& from, i32 lo, const Vec3& to, i32 hi, const Vec3& target) {
  const bool increasingX = to.x > from.x;
  const bool increasingY = to.y > from.y;
  auto reached = [&](const Vec3& p) {
    bool x = increasingX ? p.x >= target.x : p.x <= target.x;
    bool y = increasingY ? p.y >= target.y : p.y <= target.y;
    return x && y;
  };
  i32 mid = (lo + hi) / 2;
  if (mid == 0) return 0;
  // The interval shrinks on every pass until the midpoint repeats.
  for (;;) {
    Vec3 p;
    Ball_GetPathPosition(&p, mid);
    if (reached(p)) {
      hi = mid;
    } else {
      lo = mid;
    }
    i32 next = (lo + hi) / 2;
    if (next == mid) return mid;
    mid = next;
  }
}

int Ball_IsPredictedFoul() {
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  if (landing.state == BALL_EVENT_EMPTY) return 0;
  const Vec3& p = landing.point;
  if (p.x < -25.0f || p.y < -25.0f) return 1;
  if (gBall.launchHeading > FOUL_LOW && gBall.launchHeading < FOUL_HIGH) return 0;
  return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) > 20.0f ? 1 : 0;
}

i32 Ball_CheckComingAt(const CharBody* character, i32 mode) {
  if (CurrentPlayState() != PLAYSTATE_BALL_IN_FLIGHT || gGame.framesInState != 6) return 0;
  if (gBall.exitSpeed < 60.0f) return 0;
  if (gPlayState.launchClass != 1 && gPlayState.launchClass != 2) return 0;
  const Vec3 c{character->position[0], character->position[1], character->position[2]};
  Vec3 p0;
  Ball_GetPathSample(&p0, 0);
  if (std::fabs(Angle_WrapPi(std::atan2(c.y - p0.y, c.x - p0.x) - gBall.launchHeading)) > COMING_AT_HEADING) return 0;
  // The first sample farther from home than the character, and the one
  // before it: the closer of the two to him (the farther on a tie).
  const f32 reach = Horizontal(c);
  i32 k = 0;
  for (; k < gBallPath.count; ++k) {
    Vec3 p;
    Ball_GetPathSample(&p, k);
    if (Horizontal(p) > reach) break;
  }
  Vec3 far, near;
  Ball_GetPathSample(&far, k);
  Ball_GetPathSample(&near, k - 1);
  auto dist2 = [&](const Vec3& p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y); };
  const Vec3 s = dist2(near) < dist2(far) ? near : far;
  if (dist2(s) > 16.0f) return 0;
  if (!(s.z < c.z + 12.0f)) return 0;
  if (mode == 0) {
    f32 a = Angle_WrapPi(std::atan2(s.x - c.x, s.y - c.y) - std::atan2(c.x, c.y));
    return a >= 0.0f && a <= MATH_PI ? 1 : 2;
  }
  if (s.z > c.z + 5.0f) return 3;
  if (s.z <= c.z + 2.5f) return 5;
  return 4;
}
