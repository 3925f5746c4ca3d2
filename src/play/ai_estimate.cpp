// Reach times and play estimates: frames (1/60 s) for players and the ball
// to reach points and bases, the per-runner assessment, and the per-step
// AI update that refreshes them. Distances are feet on the ground plane.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "anim/motion.h"
#include "base/event.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/batter_local.h"
#include "play/batter_neighbours.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"
#include "render/render.h"

// Home appears twice: entry 0 is the origin, entry 4 a spot 0.625 ft inside it on both axes. First
// base lies along x and third along y.
const Vec3 kAIBasePoints[5] = {
    {0.0f, 0.0f, 0.0f}, {89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.625f, 0.625f, 0.0f},
};

namespace {
// Larger than AI_FAR_FRAMES on purpose: when carry and throw are compared, a ruled-out carry loses
// even to a throw of 9999 frames.
constexpr i32 NO_CARRY = 99999;
constexpr i32 THROW_WINDUP_FRAMES = 45;
constexpr i32 WALL_EXTRA_FRAMES = 20;
constexpr i32 GAME_MODE_DUEL = 3;

f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
// A player without a figure is placed at the origin, which is home.
Vec3 PositionOf(const Player* p) {
  const CharBody* c = p->character;
  return c ? Vec3{c->position[0], c->position[1], c->position[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
i32 SlotOf(const Player* p) { return p ? p->fieldSlot : -1; }
bool IsRunnerSlot(i32 slot) { return slot >= FIELDSLOT_BATTER && slot <= FIELDSLOT_RUNNER_THIRD; }
bool InStates(u8 p, std::initializer_list<u8> states) {
  for (u8 s : states)
    if (p == s) return true;
  return false;
}
bool IsComputer(const Player* p) { return p && Batter_IsComputerTeam(p->team); }

// Seconds the current motion has played and has left (at its own pace).
f32 Duration(const CharBody* c) { return DataBody_GetMotionDuration(c->motionId); }
f32 Elapsed(const CharBody* c) { return Char_GetAnimTime(c) * Duration(c); }
// Only the full length is scaled, not the part already played, so a scale below 1 can make the
// result negative.
f32 TimeLeft(const CharBody* c, f32 durationScale = 1.0f) {
  return Duration(c) * durationScale - Elapsed(c);
}
f32 Positive(f32 x) { return x > 0.0f ? x : 0.0f; }
// The step an animation-event query passes: a query that is the step's
// first look at a figure advances its animation by it (a query of no time
// would hold the figure's motion still once it is moved in the same step).
f32 StepLength() { return gGame.stepLength > 0.0f ? gGame.stepLength : 1.0f / 60.0f; }
// The speed passed in already contains the time scale, so only the delay is divided by it. Both
// parts are cut to whole frames separately, and a distance made negative by offsets takes frames
// off the delay until the sum stops at 0.
i32 Result(f32 t, f32 timeScale, f32 d, f32 speed) {
  const i32 frames = static_cast<i32>(60.0f * t / timeScale) + static_cast<i32>(d / speed);
  return frames > 0 ? frames : 0;
}

// The ball's frames to a point at its horizontal speed.
i32 BallFramesTo(const Vec3& point) {
  // The speed is in ft/s: 88 ft/s is 1.467 ft per frame, so 90 ft takes 61 frames. The ball's
  // direction is not looked at, so callers ask only about the throw's target base or its cut-off
  // spot.
  const f32 v = gBall.horizontalSpeed;
  if (v < AI_MIN_BALL_SPEED) return AI_FAR_FRAMES;
  return static_cast<i32>(Ground(gBall.position, point) / (v / 60.0f));
}
Player* Intercepting() {
  const i32 slot = gAIState.interceptingFielder;
  return slot >= 0 && slot < FIELDSLOT_COUNT ? FieldSlot_GetPlayer(slot) : nullptr;
}
}  // namespace

// Gathers two sums and lets Result turn them into frames: t, the seconds of motion that must pass
// first, and d, the feet left to cover. Where a motion also moves the player, its ground is taken
// from d or added to it.
i32 AI_EstimateFramesToReach(Player* player, i32 moveKind, const Vec3& from, const Vec3& to, i32 targetBase,
                             int useDelays, f32 timeScale, f32 arriveRadius, f32 distanceOffset) {
  // A missing player or a time scale of 0 gives 0 frames, the same answer as already being there;
  // the check also keeps Result from dividing by 0.
  if (!player || timeScale <= 0.0f) return 0;
  const i32 slot = SlotOf(player);
  const bool runner = IsRunnerSlot(slot);
  f32 factor = 1.0f;
  f32 speed;
  if (runner) {
    factor = BaseRunner_GetRunningSpeed(player);
    // Speeds are feet per frame. At factor 1 a runner makes 0.4468 x 60 = 26.8 ft/s and needs 201
    // frames for 90 ft.
    speed = 0.4468f * factor;
  } else {
    factor = player->fielder ? player->fielder->speedFactor : 1.0f;
    speed = (moveKind == AI_MOVE_WALK ? 0.1388f : (moveKind == AI_MOVE_JOG ? 0.2988f : 0.4435f)) * factor;
  }
  speed *= timeScale;
  if (speed <= 0.0f || factor <= 0.0f) return AI_FAR_FRAMES;
  f32 d = Ground(from, to);
  f32 t = 0.0f;
  // While this holds, a player within the arrival radius counts as there at once, whatever delay
  // was added. Fielder motions that have to be finished first clear it.
  bool shortcut = true;
  const CharBody* c = player->character;
  if (useDelays && c && runner && player->runner) {
    const PlayerBaserunner* r = player->runner;
    const i32 action = c->actionId;
    switch (r->runningState) {
      case 1: {
        if (action == 23 || action == 17 || action == 10 || action == 9) {
          const f32 left = TimeLeft(c);
          t += left;
          if (left > 0.0f) {
            // Here t is just the time left, so the shift is 8 ft times the unplayed part of the
            // motion: 0.6 s left and 0.2 s played give 6 ft. It shortens the way only for actions
            // 17 and 23 toward runningTo or a later base, and lengthens it otherwise.
            const f32 shift = 8.0f * t / (t + Elapsed(c));
            if ((action == 17 || action == 23) && targetBase >= r->runningTo) {
              d -= shift;
            } else {
              d += shift;
            }
          }
          if ((action == 16 || action == 14) && targetBase == r->lastBase) {
            const f32 touch = Positive(DataBody_GetMotionEventTime(292 + (r->leadLevel < 5 ? r->leadLevel : 4), 27));
            return static_cast<i32>(60.0f * (t + touch / factor) / timeScale);
          }
          t += 1.0f;
        } else if (action == 27) {
          // Going back to his last base he has to finish the motion first; toward another base a
          // flat second is charged instead.
          t += targetBase == r->lastBase ? TimeLeft(c) : 1.0f;
        } else if (action == 18) {
          // The wait for event 27 is the whole answer here; distance does not enter. A negative
          // event time counts as 0.
          return static_cast<i32>(60.0f * (t + Positive(Char_GetTimeToAnimEvent(c, 27, StepLength())) / factor) / timeScale);
        } else if (r->baseOn == 0 && targetBase != r->lastBase && targetBase != r->lastBase + 1) {
          // With last base 1, targets 1 and 2 cost nothing extra, while 3 and 4 add the length of
          // motion 279.
          t += DataBody_GetMotionDuration(279) / factor;
        }
        break;
      }
      case 2:
        if (c->actionState == 8) t += TimeLeft(c);
        // A motion still to be started is shortened by the runner's speed factor, so 0.6 s at
        // factor 1.2 counts as 0.5 s. The rest of a motion already under way is taken as it is.
        t += DataBody_GetMotionDuration(targetBase == r->lastBase ? 286 : 285) / factor;
        break;
      case 5:
        // The current motion costs time only when it does not already lead to the asked base.
        if (targetBase != r->runningTo && c->actionState != 31 && c->actionState != 32) t += TimeLeft(c);
        break;
      case 4:
        t += TimeLeft(c);
        // The rest of the motion is paid in either case; a base other than the committed one costs
        // motion 279 on top.
        if (targetBase != r->committedBase) t += DataBody_GetMotionDuration(279) / factor;
        break;
      case 6:
        if (r->baseOn < targetBase) {
          // Motion 304 is charged as time, and 8 ft come off the run in exchange.
          d -= 8.0f;
          t += DataBody_GetMotionDuration(304) / factor;
        }
        break;
      default:
        break;
    }
  } else if (useDelays && c && !runner) {
    const i32 action = c->actionId;
    const PlayerFielder* f = player->fielder;
    // A first step is timed as one (below) whatever action the motion table
    // files its motion under: the sample disc's table puts the running first
    // steps (motions 638-645) in actions 160-162, and read as a get-up the
    // step kept a fielder standing on his base a second away from it.
    const bool firstStep = f && f->task == 2;
    // These actions have to play out before the fielder can move, so their remaining time is
    // charged even if he stands on the target. Action 250 is timed with the pitcher's motion
    // scale.
    if (!firstStep && (action == 250 || action == 161 || action == 136 || action == 131 || action == 204 ||
                       action == 162 || action == 190 || action == 213)) {
      t = TimeLeft(c, action == 250 ? Motion_GetPitcherMotionScale() : 1.0f);
      shortcut = false;
    } else if (c->actionState == 5) {
      t = TimeLeft(c);
      shortcut = false;
    }
    if (!firstStep) {
      const bool playingBall = gPlayState.ballFielder == slot;
      // Getting under way costs 0.75 s at factor 1 but covers 6 ft. For 30 ft at a run that is 45
      // + 54 = 99 frames instead of 67. A person's fielder who is playing the ball is spared this
      // charge.
      if (IsComputer(player) || !playingBall) {
        d -= 6.0f;
        t += 1.0f / factor / 1.33f;
      }
    } else {
      const f32 left = TimeLeft(c);
      t += left;
      // The first step is already under way, so only its unplayed share of the 6 ft is credited:
      // half played gives 3 ft.
      if (left > 0.0f) d -= 6.0f * left / (left + Elapsed(c));
    }
  }
  d -= distanceOffset;
  // Offsets and step credits are off d by now, so they widen the radius. A fielder 9 ft from a
  // base who was credited 6 ft has d = 3, inside a radius of 3.25, and gets 0 frames although t is
  // above 0.
  if (d < arriveRadius && shortcut) return 0;
  return Result(t, timeScale, d, speed);
}

i32 AI_EstimateFramesToReachPoint(Player* player, i32 moveKind, const Vec3& from, const Vec3& to, f32 timeScale,
                                  f32 arriveRadius) {
  if (!player) return 0;
  if (gBall.state == BALL_STATE_HELD && gBall.holder == player) return 0;
  const PlayerFielder* f = player->fielder;
  // Once he is committed and no miss flag is set, his motion decides the time and the distance is
  // ignored: event 26 half a second away gives 30 frames. Without a figure, or with no time left
  // to the event, the answer is 0.
  if (f && f->committed && !f->missFlags[0] && !f->missFlags[1] && !f->missFlags[2]) {
    const f32 t = player->character ? Char_GetTimeToAnimEvent(player->character, 26, StepLength()) : -1.0f;
    return t > 0.0f ? static_cast<i32>(60.0f * t) : 0;
  }
  return AI_EstimateFramesToReach(player, moveKind, from, to, 0, 1, timeScale, arriveRadius, 3.5f);
}

u8 AI_PickGait(Player* player, const Vec3& point, i32 frameLimit) {
  // Tested ahead of the player check, so while the pitch is on its way the answer is a run even
  // for an empty slot.
  if (gGame.playState == PLAYSTATE_RELEASED) return AI_MOVE_RUN;
  if (!player) return 0;
  const Vec3 from = PositionOf(player);
  const i32 walk = AI_EstimateFramesToReach(player, AI_MOVE_WALK, from, point, 0, 1, 1.0f, 3.0f, 0.0f);
  // Gaits are tried from slow to fast, and arriving exactly on the limit is too late. The walk < 1
  // test lets a player who is already there keep walking even when the limit is 0 or negative.
  if (walk < 1 || walk < frameLimit) {
    const bool wallAhead = gBallEvents[BALL_EVENT_WALL].state != BALL_EVENT_EMPTY &&
                           gBallEvents[BALL_EVENT_WALL].sample > gBallPath.current;
    // With the wall still ahead on the ball's path, the fielder playing the ball jogs even though
    // a walk would do.
    if (wallAhead && gPlayState.ballFielder == SlotOf(player)) return AI_MOVE_JOG;
    return AI_MOVE_WALK;
  }
  if (AI_EstimateFramesToReach(player, AI_MOVE_JOG, from, point, 0, 1, 1.0f, 3.0f, 0.0f) < frameLimit) return AI_MOVE_JOG;
  if (AI_EstimateFramesToReach(player, AI_MOVE_RUN, from, point, 0, 1, 1.0f, 3.0f, 0.0f) < frameLimit) return AI_MOVE_RUN;
  return 0;
}

i32 AI_EstimateThrowFrames(Player* player, const Vec3& from, const Vec3& to, i32 base) {
  const f32 d = Ground(from, to);
  // Feet per frame from here on. Long throws lose average speed: at 120 ft/s a 250 ft throw flies
  // at 2 x 0.92 = 1.84 ft per frame and takes 135 frames.
  f32 v = Fielder_GetThrowSpeed(player, base, 1, 1.0f) / 60.0f;
  if (d > 275.0f) {
    v *= 0.88f;
  } else if (d > 200.0f) {
    v *= 0.92f;
  }
  // Fielders of a person's team are reckoned 5 percent faster: 90 ft at 2 ft per frame takes 42
  // frames instead of 45.
  if (player && !IsComputer(player)) v *= 1.05f;
  if (v <= 0.0f) return AI_FAR_FRAMES;
  return static_cast<i32>(d / v);
}

i32 AI_EstimateRelayFrames(i32 fromBase, i32 toBase) {
  if (fromBase == toBase || toBase == 0) return 0;
  if (fromBase < 0 || fromBase > 4 || toBase < 0 || toBase > 4) return 0;
  const f32 d = Ground(kAIBasePoints[fromBase], kAIBasePoints[toBase]);
  // Modes 5 to 8 stand for covering bases 1 to 4. Home as base 0 has no such mode, so a relay from
  // there uses the default speed.
  Player* coverer = fromBase >= 1 ? PlayBase_GetModeHolder(4 + fromBase) : nullptr;
  f32 perFrame = 1.8333f;
  if (coverer) {
    const f32 v = Fielder_GetThrowSpeed(coverer, toBase, 1, 1.0f) / 60.0f;
    if (v > 0.0f) perFrame = v;
  }
  // With the default 1.8333 ft per frame, first to third is 125.5 ft, hence 45 + 68 = 113 frames.
  return THROW_WINDUP_FRAMES + static_cast<i32>(d / perFrame);
}

void AI_UpdateReachTables() {
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    // A slot without a player or figure is skipped, so a player who lacks a figure keeps his old
    // table.
    if (!p || !p->character) continue;
    const Vec3 at = PositionOf(p);
    const f32 radius = slot <= FIELDSLOT_RIGHT_FIELD ? 3.25f : 2.0f;
    // Indexed by base - 1, so home is entry 3 here but entry 0 in baseDistance below.
    for (i32 base = 1; base <= 4; ++base)
      p->framesToBase[base - 1] = AI_EstimateFramesToReach(p, AI_MOVE_RUN, at, kAIBasePoints[base], base, 1, 1.0f, radius, 0.0f);
    // Home, first, second, third.
    p->baseDistance[0] = Ground(at, kAIBasePoints[4]);
    for (i32 base = 1; base <= 3; ++base) p->baseDistance[base] = Ground(at, kAIBasePoints[base]);
  }
}

// Needs this step's reach tables and, for a ball nobody holds, the intercept plan; AI_UpdatePlay
// runs those first.
void AI_EstimateBallToBases() {
  gAIState.throwUrgency = 4;
  const u8 state = gGame.playState;
  Player* holder = gBall.state == BALL_STATE_HELD ? gBall.holder : nullptr;
  for (i32 b = 1; b <= 4; ++b) {
    const Vec3& base = kAIBasePoints[b];
    // w is the time until a throw has the ball at the base, carry the time until the fielder
    // brings it there on foot. Whatever a branch cannot work out stays far away.
    i32 w = AI_FAR_FRAMES;
    i32 carry = AI_FAR_FRAMES;
    if (state == PLAYSTATE_PITCHER_SET || state == PLAYSTATE_PICKOFF) {
      w = carry = 50;
    } else if (state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_BALL_LOOSE) {
      if (Player* f = Intercepting()) {
        const Vec3& at = gAIState.interceptPoint;
        const i32 toIntercept = gAIState.framesToIntercept;
        // Reaching the ball, winding up and the flight add up: 60 + 45 + 50 = 155 frames.
        w = toIntercept + THROW_WINDUP_FRAMES + AI_EstimateThrowFrames(f, at, base, b);
        // Delays are off because the run starts at the intercept point, after his present motion
        // has ended.
        carry = toIntercept + AI_EstimateFramesToReach(f, AI_MOVE_RUN, at, base, b, 0, 1.0f, 3.25f, 0.0f);
        const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
        // A ball that meets the wall no later than the intercept costs 20 frames more either way.
        // A wall sample already passed gives a negative difference and counts too.
        if (wall.state != BALL_EVENT_EMPTY && wall.sample - gBallPath.current <= toIntercept) {
          w += WALL_EXTRA_FRAMES;
          carry += WALL_EXTRA_FRAMES;
        }
      }
    } else if (holder && holder->character && holder->character->actionState != 5 &&
               (state == PLAYSTATE_BALL_HELD || state == PLAYSTATE_PITCH_RESULT)) {
      f32 t0 = 0.0f;
      if (holder->fielder && holder->fielder->committed) {
        // A committed holder is tied up until event 34; when the query answers with a negative
        // time, the rest of his motion is used.
        const f32 e = Char_GetTimeToAnimEvent(holder->character, 34, StepLength());
        t0 = e >= 0.0f ? e : Positive(TimeLeft(holder->character));
      }
      const u16 motion = Fielder_ChooseThrowMotion(holder, base);
      gAIState.throwMotion[b - 1] = motion;
      w = static_cast<i32>(60.0f * t0) + Fielder_GetMotionFrames(motion) +
          AI_EstimateThrowFrames(holder, PositionOf(holder), base, b);
      // Read from the reach table, which already includes his current delays; a table left from an
      // earlier step would give a stale carry.
      carry = holder->framesToBase[b - 1];
    } else if (holder && holder->character && holder->character->actionState == 5) {
      // In action state 5 no throw motion is chosen or charged any more: only the wait for event
      // 33 and the flight count, and carrying is ruled out.
      const f32 e = Positive(Char_GetTimeToAnimEvent(holder->character, 33, StepLength()));
      w = static_cast<i32>(60.0f * e) + AI_EstimateThrowFrames(holder, PositionOf(holder), base, b);
      carry = NO_CARRY;
    } else {
      const i32 target = gPlayState.throwTargetBase;
      if (b == target) {
        w = BallFramesTo(base);
      } else if (target >= 1 && target <= 4) {
        // For a base the throw is not aimed at, the ball first travels to the cut-off man's spot
        // and he throws on from there. With no valid target, w stays at 9999.
        if (Player* cutoff = PlayBase_GetCutoffMan(target)) {
          const Vec3 spot{cutoff->cutoffSpot[0], cutoff->cutoffSpot[1], cutoff->cutoffSpot[2]};
          w = BallFramesTo(spot) + AI_EstimateThrowFrames(cutoff, spot, base, b);
        } else {
          w = BallFramesTo(kAIBasePoints[target]) + AI_EstimateRelayFrames(b, target);
        }
      }
      carry = NO_CARRY;
    }
    // Stored before the wait for a cover is applied. With a throw of 40 and a cover of 70,
    // throwFrames gets 40 and ballAtBaseFrames 70; a carry of 55 would give 55, since the carrier
    // needs nobody at the base.
    gAIState.throwFrames[b - 1] = w;
    const i32 cover = Fielder_GetBaseCoverFrames(b);
    if (cover > w) w = cover;
    gAIState.ballAtBaseFrames[b - 1] = carry < w ? carry : w;
  }
}

namespace {
i32 BallAt(i32 base) { return base >= 1 && base <= 4 ? gAIState.ballAtBaseFrames[base - 1] : AI_FAR_FRAMES; }
i32 FramesTo(const Player* p, i32 base) { return base >= 1 && base <= 4 ? p->framesToBase[base - 1] : AI_FAR_FRAMES; }
}  // namespace

// Margins are the runner's frames minus the ball's, so a positive one means the ball is there
// first: runner 80, ball 50 gives 30. Reach tables and ball-at-base frames have to be up to date
// before this runs.
void AI_AssessRunners() {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || p->runner->out) continue;
    PlayerBaserunner* r = p->runner;
    r->inPlay = 0;
    // Cleared ahead of the exits below, so a runner who gets no assessment this step carries no
    // old margins.
    r->baseAhead = r->baseBehind = r->marginAhead = r->marginBehind = 0;
    i32 sent = 0;
    // A force counts only while the ball is in the air, and then outranks the run target.
    if (gGame.playState == PLAYSTATE_BALL_IN_FLIGHT && r->forcedBase) {
      sent = r->forcedBase;
    } else if (r->runTarget) {
      sent = r->runTarget;
    }
    r->sentToBase = sent;
    if (slot == FIELDSLOT_BATTER && !BaseRunner_IsBatterRunnerLive()) continue;
    if (r->runTarget) {
      r->baseAhead = r->baseBehind = r->runTarget;
      r->marginAhead = FramesTo(p, r->baseAhead) - BallAt(r->baseAhead);
      r->marginBehind = r->marginAhead;
      // A sent runner stops being in play once he beats the ball by 60 frames, a full second.
      r->inPlay = r->marginAhead >= -59 ? 1 : 0;
      continue;
    }
    const i32 s = r->destinationBase ? r->destinationBase : r->baseOn;
    if (s >= 1 && s <= 3) {
      r->baseAhead = s + 1;
      r->baseBehind = s;
      r->marginAhead = FramesTo(p, r->baseAhead) - BallAt(r->baseAhead);
      // He holds the base behind him, so the ball cannot beat him there; the huge negative margin
      // says so.
      r->marginBehind = -9999;
      r->inPlay = r->destinationBase ? 0 : 1;
      continue;
    }
    if (s != 0) continue;
    const f32 progress = r->progress;
    if (progress >= 4.0f) continue;
    // Progress counts bases from home: 1.4 is between first and second, so 2 is ahead and 1
    // behind.
    const i32 ahead = progress < 1.0f ? 1 : (progress < 2.0f ? 2 : (progress < 3.0f ? 3 : 4));
    r->baseAhead = ahead;
    // Behind a runner short of first is home, written as 4 because the frame tables have no entry
    // for base 0.
    r->baseBehind = ahead == 1 ? 4 : ahead - 1;
    r->marginAhead = FramesTo(p, r->baseAhead) - BallAt(r->baseAhead);
    r->marginBehind = FramesTo(p, r->baseBehind) - BallAt(r->baseBehind);
    r->inPlay = r->destinationBase ? 0 : 1;
  }
}

// Uses the bases set by AI_AssessRunners. The base he was sent to is accepted outright; otherwise
// his place between the bases decides. With no runningTo, progress 1.3 means he is heading back to
// 1, and 1.5 on to 2.
bool AI_IsRunnerHeadingTo(Player* runner, i32 base) {
  if (!runner || !runner->runner) return false;
  const PlayerBaserunner* r = runner->runner;
  if (base == r->sentToBase) return true;
  const f32 f = r->progress - std::floor(r->progress);
  if (base == r->baseAhead) return (r->runningTo == base && f > 0.1f) || (r->runningTo == 0 && f >= 0.5f);
  if (base == r->baseBehind) return (r->runningTo == base && f < 0.9f) || (r->runningTo == 0 && f < 0.5f);
  return false;
}

bool AI_HasPlayOnRunner() {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || !BaseRunner_IsActiveRunner(p) || !p->runner->inPlay) continue;
    const i32 base = p->runner->runningTo;
    // The ball may come up to 19 frames after the runner and still count as a play: ball 95
    // against runner 80 passes, 100 does not.
    if (base >= 1 && base <= 4 && BallAt(base) < FramesTo(p, base) + 20) return true;
  }
  return false;
}

u8 AI_GetPlayingFielderPosition(i32 flag) {
  Player* f = Intercepting();
  const i32 slot0 = gAIState.interceptingFielder;
  const u8 interceptPosition = slot0 >= 0 && slot0 <= FIELDSLOT_RIGHT_FIELD ? static_cast<u8>(slot0 + 1) : 0;
  if (!flag) {
    const i32 landing = gBallEvents[BALL_EVENT_LANDING].state != BALL_EVENT_EMPTY
                            ? gBallEvents[BALL_EVENT_LANDING].sample - gBallPath.current
                            : AI_FAR_FRAMES;
    // The quickest fielder has to beat the landing by more than 30 frames: landing in 90 and
    // fielder in 50 passes, fielder in 60 does not. With no landing predicted, 9999 stands in for
    // it.
    if (landing - 30 <= gAIState.quickestFielderFrames) return 0;
    return interceptPosition;
  }
  if (gBall.state == BALL_STATE_HELD) {
    Player* holder = gBall.holder;
    if (!holder || holder->fieldSlot < 0 || holder->fieldSlot > FIELDSLOT_RIGHT_FIELD) return 0;
    for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
      Player* p = FieldSlot_GetPlayer(slot);
      // The ball must beat a sent runner by 31 frames or more, just over half a second, to be a
      // sure play.
      if (p && p->runner && BaseRunner_IsActiveRunner(p) && p->runner->sentToBase && p->runner->marginAhead >= 31)
        return static_cast<u8>(holder->fieldSlot + 1);
    }
    return 0;
  }
  // Right after a throw the intercepting fielder is named without timing a runner.
  if (gGame.previousPlayState == PLAYSTATE_THROW) return interceptPosition;
  if (!f) return 0;
  const Vec3 at = PositionOf(f);
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || !BaseRunner_IsActiveRunner(p) || !p->runner->sentToBase) continue;
    const i32 base = p->runner->sentToBase;
    if (base < 1 || base > 4) continue;
    const Vec3& point = kAIBasePoints[base];
    // Timed from where he stands now, without the frames he still needs to get the ball. A throw
    // of 25 + 40 = 65 against a runner needing 100 leaves 35, enough for the limit of 31.
    const i32 t = Fielder_GetMotionFrames(Fielder_ChooseThrowMotion(f, point)) + AI_EstimateThrowFrames(f, at, point, base);
    const i32 carry = AI_EstimateFramesToReach(f, AI_MOVE_RUN, at, point, base, 0, 1.0f, 3.25f, 0.0f);
    const i32 ahead = p->runner->baseAhead;
    if (FramesTo(p, ahead) - (t < carry ? t : carry) >= 31) return interceptPosition;
  }
  return 0;
}

i32 AI_GetNormalizedInning() {
  // Makes games of different length comparable: inning 7 of 7 gives 9, like inning 9 of 9. Without
  // settings, 9 innings are assumed.
  const i32 scheduled = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  return gGame.inning + 9 - scheduled;
}

// The order matters: reach tables feed the ball estimates, and both feed the runner margins.
// Moving a call up would make it work with the previous step's numbers.
void AI_UpdatePlay() {
  const u8 state = gGame.playState;
  const bool live = InStates(state, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR, PLAYSTATE_FOUL,
                                     PLAYSTATE_BALL_HELD, PLAYSTATE_THROW, PLAYSTATE_BALL_LOOSE});
  const bool duel = gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_DUEL;
  if (duel) {
    // In this mode the path index advances at every step, whatever the play state; the other
    // branch moves it only for a released pitch or a live play.
    gBallPath.current += 1;
    if (live) {
      PlayBase_EvaluateIntercepts();
      Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
      if (pitcher) {
        bool take = !Batter_IsComputerTeam(FieldingTeam);
        if (!take) {
          const i32 own = pitcher->interceptOwnFrames;
          // A computer side's pitcher goes only if he gets there no later than the ball, in under
          // 400 frames and less than 180 behind the planned intercept. On a person's side he takes
          // every ball.
          take = pitcher->interceptBallFrames >= own && own < gAIState.framesToIntercept + 180 && own < 400;
        }
        if (take) {
          Fielder_SetBallFielder(FIELDSLOT_PITCHER);
          if (pitcher->fielder) pitcher->fielder->mode = 3;
          if (Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER); catcher && catcher->fielder)
            catcher->fielder->mode = 8;
        }
      }
    }
  } else {
    if (state == PLAYSTATE_RELEASED || live) {
      gBallPath.current += 1;
      if (live) gAIState.playStepCount += 1;
      const i32 sample = gBallPath.current;
      // True at samples 8, 16, 24 and so on, and on the first step of a held ball, so roles are
      // not reshuffled at every step.
      gAIState.replan = (sample > 0 && sample % 8 == 0) || (state == PLAYSTATE_BALL_HELD && gGame.framesInState == 0);
    }
    if (state == PLAYSTATE_PITCH_SETUP && gGame.framesInState == 0) AI_PreparePitchDecisions();
    // Testing for a single frame of the state records each pitch once.
    if (state == PLAYSTATE_RELEASED && gGame.framesInState == 1) {
      const i32 slot = FieldingTeam ? Team_GetSelectedPitch(FieldingTeam) : -1;
      const i32 type = Pitcher_GetPitchSlotType(slot);
      // The count stops at 15, so the 16th pitch goes into the last entry and later ones replace
      // it.
      const i32 at = gAIState.pitchHistoryCount < AI_PITCH_HISTORY - 1 ? gAIState.pitchHistoryCount : AI_PITCH_HISTORY - 1;
      gAIState.pitchHistory[at] = static_cast<u32>(type);
      if (gAIState.pitchHistoryCount < AI_PITCH_HISTORY - 1) gAIState.pitchHistoryCount += 1;
      gPlayState.holdCount = 0;
      gPlayState.throwsThisPitch = 0;
      // The retaliation counters only ever count toward the first pitch.
      if (FieldingTeam) {
        FieldingTeam->hitBatsmen = 0;
        FieldingTeam->pitcherHit = 0;
      }
    }
    if (state == PLAYSTATE_PITCHER_SET) {
      AI_UpdateReachTables();
      PlayBase_EvaluateIntercepts();
      AI_EstimateBallToBases();
      AI_AssessRunners();
    }
    if (live) {
      AI_UpdateReachTables();
      // While the ball is held or thrown the last intercept plan stays in place.
      if (state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_BALL_LOOSE) {
        PlayBase_EvaluateIntercepts();
        // Waits for path sample 8 before a fielder is picked to play the ball.
        if (gBallPath.current >= 8) PlayBase_ChooseBallFielder();
      }
      AI_EstimateBallToBases();
      AI_AssessRunners();
      AI_ChooseThrowTarget();
      if (gAIState.replan) PlayBase_AssignRoles();
    }
  }
  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  // Runs for both game modes. The equality picks the one sample at which the ball meets the wall,
  // and the ball state keeps a ball that was caught before it from posting the event.
  if (wall.state != BALL_EVENT_EMPTY && gBallPath.current == wall.sample && gBall.state == BALL_STATE_IN_FLIGHT)
    Event_Post(EVT_BALL_AT_WALL, 0, 0);
}
