// Fielder intercepts of the ball's predicted path and the choice of the
// fielder who plays the ball. Every bound here is fixed: the bisection
// halves its interval, the forward searches stop after 200 samples and the
// wait after 25 moves.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/fielder_neighbours.h"
#include "play/fielder.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"

// Shared by all functions below. PlayBase_EvaluateIntercepts refreshes it from the ball's path,
// and PlayBase_ChooseBallFielder and the queries then read it, so their answers are as old as the
// last evaluation.
PlayBaseLive gPlayBaseLive;

namespace {
// Stands for "no intercept": large enough to lose the comparisons between fielders.
constexpr i32 kFar = AI_FAR_FRAMES;
constexpr i32 kFielders = 9;
constexpr f32 kBehindAngle = 1.6580628f;  // 95 degrees
constexpr i32 kCaromSamples = 90;         // the carom target: path samples after the wall
// Run-time factors of the ball-fielder choice, by slot.
constexpr f32 kSlotFactor[kFielders] = {1.1f, 1.0f, 1.25f, 0.9f, 1.08f, 0.9f, 1.0f, 1.0f, 1.0f};

bool IsOutfielder(i32 slot) { return slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD; }
bool IsFielderSlot(i32 slot) { return slot >= 0 && slot < kFielders; }
Player* Slot(i32 slot) { return IsFielderSlot(slot) ? FieldSlot_GetPlayer(slot) : nullptr; }
// A player without a body reads as the origin, the point FromHome measures from, so callers must
// test for the body where that would mislead.
Vec3 At(const Player* p) {
  const CharBody* c = p ? p->character : nullptr;
  return c ? Vec3{c->position[0], c->position[1], c->position[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
// Height is ignored: this is distance along the ground.
f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
f32 FromHome(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
Vec3 PathAt(i32 framesAhead) {
  Vec3 p{};
  Ball_GetPathPosition(&p, framesAhead);
  return p;
}
// Frames left on the predicted path, counted from now: 200 samples with the ball at index 50 leave
// 149. An empty or finished path gives 0, not a negative number.
i32 LastFrame() {
  const i32 last = gBallPath.count - 1 - gBallPath.current;
  return last > 0 ? last : 0;
}
bool EventSet(i32 slot) { return gBallEvents[slot].state != BALL_EVENT_EMPTY; }
bool InPlayStates(std::initializer_list<u8> states) {
  for (u8 s : states)
    if (gGame.playState == s) return true;
  return false;
}
bool InFieldingAction(const Player* p) {
  const CharBody* c = p ? p->character : nullptr;
  if (!c) return false;
  const u16 a = c->actionId;
  return a == 141 || a == 147 || a == 177 || a == 203 || a == 209 || a == 211;
}
// A missing team or control counts as the computer here, while PlayBase_ChooseAlignment treats it
// as not the computer.
bool ComputerFielding() {
  const TeamControl* c = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  return !c || c->bytes[TEAMCONTROL_CONTROL] == 1;
}
i32 RunFrames(Player* p, const Vec3& point, f32 radius, f32 timeScale = 1.0f) {
  return AI_EstimateFramesToReachPoint(p, AI_MOVE_RUN, At(p), point, timeScale, radius);
}
i32 Max(i32 a, i32 b) { return a > b ? a : b; }

// Both intercepts get the same values, so readers of the second one always find a valid point,
// even when no second search was made.
void SetBoth(PlayBaseIntercept* r, i32 play, i32 run, const Vec3& point, i32 sample) {
  r->first = PlayBaseInterceptPoint{play, run, point, sample};
  r->second = r->first;
  r->secondUsable = 0;
}

// The hard-grounder adjustment of an infielder's projected sample (and
// the window): slots 2 and 3 compare x, 4 and 5 y, the axis toward their
// base line; "behind" him is the far side of him on that axis.
void AdjustForHardGrounder(Player* p, i32 slot, i32* a, i32* b, i32* s) {
  // Works on the caller's window a to b and sample s in place; all three are frames ahead of the
  // ball's current position.
  const Vec3 me = At(p);
  const bool useX = slot == FIELDSLOT_FIRST_BASE || slot == FIELDSLOT_SECOND_BASE;
  const f32 mine = useX ? me.x : me.y;
  auto axis = [&](const Vec3& v) { return useX ? v.x : v.y; };
  const f32 radius = 5.0f;
  // The projected sample is not behind him: only the window's start moves, past early samples
  // where the ball is more than 1 ft behind him, and never beyond s or b.
  if (!(axis(PathAt(*s)) > mine)) {
    while (*a < *s && *a < *b && axis(PathAt(*a)) > mine + 1.0f) *a += 1;
    return;
  }
  // The projected sample is behind him: step later along the path until the ball is no longer
  // behind him, the path ends or 200 steps are made.
  const i32 last = LastFrame();
  bool wasReachable = RunFrames(p, PathAt(*s), radius) <= *s;
  for (i32 n = 0; n < 200 && *s < last && axis(PathAt(*s)) > mine; ++n) {
    *s += 1;
    const bool reachable = RunFrames(p, PathAt(*s), radius) <= *s;
    // Stops at the first sample he can no longer reach after one he could; a run of unreachable
    // samples from the start does not stop the search.
    if (wasReachable && !reachable) break;
    wasReachable = reachable;
  }
  // The window is widened to contain the moved sample, because the bisection clamps its first
  // probe to the window.
  if (*s > *b) *b = *s;
}
}  // namespace

void PlayBase_ResetLivePlay() {
  gPlayBaseLive = PlayBaseLive{};
  // Zero is a valid fielder slot, so "none" has to be set to -1 after the zeroing.
  gPlayBaseLive.primary = gPlayBaseLive.secondary = -1;
  gPlayBaseLive.bestPlayFrames = gPlayBaseLive.primaryRunFrames = gPlayBaseLive.smallestRunFrames = kFar;
  gPlayBaseLive.ballFielderFrames = kFar;
  // A fielder who has not been evaluated must not look like one with a zero-frame intercept.
  for (PlayBaseIntercept& r : gPlayBaseLive.fielders) SetBoth(&r, kFar, kFar, Vec3{}, 0);
}

PlayBaseIntercept* PlayBase_GetIntercept(i32 slot) {
  return IsFielderSlot(slot) ? &gPlayBaseLive.fielders[slot] : nullptr;
}
i32 PlayBase_GetPrimaryFielder() { return gPlayBaseLive.primary; }
i32 PlayBase_GetSecondaryFielder() { return gPlayBaseLive.secondary; }

// Finds where and when one fielder can meet the ball, stores it in his record and returns the
// frames until the play. The point is output only: its incoming value is not read. Without a
// fielder, record or point it returns kFar and writes nothing.
i32 PlayBase_SearchIntercept(i32 slot, i32 firstSample, i32 lastSample, Vec3* point, i32 sample, int secondPass) {
  Player* p = Slot(slot);
  PlayBaseIntercept* r = PlayBase_GetIntercept(slot);
  if (!p || !r || !point) return kFar;
  // The radius sets how near to the point he must come. It is 20 for the second pass, 4 for the
  // catcher and infielders outside the listed actions, and 2.5 for the others.
  f32 radius = 2.5f;
  if (secondPass) {
    radius = 20.0f;
  } else if (slot >= FIELDSLOT_CATCHER && slot <= FIELDSLOT_SHORTSTOP && !InFieldingAction(p)) {
    radius = 4.0f;
  }
  const f32 scale = secondPass ? 1.5f : 1.0f;
  // Sample numbers are frames from now, so a sample is reachable when his run takes no longer than
  // the ball needs to get there.
  auto reaches = [&](i32 s) { return RunFrames(p, PathAt(s), radius, scale) <= s; };

  // 1. The earliest reachable sample, by bisection from the given sample.
  i32 candidate = -1;
  // A reachable probe becomes the new upper end, an unreachable one the new lower end. With a
  // window of 20-60 and a first probe of 40 that he reaches, the next probe is 30. A window
  // narrower than 2 is not searched, and the given sample stands.
  i32 lo = firstSample, hi = lastSample;
  if (hi - lo >= 2) {
    i32 probe = sample < lo ? lo : (sample > hi ? hi : sample);
    bool firstProbe = true;
    for (;;) {
      if (reaches(probe)) {
        hi = probe;
        candidate = probe;
        // The second pass takes its starting sample at once when he can reach it, and does not
        // look for an earlier one.
        if (secondPass && firstProbe) break;
      } else {
        lo = probe;
      }
      firstProbe = false;
      if (hi - lo < 2) break;
      probe = (lo + hi) / 2;
    }
  }
  // 2. No candidate: the given sample.
  i32 s = candidate >= 0 ? candidate : sample;
  Vec3 at = PathAt(s);

  // 3. An outfielder of a computer team playing the ball waits for it when
  // it comes to him after landing.
  if (!secondPass && candidate >= 0 && slot == gPlayState.ballFielder && IsOutfielder(slot) && ComputerFielding() &&
      InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) {
    const Vec3 me = At(p);
    const f32 mine = FromHome(me);
    // Both the meeting point and the ball must still be nearer to home than he is; otherwise there
    // is nothing to wait for.
    if (FromHome(at) < mine && FromHome(gBall.position) < mine) {
      const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
      const i32 afterLanding = s - landing;
      // Waiting begins only for a ball beyond 75 ft from home, met at least 25 frames from now and
      // 1 to 19 frames after it lands. Once he waits, these limits are not tested again, so small
      // changes do not make him switch back and forth.
      const bool applies = r->waiting || (FromHome(gBall.position) > 75.0f && s >= 25 && EventSet(BALL_EVENT_LANDING) &&
                                          afterLanding >= 1 && afterLanding <= 19);
      if (applies) {
        i32 moved = 0;
        while (moved < 25) {
          const Vec3 next = PathAt(s + 1);
          // Each later sample is tested before it is taken, so the point he ends with is still one
          // he reaches in time.
          if (RunFrames(p, next, radius, scale) > s + 1) break;
          // The ball comes to him: the point stays in front of him, 2.5 ft
          // in front until he waits, then no farther out than he stands.
          // Moved past him, each evaluation put it up to 25 samples beyond
          // the earliest reachable one, and he backed away from the ball.
          if (!(FromHome(next) < mine - (r->waiting ? 0.0f : 2.5f))) break;
          s += 1;
          at = next;
          moved += 1;
        }
        if (moved > 0) {
          r->waiting = 1;
          r->waitPoint = at;
        } else {
          r->waiting = 0;
        }
      }
    }
  }

  // 4. The intercept.
  const i32 run = RunFrames(p, at, radius, scale);
  // The play happens when both are there: with the ball at the point in 40 frames and a run of 55,
  // it is 55.
  const i32 play = Max(s, run);
  *point = at;
  // The first pass overwrites the second intercept too, so a second pass must always come after
  // it.
  if (!secondPass) {
    SetBoth(r, play, run, at, s);
  } else {
    r->second = PlayBaseInterceptPoint{play, run, at, s};
    r->secondUsable = play >= run ? 1 : 0;
  }
  return play;
}

int PlayBase_IsInterceptFar(i32 slot) {
  const PlayBaseIntercept* r = PlayBase_GetIntercept(slot);
  return r && FromHome(r->first.point) > 150.0f ? 1 : 0;
}

// Decides whether an infielder should get a second search around the place where the ball passes
// him. It reads his first intercept, so the first search must already have been made.
int PlayBase_WantsCutInIntercept(i32 slot) {
  if (slot < FIELDSLOT_FIRST_BASE || slot > FIELDSLOT_SHORTSTOP) return 0;
  // Relies on the four "past" events being numbered in the same order as the slots from first base
  // to shortstop.
  const i32 event = BALL_EVENT_PAST_FIRST + (slot - FIELDSLOT_FIRST_BASE);
  if (!EventSet(event) || Ball_GetFramesToEvent(event) <= 0) return 0;
  if (!InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) return 0;
  const PlayBaseIntercept* r = PlayBase_GetIntercept(slot);
  Player* p = Slot(slot);
  if (!p) return 0;
  if (!(PlayBase_IsInterceptFar(slot) || r->first.runFrames > r->first.playFrames)) return 0;
  // A ball landing more than 140 ft out needs more: he must be late or arrive less than 15 frames
  // after the landing, stand within 45 ft of the passing point, and the ball must pass no higher
  // than 16 ft.
  if (EventSet(BALL_EVENT_LANDING) && FromHome(gBallEvents[BALL_EVENT_LANDING].point) > 140.0f) {
    const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
    const bool late = r->first.runFrames > r->first.sample || r->first.runFrames < landing + 15;
    const Vec3& plane = gBallEvents[event].point;
    if (!(late && Ground(plane, At(p)) <= 45.0f && plane.z <= 16.0f)) return 0;
  }
  return gBall.speed >= 20.0f ? 1 : 0;
}

// Returns 1 when it has dealt with this outfielder, and the evaluation then skips his normal
// search; 0 leaves him to that search.
int PlayBase_PlayWallBall(Player* player) {
  if (!player || !player->fielder) return 0;
  const i32 slot = player->fieldSlot;
  PlayBaseIntercept* r = PlayBase_GetIntercept(slot);
  if (!r || !IsOutfielder(slot)) return 0;
  // Cleared before the tests below, so that flags from an earlier evaluation do not outlive the
  // situation that set them.
  r->wallCatch = r->carom = r->atTarget = 0;
  const u8 mode = player->fielder->mode;
  if (mode != PLAYBASE_MODE_BALL && mode != PLAYBASE_MODE_BACKUP) return 0;
  const bool wall = EventSet(BALL_EVENT_WALL);
  const i32 event = wall ? BALL_EVENT_WALL : BALL_EVENT_HOME_RUN;
  if (!EventSet(event)) return 0;
  // A ball that lands before it gets there is left to the normal search.
  if (EventSet(BALL_EVENT_LANDING) && gBallEvents[event].sample > gBallEvents[BALL_EVENT_LANDING].sample) return 0;
  const Vec3 w = gBallEvents[event].point;
  if (!(FromHome(w) > 150.0f)) return 0;
  const i32 frames = Ball_GetFramesToEvent(event);
  // The carom's target is the path point 90 samples after the wall. Once
  // the ball has rolled past it the target is only where the ball was: a
  // fielder sent there would stand on it while the ball lies elsewhere, so
  // from then on he plays the ball like any other fielder.
  if (wall && frames + kCaromSamples < 0) return 0;
  const Vec3 me = At(player);
  // At a wall he can try for a ball below 15 ft; at the home run point the limit is 25 ft. A
  // height of 20 ft therefore qualifies only without a wall event.
  if (w.z < 25.0f && (w.z < 15.0f || !wall)) {
    const i32 run = RunFrames(player, w, 2.5f);
    // He may be up to 15 frames late and still try. The stored play time remains the ball's, so
    // here the run time can exceed the play time.
    if (run <= frames + 15) {
      r->wallCatch = 1;
      SetBoth(r, frames, run, w, frames);
      return 1;
    }
  }
  r->carom = 1;
  Vec3 t{};
  i32 targetFrames = frames;
  if (wall) {
    targetFrames = frames + kCaromSamples;
    t = PathAt(targetFrames);
  } else {
    // Without a wall event the target lies on the line from the crossing point towards him, at
    // most 50 ft from that point. From 80 ft away k is 0.625 and he runs 30 ft; from within 50 ft
    // the target is where he stands.
    const f32 d = Ground(w, me);
    const f32 k = d > 50.0f ? 50.0f / d : 1.0f;
    t = Vec3{w.x + (me.x - w.x) * k, w.y + (me.y - w.y) * k, 0.0f};
  }
  t.z = 0.0f;
  // Close enough counts as arrived: the flag is set and his stored intercept is left as it was.
  if (Ground(me, t) <= 2.0f) {
    r->atTarget = 1;
    return 1;
  }
  SetBoth(r, targetFrames, RunFrames(player, t, 2.5f), t, targetFrames);
  return 1;
}

// Runs in a fixed order: the window on the path, each fielder's intercept, the comparison between
// fielders, then the copies for the players and the computer's record. Each stage reads what the
// one before it wrote.
void PlayBase_EvaluateIntercepts() {
  PlayBaseLive& live = gPlayBaseLive;
  // 1. The window: from the ball's first descent below 6 ft to the wall (or
  // the path's end).
  i32 a = Ball_GetFramesToEvent(BALL_EVENT_BELOW_6FT);
  if (a < 0) a = 0;
  if (a + gBallPath.current < 20) a = 20;
  const i32 wall = Ball_GetFramesToEvent(BALL_EVENT_WALL);
  // The wall ends the window only when it lies at least 5 frames after the start; otherwise the
  // rest of the path is used.
  i32 b = wall > 0 && wall >= a + 5 ? wall : LastFrame();
  if (b < a) b = a;
  live.windowStart = a;
  live.windowEnd = b;
  live.windowStartPoint = PathAt(a);
  live.windowEndPoint = PathAt(b);

  // 2. The results.
  live.primary = live.secondary = -1;
  live.bestPlayFrames = live.primaryRunFrames = live.smallestRunFrames = kFar;
  live.primaryPoint = gBall.position;
  live.ballFielderFrames = kFar;
  live.ballFielderPoint = gBall.position;
  // With the ball in a hand no intercepts are searched: the holder is primary at 0 frames, or -1
  // if he is not in a fielder slot. The fielders' own records and planned points keep their last
  // values.
  if (gBall.state == BALL_STATE_HELD) {
    const Player* holder = gBall.holder;
    live.primary = holder && IsFielderSlot(holder->fieldSlot) ? holder->fieldSlot : -1;
    live.bestPlayFrames = live.primaryRunFrames = live.smallestRunFrames = 0;
    live.ballFielderFrames = 0;
  } else {
    const Vec3 pa = live.windowStartPoint, pb = live.windowEndPoint;
    const f32 ex = pb.x - pa.x, ey = pb.y - pa.y;
    const f32 len2 = ex * ex + ey * ey;
    const bool hard = gBall.exitSpeed >= 95.0f && gBall.horizontalSpeed >= 65.0f && EventSet(BALL_EVENT_LANDING) &&
                      FromHome(gBallEvents[BALL_EVENT_LANDING].point) < 60.0f;
    // 3. Each fielder.
    for (i32 slot = 0; slot < kFielders; ++slot) {
      Player* p = Slot(slot);
      if (!p || !p->character) continue;
      // Wall balls go first, because their targets would be overwritten by the normal search.
      if (IsOutfielder(slot) && PlayBase_PlayWallBall(p)) continue;
      const Vec3 me = At(p);
      i32 s = a;
      Vec3 q = pa;
      // Projects him onto the straight ground line from window start to window end. On a line from
      // (0,0) to (100,0), a fielder at (40,30) gets t = 0.4 and the point (40,0). A line of no
      // length gives 0, so the search starts from the window's start.
      const f32 t = len2 > 0.0f ? ((me.x - pa.x) * ex + (me.y - pa.y) * ey) / len2 : 0.0f;
      // Copies for this fielder: the adjustment for a hard grounder must not move the window of
      // the next one.
      i32 wa = a, wb = b;
      if (t >= 1.0f) {
        s = b;
        q = pb;
      } else if (t > 0.0f) {
        q = Vec3{pa.x + ex * t, pa.y + ey * t, 0.0f};
        // Turns the point on the line into a path sample, which is then held to the window because
        // the path need not follow the line evenly.
        s = Ball_FindPathSampleReaching(pa, a, pb, b, q);
        if (s < a) s = a;
        if (s > b) s = b;
      }
      if (hard && slot >= FIELDSLOT_FIRST_BASE && slot <= FIELDSLOT_SHORTSTOP && s > wa && s < wb)
        AdjustForHardGrounder(p, slot, &wa, &wb, &s);
      Vec3 point = PathAt(s);
      const i32 play = PlayBase_SearchIntercept(slot, wa, wb, &point, s, 0);
      if (PlayBase_WantsCutInIntercept(slot)) {
        const i32 event = BALL_EVENT_PAST_FIRST + (slot - FIELDSLOT_FIRST_BASE);
        i32 start = Ball_GetFramesToEvent(event);
        // The first intercept's sample ends the second search, so cutting in can only look for a
        // place as early or earlier.
        const i32 end = live.fielders[slot].first.sample;
        if (start < wa) start = wa;
        if (start > end) start = end;
        Vec3 cut = gBallEvents[event].point;
        PlayBase_SearchIntercept(slot, wa, end, &cut, start, 1);
      }
      (void)play;
    }
    // 4. Bookkeeping.
    for (i32 slot = 0; slot < kFielders; ++slot) {
      Player* p = Slot(slot);
      if (!p || !p->character) continue;
      PlayBaseIntercept& r = live.fielders[slot];
      if (slot == gPlayState.ballFielder) {
        live.ballFielderFrames = r.first.playFrames;
        live.ballFielderPoint = r.second.point;
      }
      // The earliest play wins, and equal plays go to the shorter run. If both are equal the lower
      // slot keeps the role.
      if (r.first.playFrames < live.bestPlayFrames ||
          (r.first.playFrames == live.bestPlayFrames && r.first.runFrames < live.primaryRunFrames)) {
        live.primary = slot;
        live.bestPlayFrames = r.first.playFrames;
        live.primaryRunFrames = r.first.runFrames;
        live.primaryPoint = r.first.point;
      }
      if (r.first.runFrames < live.smallestRunFrames) live.smallestRunFrames = r.first.runFrames;
      if (r.leapNoCatch) r.secondUsable = 1;
    }
    // 5. Without a ball fielder his values are the primary's; the secondary.
    if (gPlayState.ballFielder < 0 || !Slot(gPlayState.ballFielder)) {
      live.ballFielderFrames = live.bestPlayFrames;
      live.ballFielderPoint = live.primaryPoint;
    }
    // One above kFar, so that even a fielder without a real intercept can become secondary when
    // nobody better is left.
    i32 second = kFar + 1;
    for (i32 slot = 0; slot < kFielders; ++slot) {
      if (slot == live.primary || !Slot(slot) || !Slot(slot)->character) continue;
      if (live.fielders[slot].first.playFrames < second) {
        second = live.fielders[slot].first.playFrames;
        live.secondary = slot;
      }
    }
    // The planned intercept each fielder's movement reads.
    for (i32 slot = 0; slot < kFielders; ++slot) {
      Player* p = Slot(slot);
      if (!p) continue;
      const PlayBaseIntercept& r = live.fielders[slot];
      // The catch point comes from the first intercept and the point to run to from the second;
      // they differ only when a second search was made.
      p->interceptBallFrames = r.first.playFrames;
      p->interceptOwnFrames = r.first.runFrames;
      p->catchPoint[0] = r.first.point.x;
      p->catchPoint[1] = r.first.point.y;
      p->catchPoint[2] = r.first.point.z;
      p->runToPoint[0] = r.second.point.x;
      p->runToPoint[1] = r.second.point.y;
      p->runToPoint[2] = r.second.point.z;
    }
  }
  // The computer players' record and the relay plan the runners read.
  gAIState.interceptingFielder = static_cast<i8>(live.primary);
  gAIState.interceptPoint = live.primaryPoint;
  gAIState.framesToIntercept = live.bestPlayFrames;
  gAIState.quickestFielderFrames = live.smallestRunFrames;
  gAIState.ballFielderInterceptFrames = live.ballFielderFrames;
  gAIState.ballFielderInterceptPoint = live.ballFielderPoint;
  PlayBaseRelayPlan& plan = gAIState.relayPlan;
  const i32 relay = gPlayState.ballFielder >= 0 && Slot(gPlayState.ballFielder) ? gPlayState.ballFielder : live.primary;
  plan.relayFielder = relay;
  plan.relayPoint[0] = live.ballFielderPoint.x;
  plan.relayPoint[1] = live.ballFielderPoint.y;
  plan.relayPoint[2] = live.ballFielderPoint.z;
  plan.relayFrames = live.ballFielderFrames;
  plan.landingFrames = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
}

// Returns the slot with the lowest weighted run time, or -1 when nobody qualifies. It uses the
// stored intercepts and changes nothing, so it can be asked several times with different filters.
i32 PlayBase_FindBestFielder(int skipBallFielder, int useFirstOnly, int skipWithRole, int infieldersOnly) {
  const PlayBaseLive& live = gPlayBaseLive;
  const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
  const bool landingSet = EventSet(BALL_EVENT_LANDING);
  // True when the ball is in the air and the quickest run takes at least 41 frames but ends more
  // than 10 before the landing. Fielders with a usable second intercept, or who arrive later than
  // that, are then passed over.
  const bool early = gGame.playState == PLAYSTATE_BALL_IN_FLIGHT && landingSet && live.smallestRunFrames >= 41 &&
                     live.smallestRunFrames < landing - 10;
  const bool weighed = !skipBallFielder && !gBall.bunt && !gBall.fielderTouched && gBall.exitSpeed > 35.0f;
  const f32 launchHorizontal = gBall.exitSpeed * std::cos(gBall.launchElevation);
  const i32 last = infieldersOnly ? FIELDSLOT_SHORTSTOP : FIELDSLOT_RIGHT_FIELD;
  i32 best = -1;
  f32 bestRun = 0.0f;
  for (i32 slot = 0; slot <= last; ++slot) {
    Player* p = Slot(slot);
    if (!p || !p->character || !p->fielder) continue;
    const PlayBaseIntercept& r = live.fielders[slot];
    if (early && (r.secondUsable || r.first.runFrames >= landing - 10)) continue;
    f32 play, run;
    if (useFirstOnly && r.secondUsable) {
      play = static_cast<f32>(r.second.playFrames);
      run = static_cast<f32>(r.second.runFrames);
    } else if (r.secondUsable) {
      // Blends the two intercepts one part to four, in whole frames: 100 and 60 give (100 + 240) /
      // 5 = 68.
      play = static_cast<f32>(static_cast<i32>((r.first.playFrames + 4 * r.second.playFrames) / 5));
      run = static_cast<f32>(static_cast<i32>((r.first.runFrames + 4 * r.second.runFrames) / 5));
    } else {
      play = static_cast<f32>(r.first.playFrames);
      run = static_cast<f32>(r.first.runFrames);
    }
    if (skipBallFielder) {
      if (slot == gPlayState.ballFielder) continue;
      if (skipWithRole && p->fielder->mode != PLAYBASE_MODE_NONE) continue;
      const u8 prev = p->fielder->previousMode;
      // Sixty frames off favours whoever last had the ball or backup role, so that the choice does
      // not keep jumping between fielders.
      if (prev == PLAYBASE_MODE_BALL || prev == PLAYBASE_MODE_BACKUP) run -= 60.0f;
    } else if (weighed) {
      // The pitcher is left out of balls hit hard along the ground plane; the launch speed is
      // reduced by the cosine of its elevation for this test.
      if (slot == FIELDSLOT_PITCHER && launchHorizontal >= 80.0f) continue;
      if (run < 225.0f && !r.secondUsable && landingSet) {
        const Vec3& lp = gBallEvents[BALL_EVENT_LANDING].point;
        // The slot factors are skipped only when both landing coordinates are 3 or less. A first
        // baseman's 80 frames become 100, a shortstop's 72.
        if (!(lp.x <= 3.0f && lp.y <= 3.0f)) run *= kSlotFactor[slot];
        // A run that ends less than 15 frames before the play, or after it, is penalised: run and
        // play both at 100 add 1.5 x 15 = 22.5.
        if (run >= play - 15.0f && !PlayBase_IsBallBehind(p) && gBall.speedMph > 30.0f)
          run += 1.5f * (run - play + 15.0f);
      }
    }
    if (best < 0 || run < bestRun) {
      best = slot;
      bestRun = run;
    }
  }
  return best;
}

// Works from the last evaluation, so PlayBase_EvaluateIntercepts has to run before it for the
// answer to fit the current ball.
void PlayBase_ChooseBallFielder() {
  const i32 current = gPlayState.ballFielder >= 0 && Slot(gPlayState.ballFielder) ? gPlayState.ballFielder : -1;
  // 1. The ball fielder keeps the ball for a while.
  if (current >= 0) {
    // Counts calls since the ball fielder was set; Fielder_SetBallFielder clears it. Once the
    // limit is reached, every further call reconsiders him until someone else is chosen.
    gPlayState.chaseCounter += 1;
    i32 limit = gGame.playState == PLAYSTATE_BALL_IN_FLIGHT ? 300 : 80;
    const TeamControl* c = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
    // For a team not run by the computer with automatic reselection off, the limit is high enough
    // to keep the fielder in practice for the whole play.
    if (c && c->bytes[TEAMCONTROL_CONTROL] != 1 && ReadLE32(c->bytes + TEAMCONTROL_AUTO_RESELECT) == 0) limit = 10000;
    if (gPlayState.chaseCounter < limit) return;
  }
  // 2. The candidate.
  const i32 primary = gPlayBaseLive.primary;
  if (primary < 0) return;
  // A fielder picked by hand is not replaced, but if nobody is set the choice still goes ahead.
  if (current >= 0 && gPlayState.fielderByHand) return;
  i32 candidate = PlayBase_FindBestFielder(0, 1, 0, 0);
  const bool low = (EventSet(BALL_EVENT_APEX) && gBallEvents[BALL_EVENT_APEX].point.z < 13.5f) ||
                   (EventSet(BALL_EVENT_LANDING) && FromHome(gBallEvents[BALL_EVENT_LANDING].point) < 200.0f);
  // For a low or short ball, an outfielder or no answer is reconsidered with the blended times,
  // which can bring an infielder forward.
  if (low && (candidate < 0 || IsOutfielder(candidate))) candidate = PlayBase_FindBestFielder(0, 0, 0, 0);
  if (candidate < 0) candidate = primary;
  // 3. A change: never from an outfielder back to an infielder, never away
  // from a committed catch.
  if (candidate == current) return;
  bool change = current < 0;
  if (!change && !IsOutfielder(current) && IsOutfielder(candidate)) {
    const Player* p = Slot(current);
    change = !(p && p->fielder && p->fielder->committed);
  }
  if (change) Fielder_SetBallFielder(candidate);
}

// Compares the ball's direction of travel with his direction to his second intercept, on the
// ground. It answers 1 when they differ by more than the limit angle, and 0 when either has no
// direction.
int PlayBase_IsBallBehind(const Player* player) {
  if (!player || !IsFielderSlot(player->fieldSlot)) return 0;
  if (!InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) return 0;
  const Vec3 me = At(player);
  const Vec3& to = gPlayBaseLive.fielders[player->fieldSlot].second.point;
  const f32 dx = to.x - me.x, dy = to.y - me.y;
  const f32 vx = gBall.velocity.x, vy = gBall.velocity.y;
  if ((dx == 0.0f && dy == 0.0f) || (vx == 0.0f && vy == 0.0f)) return 0;
  // The difference is brought into -180 to 180 degrees first: headings of 170 and -170 differ by
  // 340, which becomes -20, so they count as nearly the same.
  f32 delta = std::atan2(vy, vx) - std::atan2(dy, dx);
  constexpr f32 kPi = 3.14159265358979f;
  while (delta > kPi) delta -= 2.0f * kPi;
  while (delta < -kPi) delta += 2.0f * kPi;
  return std::fabs(delta) > kBehindAngle ? 1 : 0;
}

f32 PlayBase_DistanceToPath(const Vec3& point) {
  const Vec3& pa = gPlayBaseLive.windowStartPoint;
  const Vec3& pb = gPlayBaseLive.windowEndPoint;
  const f32 ex = pb.x - pa.x, ey = pb.y - pa.y;
  const f32 len2 = ex * ex + ey * ey;
  f32 t = len2 > 0.0f ? ((point.x - pa.x) * ex + (point.y - pa.y) * ey) / len2 : 0.0f;
  // Held to the segment, so a point beyond either end is measured to that end and not to the
  // extended line.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return Ground(point, Vec3{pa.x + ex * t, pa.y + ey * t, 0.0f});
}

void PlayBase_GetRunTarget(Vec3* out, const Player* player, const Vec3& point) {
  if (!out) return;
  *out = point;
  if (!player || !IsFielderSlot(player->fieldSlot)) return;
  const Vec3 me = At(player);
  const f32 d = Ground(me, point);
  if (d <= 0.0f) return;
  // The place he would be after one foot towards the point; the zero distance was handled above,
  // so the division is valid.
  const Vec3 step{me.x + (point.x - me.x) / d, me.y + (point.y - me.y) / d, 0.0f};
  const PlayBaseIntercept& r = gPlayBaseLive.fielders[player->fieldSlot];
  // If that step takes him away from the ball's path although he can make his first intercept in
  // time, he is sent to that intercept instead.
  if (PlayBase_DistanceToPath(step) > PlayBase_DistanceToPath(me) && r.first.playFrames >= r.first.runFrames)
    *out = r.first.point;
}

// Points at the shared record that PlayBase_EvaluateIntercepts rewrites, so the contents change
// with the next evaluation.
const PlayBaseRelayPlan* PlayBase_GetRelayPlan() { return &gAIState.relayPlan; }
