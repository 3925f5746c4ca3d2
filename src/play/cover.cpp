// Base cover: the covering fielder's states, his spot and facing at the
// bag, the receive plan of a throw to him, stretches, tags and the
// double-play pivot.
#include "play/cover.h"

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/catch_cover_neighbours.h"
#include "play/fielder.h"
#include "play/fielder_local.h"
#include "play/fielder_position.h"
#include "play/fielder_throw.h"
#include "play/play.h"
#include "play/roles.h"

using namespace fielder_detail;

// clang-format off
const CoverTable kCoverTables[4] = {
    //   approach 0 (dx, dy, dz, facing, octant)   approach 1                        approach 2                        approach 3
    {1, {{-1,  1, 0, 2.3562f, 3}, {-1, -1, 0, 3.927f,  5}, { 1, -1, 0, 5.4978f, 7}, { 1,  1, 0, 0.7854f, 1}}},  // first
    {2, {{-1, -1, 0, 3.927f,  5}, { 1, -1, 0, 5.4978f, 7}, { 1,  1, 0, 0.7854f, 1}, {-1,  1, 0, 2.3562f, 3}}},  // second
    {3, {{ 1, -1, 0, 5.4978f, 7}, { 1,  1, 0, 0.7854f, 1}, {-1,  1, 0, 2.3562f, 3}, {-1, -1, 0, 3.927f,  5}}},  // third
    {4, {{ 1,  1, 0, 0.7854f, 1}, {-1,  1, 0, 2.3562f, 3}, {-1, -1, 0, 3.927f,  5}, { 1, -1, 0, 5.4978f, 7}}},  // home
};
// clang-format on
static_assert(sizeof(kCoverTables) / sizeof(kCoverTables[0]) == 4);

// Indexed by base number, with 4 for home. Element 0 is a filler that BasePoint never returns,
// since it maps a number outside 1 to 4 to first base.
const Vec3 kCoverBasePoints[5] = {
    {0.0f, 0.0f, 0.0f}, {89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.625f, 0.625f, 0.0f},
};

namespace {

constexpr f32 OCTANT = PI / 4.0f;
// Multiplies the unit offsets of the approach table. At first base approach 0 is (-1, 1), so the
// spot is (87.625, 2.375) normally and (88.775, 1.225) with a runner coming and the 0.6 step.
constexpr f32 SPOT_STEP = 1.75f;          // ft per unit offset at the bag
constexpr f32 SPOT_STEP_RUNNER = 0.6f;    // with a runner coming
constexpr f32 SPOT_STEP_HOME_TAG = 0.2f;  // home, approach 0, runner coming
constexpr f32 ARRIVED = 0.4f;             // ft from the spot
constexpr f32 PIVOT_ARRIVED = 0.3f;
constexpr f32 PIVOT_OFFSET = 4.265f;
constexpr f32 RUNNER_NEAR_TIME = 0.75f;   // s
constexpr f32 STRETCH_HOLD = 0.25f;       // s

constexpr i32 MOTION_TURN_STRAIGHT = 536;
constexpr i32 MOTION_READY = 127;
constexpr i32 MOTION_RECEIVE_RUNNER = 1151;
constexpr i32 MOTION_RECEIVE = 543;
constexpr i32 MOTION_HOME_TAG = 204;
constexpr i32 MOTION_STRETCH_AFTER_1137 = 1137;
constexpr i32 MOTION_STRETCH_FAST = 1107;
constexpr i32 MOTION_PIVOT_WALK = 748, MOTION_PIVOT_JOG = 749, MOTION_PIVOT_RUN = 839;
// Ground speed in ft/s at which each pivot run plays at rate 1, in the order walk, jog, run. It
// must keep the order of kRuns in Cover_SetPivotRunSpeed.
constexpr f32 PIVOT_BASE_SPEED[3] = {10.4f, 17.9f, 27.7f};

constexpr i32 ACTION_READY = 129;
constexpr i32 ACTION_READY_RUNNER = 238;
constexpr i32 ACTION_SIDE_STEP = 175;
constexpr i32 ACTION_CAUGHT_AT_BAG = 234;
constexpr i32 ACTION_CATCH_TAG_WAIT = 121;
constexpr i32 ACTION_BLOCK = 128;

constexpr u8 STATE_CAUGHT = 24;   // the character's state after the ball got by or was caught
constexpr u8 STATE_ACTIVE = 12;
constexpr u8 STATE_CATCH_AIR = 21;
constexpr u8 STATE_TAG = 14;

constexpr u8 FIELDSLOT_SECOND = FIELDSLOT_SECOND_BASE;

// The catch tables at the bag: from the ready action 129 and from 238.
constexpr i32 FALLBACK_READY = 1133, FALLBACK_READY_RUNNER = 520;
constexpr f32 FALLBACK_SPEED = 1.5f;
constexpr f32 BAG_REACH = 2.5f;

Vec3 At(const CharBody* b) { return Vec3{b->position[0], b->position[1], b->position[2]}; }
f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
f32 FromHome(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// The result is 1 to 4 in every case, which the lookups by base - 1 rely on. A coverBase outside
// that range falls back to the mode, where 5 to 8 mean bases 1 to 4, and then to first base.
i32 BaseOf(const PlayerFielder* f) {
  if (f->coverBase >= 1 && f->coverBase <= 4) return f->coverBase;
  return f->mode >= 5 && f->mode <= 8 ? f->mode - 4 : 1;
}
const Vec3& BasePoint(i32 base) { return kCoverBasePoints[base >= 1 && base <= 4 ? base : 1]; }
bool ThrowToBase(i32 base) { return gGame.playState == PLAYSTATE_THROW && gPlayState.throwTargetBase == base; }
bool ThrowInFlight() { return gGame.playState == PLAYSTATE_THROW; }
f32 BallSpeed() { return BallHorizontalSpeed(); }
// Seconds for the ball to reach a point at its horizontal speed (very long
// for a ball that hardly moves).
f32 BallTimeTo(const Vec3& p) {
  // The floor of 0.01 avoids dividing by zero. A ball 60 ft away at 120 ft/s gives 0.5 s.
  const f32 v = BallSpeed();
  return v > 0.01f ? Ground(gBall.position, p) / v : 1.0e9f;
}
bool PlaySettled() { return BaseRunner_IsPlaySettled() != 0; }
// A live runner: batter or runner, active, not out.
Player* Runner(i32 slot) {
  // Callers treat null as no such runner, so an empty slot, a player without a runner record and
  // an inactive runner are all skipped alike.
  Player* p = FieldSlot_GetPlayer(slot);
  return p && p->runner && BaseRunner_IsActiveRunner(p) ? p : nullptr;
}
// The fewest frames a live runner heading to the base needs to reach it;
// no such runner: no hurry.
i32 RunnerFramesTo(i32 base) {
  i32 best = FIELDER_NO_HURRY;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* p = Runner(slot);
    // A runner counts if the base is either his target or his forced base. framesToBase starts at
    // first base, hence the index base - 1.
    if (!p || (p->runner->targetBase != base && p->runner->forcedBase != base)) continue;
    const i32 f = p->framesToBase[base - 1];
    if (f < best) best = f;
  }
  return best;
}
i32 ArriveFrames(i32 base) {
  // Aims to be at the bag 60 frames, one second, before the runner: 200 becomes 140, and less than
  // 60 goes negative. The no-hurry value is passed on unchanged, since subtracting from it would
  // make it look like a real deadline.
  const i32 f = RunnerFramesTo(base);
  return f >= FIELDER_NO_HURRY ? f : f - 60;
}
// The runner from first's frames to second (the pivot's clock).
i32 PivotRunnerFrames() {
  const Player* p = Runner(FIELDSLOT_RUNNER_FIRST);
  return p ? p->framesToBase[1] : FIELDER_NO_HURRY;
}
bool HolderThrowing() {
  const Player* h = gBall.state == BALL_STATE_HELD ? gBall.holder : nullptr;
  return h && h->character && h->character->actionState == FIELDER_STATE_THROWING;
}
bool ControlSaysGo() {
  const u8 c = FieldingCommand();
  return c == 1 || c == 2 || AI_GetCutoffBase() != 0;
}
i32 PlayMotionAt(Player* player, i32 motion, f32 speed) {
  return Char_PlayMotion(player->character, motion, Mirror(player), speed);
}
f32 FacingAngle(u8 octant) { return static_cast<f32>(octant) * OCTANT; }

// Re-reads the runner-coming flag; a change snaps him onto the spot.
bool RefreshRunnerFlag(Player* player) {
  // The flag sets how far from the bag the spot lies, so a change moves the spot at once. Callers
  // use the true return to skip their own gradual snap, as the exact one has been done here.
  PlayerFielder* f = player->fielder;
  const u32 coming = Cover_IsRunnerComing(BaseOf(f)) ? 1u : 0u;
  if (coming == f->coverRunnerComing) return false;
  f->coverRunnerComing = coming;
  Cover_SnapToSpot(player, 1);
  return true;
}
// The turn in place from his facing to the set-up facing; a left-hander's
// motion is mirrored, so he takes the other side's turn.
void PlayTurn(Player* player, f32 speed) {
  // coverFacing must be set before the call. From 90 degrees to octant 3, which is 135, the turn
  // is +45 and gives motion 545; a left-hander looks up -45 and gets the mirrored 549.
  CharBody* b = player->character;
  f32 a = Angle_WrapPi(FacingAngle(player->fielder->coverFacing) - b->facing);
  if (Mirror(player)) a = -a;
  PlayMotionAt(player, Cover_GetTurnMotion(a), speed);
}
bool Holding(Player* player) {
  // The common first check of most states. True means cover has already ended, so the state has to
  // return without touching the situation again.
  if (!HoldsBall(player)) return false;
  Cover_End(player);
  return true;
}

// ---- The states ----

void StateApproach(Player* player);

void StateStart(Player* player) {
  PlayerFielder* f = player->fielder;
  f->coverBase = static_cast<u8>(f->mode >= 5 && f->mode <= 8 ? f->mode - 4 : 1);
  const u8 ps = gGame.playState;
  // The pivot is taken by a right-handed second baseman or shortstop covering second while the
  // ball is in flight or has landed fair. Anyone else goes through the normal approach.
  const bool middle = player->fieldSlot == FIELDSLOT_SECOND || player->fieldSlot == FIELDSLOT_SHORTSTOP;
  if (PlayBase_IsDoublePlayOn() && !Cover_IsPivotOff() && f->coverBase == 2 && middle &&
      (ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_LANDED_FAIR) && !f->throwsLeft) {
    Vec3 spot;
    Cover_GetPivotSpot(player, &spot);
    const f32 to[3] = {spot.x, spot.y, spot.z};
    const i32 frames = PivotRunnerFrames();
    Fielder_MoveTo(player, to, frames >= FIELDER_NO_HURRY ? frames : frames - 60, 0.0f, 0.0f);
    f->coverSituation = COVER_PIVOT_APPROACH;
    return;
  }
  // The order matters: the facing is measured from the spot, and the spot depends on both the
  // runner flag and the approach. The margins are 0 because there is no earlier choice worth
  // holding on to.
  f->coverRunnerComing = Cover_IsRunnerComing(f->coverBase) ? 1u : 0u;
  f->coverApproach = static_cast<u8>(Cover_ChooseApproach(player, 0.0f));
  f->coverFacing = static_cast<u8>(Cover_ChooseFacing(player, 0.0f));
  f->coverSituation = COVER_APPROACH;
  // Runs the approach in the same step, so he gets his move order without a step's delay.
  StateApproach(player);
}

void TurnAtSpot(Player* player) {
  PlayTurn(player, 1.0f);
  player->fielder->coverSituation = COVER_TURNING;
  Fielder_SetTask(player, FIELDER_TASK_NONE);
}

void StateApproach(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  const i32 base = BaseOf(f);
  // Margins of 20 degrees for the approach and 5 for the facing favour the current choice, so a
  // ball near a sector edge does not make him switch back and forth each step.
  f->coverApproach = static_cast<u8>(Cover_ChooseApproach(player, 0.34906584f));
  f->coverFacing = static_cast<u8>(Cover_ChooseFacing(player, 0.08726646f));
  RefreshRunnerFlag(player);
  Vec3 spot;
  Cover_GetSpot(player, &spot);
  const f32 d = Ground(At(b), spot);
  // Close enough to the spot, he skips the turn if a throw to this base is already on its way,
  // because StateReady lines him up exactly.
  if (d <= ARRIVED) {
    if (ThrowToBase(base)) {
      f->coverSituation = COVER_READY;
    } else {
      TurnAtSpot(player);
    }
    return;
  }
  const f32 to[3] = {spot.x, spot.y, spot.z};
  Fielder_MoveTo(player, to, ArriveFrames(base), 0.0f, 0.0f);
  // Between 0.5 and 5 ft he may turn the whole way to the spot in one step, as a limit of PI holds
  // back no turn.
  if (d >= 0.5f && d <= 5.0f) Player_TurnToward(player, to, PI);
}

void StateTurning(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  Cover_SnapToSpot(player, 0);
  // A changed flag has already put him exactly on the new spot, so the turn under way is replaced
  // by the straight motion and he is ready at once.
  if (RefreshRunnerFlag(player)) {
    PlayMotionAt(player, MOTION_TURN_STRAIGHT, 1.0f);
    f->coverSituation = COVER_READY;
    Fielder_SetTask(player, FIELDER_TASK_NONE);
    return;
  }
  // A throw to his base cuts the turn short; StateReady then sets the facing outright.
  if (ThrowToBase(BaseOf(f)) || AnimEnded(player->character)) {
    f->coverSituation = COVER_READY;
    Fielder_SetTask(player, FIELDER_TASK_NONE);
  }
}

void StateSideStep(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  // When side step action 175 ends short of the spot, he carries on with the walking motion, and
  // from then on counts as running below.
  if (b->actionId == ACTION_SIDE_STEP && AnimEnded(b)) {
    PlayMotionAt(player, MOTION_PIVOT_WALK, f->speedFactor);
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
  }
  const bool running = b->motionId == MOTION_PIVOT_WALK;
  // He is not steered or tested for arrival during the first quarter of the side step.
  if (!running && AnimFraction(b) < 0.25f) return;
  const CoverApproach& ap = Cover_GetTable(player)->approach[f->coverApproach & 3];
  const Vec3& base = BasePoint(BaseOf(f));
  // The target is the bag plus the plain table offsets, without the step factor of Cover_GetSpot.
  // The gradual snap in StateTurning takes up the difference.
  const f32 to[3] = {base.x + ap.dx, base.y + ap.dy, 0.0f};
  if (Ground(At(b), Vec3{to[0], to[1], 0.0f}) <= ARRIVED) {
    TurnAtSpot(player);
    return;
  }
  Player_TurnToward(player, to, running ? PI : 5.0f * DEG);
}

void StateTurnInPlace(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  const bool changed = RefreshRunnerFlag(player);
  if (!changed) Cover_SnapToSpot(player, 0);
  if (AnimEnded(player->character) || ThrowToBase(BaseOf(f))) {
    // The turn may have been cut off by a throw, so the facing is set outright instead of trusting
    // the motion to have reached it.
    Char_SetFacing(player->character, FacingAngle(f->coverFacing));
    PlayMotionAt(player, MOTION_READY, 1.0f);
    f->coverSituation = COVER_READY;
    Fielder_SetTask(player, FIELDER_TASK_STANDING);
  }
}

void StateReady(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  const i32 base = BaseOf(f);
  // Refreshed before the early return, so he moves with the runner flag even when no throw is in
  // flight. All the rest waits for a throw.
  const bool flagChanged = RefreshRunnerFlag(player);
  if (!ThrowInFlight()) return;
  if (!ThrowToBase(base)) {
    if (!flagChanged) Cover_SnapToSpot(player, 0);
    Cover_TurnToFacing(player, 5.0f * DEG);
    // His spot has jumped with the flag, so he goes back to the approach instead of choosing a
    // side step from the old position.
    if (flagChanged) {
      f->coverSituation = COVER_APPROACH;
      return;
    }
    const i32 approach = Cover_ChooseApproach(player, 20.0f * DEG);
    if (approach != f->coverApproach) {
      // Cover_GetSpot reads coverApproach, so the old spot has to be read before the new approach
      // is stored and the new one after. The line between them, taken relative to his facing,
      // picks the side step motion.
      Vec3 from;
      Cover_GetSpot(player, &from);
      f->coverApproach = static_cast<u8>(approach);
      Vec3 to;
      Cover_GetSpot(player, &to);
      f32 a = Angle_WrapPi(std::atan2(to.y - from.y, to.x - from.x) - b->facing);
      if (Mirror(player)) a = -a;
      PlayMotionAt(player, Cover_GetSideStepMotion(a), 1.0f);
      f->coverSituation = COVER_SIDE_STEP;
      Fielder_SetTask(player, FIELDER_TASK_FIRST_STEP);
      return;
    }
    const i32 facing = Cover_ChooseFacing(player, 5.0f * DEG);
    if (facing != f->coverFacing) {
      // Stored before PlayTurn, which reads it to work out the angle.
      f->coverFacing = static_cast<u8>(facing);
      PlayTurn(player, 2.0f);
      f->coverSituation = COVER_TURN_IN_PLACE;
      Fielder_SetTask(player, FIELDER_TASK_TURNING);
    }
    return;
  }
  // The throw is coming to him, so position and facing are corrected in full, not gradually. With
  // no runner coming and action 129 already playing, he keeps his present motion.
  Cover_SnapToSpot(player, 1);
  Cover_TurnToFacing(player, PI);
  if (f->coverRunnerComing) {
    PlayMotionAt(player, MOTION_RECEIVE_RUNNER, 1.0f);
  } else if (b->actionId != ACTION_READY) {
    PlayMotionAt(player, MOTION_RECEIVE, 1.0f);
  }
  f->coverSituation = COVER_RECEIVING;
}

void StateReceiving(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  const i32 base = BaseOf(f);
  f->coverFacing = static_cast<u8>(Cover_ChooseFacing(player, 5.0f * DEG));
  // He is still drawn to the spot and the set-up facing during the first half of the motion; after
  // that his feet stay where they are.
  if (AnimFraction(b) < 0.5f) {
    Cover_SnapToSpot(player, 0);
    Cover_TurnToFacing(player, 10.0f * DEG);
  }
  if (ThrowToBase(base)) {
    Vec3 along{gBall.velocity.x, gBall.velocity.y, 0.0f};
    const f32 n = std::sqrt(along.x * along.x + along.y * along.y);
    Vec3 glove{};
    Cover_GetSpot(player, &glove);
    // Projects the line from ball to spot onto the ball's direction of travel, giving the feet
    // left until the ball draws level; it is negative once past. A ball 30 ft away flying straight
    // at him gives 30. A ball without ground speed gives a huge value and never counts as
    // arriving.
    const f32 ahead = n > 0.0f ? ((glove.x - gBall.position.x) * along.x + (glove.y - gBall.position.y) * along.y) / n : 1.0e9f;
    const bool arriving = ahead < 10.0f;
    CatchMatch m{};
    bool found = false;
    i32 fallback = 0;
    // Just these two actions have a catch table here. From another action there is neither a match
    // nor a fallback, and he stays in this state.
    if (b->actionId == ACTION_READY || b->actionId == ACTION_READY_RUNNER) {
      const bool runnerTable = b->actionId == ACTION_READY_RUNNER;
      i32 count = 0;
      const CatchMotionEntry* t =
          Fielder_GetCatchTable(runnerTable ? CATCH_TABLE_CATCHER_ZONES : CATCH_TABLE_CATCHER_OFF_PLATE, &count);
      Fielder_MatchCatchMotionFixedFacing(player, t, &m, count, BAG_REACH);
      found = m.found != 0 && m.motion != 0;
      fallback = runnerTable ? FALLBACK_READY_RUNNER : FALLBACK_READY;
    }
    // Without a match he waits until the ball is within 10 ft, leaving the later steps a chance to
    // find one.
    if (!found && !arriving) return;
    i32 motion = m.motion;
    f32 speed = m.speed > 0.0f ? m.speed : 1.0f;
    // With the ball arriving and still no match, a fixed motion plays at 1.5 times speed with a
    // miss of 0, so the catch does not depend on the table.
    if (!found) {
      if (fallback == 0) return;
      motion = fallback;
      speed = FALLBACK_SPEED;
      m.missDistance = 0.0f;
    }
    Cover_SnapToSpot(player, 1);
    Cover_TurnToFacing(player, PI);
    f->committed = 1;
    f->catchMissDistance = m.missDistance;
    // The table entry is kept for a matched motion alone; the fallback has none and must not carry
    // over an old pointer.
    f->catchEntry = found ? m.entry : nullptr;
    PlayMotionAt(player, motion, speed);
    // Motions 515 and 510 are treated as catches in the air and get the jumping task and state 21.
    if (motion == 515 || motion == 510) {
      Char_SetState(b, STATE_CATCH_AIR);
      Fielder_SetTask(player, FIELDER_TASK_JUMPING);
    } else {
      Fielder_SetTask(player, FIELDER_TASK_CATCHING);
    }
    f->coverSituation = COVER_AFTER_CATCH;
    return;
  }
  // The play record names this base while the throw is still to come.
  if (gPlayState.throwTargetBase == base && gGame.playState != PLAYSTATE_BALL_LOOSE && !ThrowInFlight()) return;
  // The throw is over: holding the ball leads to the after-catch state, and without it he goes
  // back to being ready.
  if (HoldsBall(player)) {
    f->coverSituation = COVER_AFTER_CATCH;
  } else {
    PlayMotionAt(player, MOTION_READY, 1.0f);
    f->coverSituation = COVER_READY;
  }
}

void StartTag(Player* player, i32 motion) {
  PlayMotionAt(player, motion, 2.0f);
  player->fielder->coverSituation = COVER_TAGGING;
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
}
i32 TagMotion(const Player* player) {
  const PlayerFielder* f = player->fielder;
  return Cover_GetTagMotion(f->coverFacing, f->throwsLeft != 0);
}

void StateAfterCatch(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  const i32 base = BaseOf(f);
  // Without the ball he lets the motion finish before returning to the approach, and stays
  // committed until then.
  if (!HoldsBall(player)) {
    if (AnimEnded(b)) {
      f->coverSituation = COVER_APPROACH;
      Fielder_SetTask(player, FIELDER_TASK_MOVING);
      f->committed = 0;
    }
    return;
  }
  f->committed = 0;
  // A tagged runner is dealt with before stretches and before the tests that end cover.
  if (f->taggedRunner) {
    StartTag(player, TagMotion(player));
    return;
  }
  const bool heading = BaseRunner_FindRunnerHeadingTo(base) != 0;
  if (b->actionId == ACTION_CAUGHT_AT_BAG && heading) {
    const Player* home = base == 4 ? Runner(BaseRunner_FindRunnerHeadingTo(4)) : nullptr;
    // A right-handed catcher at home goes straight to the tag when the throw was on target and the
    // runner is still running. Otherwise a stretch is looked up.
    if (base == 4 && player->fieldSlot == FIELDSLOT_CATCHER && !f->throwsLeft && !gPlayState.throwOffTarget && home &&
        home->runner->runningState == BASERUNNER_MODE_RUNNING) {
      StartTag(player, TagMotion(player));
      return;
    }
    const CoverApproach& ap = Cover_GetTable(player)->approach[f->coverApproach & 3];
    // The facing is taken relative to the approach's own octant. Adding 8 before the remainder
    // keeps it positive: facing 1 with octant 3 gives 6.
    const i32 stretch =
        Cover_GetStretchMotion(f->coverApproach, (f->coverFacing - ap.octant + 8) % 8, f->returningRunner, 0);
    if (stretch != 0) {
      // Read before the stretch plays, since playing it replaces the motion this test needs.
      const i32 caught = b->motionId;
      if (stretch == MOTION_STRETCH_FAST) {
        PlayMotionAt(player, stretch, 1.25f);
      } else {
        Fielder_PlayMotion(player, stretch);
      }
      if (caught == MOTION_STRETCH_AFTER_1137) Char_SetAnimTime(b, 0.5f);
      // Remembered so that StateStretching can tell when the returning-runner flag changes after
      // the stretch was chosen.
      f->returningRunnerCopy = f->returningRunner;
      f->coverSituation = COVER_STRETCHING;
      Fielder_SetTask(player, FIELDER_TASK_STANDING);
      return;
    }
  }
  const bool ended = AnimEnded(b);
  if (b->actionId == ACTION_CAUGHT_AT_BAG) {
    if (!PlaySettled() || ended) Cover_End(player);
    return;
  }
  // Action 121 is left to play out while a runner heads for the base. In other cases the end of
  // the motion or a go command ends cover.
  if (!(b->actionId == ACTION_CATCH_TAG_WAIT && heading && !ended)) {
    if (ended || ControlSaysGo()) {
      Cover_End(player);
      return;
    }
  }
  // A computer fielder with live runners elsewhere does not wait for the motion to end if the play
  // is not settled.
  if (!heading && IsComputer(player) && BaseRunner_CountLiveRunners() > 0 && (!PlaySettled() || ended)) Cover_End(player);
}

void StateStretching(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  const bool ended = AnimEnded(b);
  // The hold timer is refilled for as long as the stretch plays, so the 0.25 s starts counting
  // when the motion ends.
  if (!ended) {
    f->coverStretchTimer = STRETCH_HOLD;
  } else {
    f->coverStretchTimer = f->coverStretchTimer > STEP ? f->coverStretchTimer - STEP : 0.0f;
  }
  const bool bothOut = f->coverStretchTimer <= 0.0f && f->coverRunnerTimer <= 0.0f;
  const bool oneRuns = f->coverStretchTimer > 0.0f || f->coverRunnerTimer > 0.0f;
  // He leaves the stretch when both timers are out, or earlier if the returning-runner flag no
  // longer matches the one the stretch was picked for.
  bool done = bothOut || (oneRuns && f->returningRunner != f->returningRunnerCopy);
  // A go command counts once the runner timer is out, even if the hold time is still running.
  if (f->coverRunnerTimer <= 0.0f && ControlSaysGo()) done = true;
  if (!done) return;
  // The recovery out of stretch m is m + 1.
  const i32 m = b->motionId;
  // Stretches have odd numbers in these two ranges, so 1091 recovers with 1092. Another motion
  // skips the recovery and just changes the situation.
  if ((m >= 1081 && m <= 1099 && (m & 1)) || (m >= 1107 && m <= 1125 && (m & 1))) Fielder_PlayMotion(player, m + 1);
  f->coverSituation = COVER_RECOVERY;
}

void StateRecovery(Player* player) {
  PlayerFielder* f = player->fielder;
  // With the ball he ends cover when the motion is done, or at once if the play is not settled.
  // Without it he goes back to the bag.
  if (HoldsBall(player)) {
    if (!PlaySettled() || AnimEnded(player->character)) Cover_End(player);
    return;
  }
  f->coverSituation = COVER_APPROACH;
  Fielder_SetTask(player, FIELDER_TASK_MOVING);
}

void StateTagging(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  // While a tagged runner is set he stays in this state; Cover_AfterHomeTag clears him late in
  // motion 204. The motion starts when the runner is within 6 ft of the home point and the fielder
  // is in action 128.
  if (f->taggedRunner) {
    const CharBody* rb = f->taggedRunner->character;
    if (b->actionId == ACTION_BLOCK && rb && Ground(At(rb), kCoverBasePoints[4]) <= 6.0f) {
      PlayMotionAt(player, MOTION_HOME_TAG, 1.0f);
      Char_SetState(b, STATE_TAG);
      Fielder_SetTask(player, FIELDER_TASK_STANDING);
    }
    return;
  }
  // With no tag but a runner still heading home he holds his position, unless the fielding command
  // is 1 or 2.
  if (BaseRunner_FindRunnerHeadingTo(4) != 0) {
    const u8 c = FieldingCommand();
    if (c != 1 && c != 2) return;
  }
  Cover_End(player);
}

void RunPivot(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  // Taken before the teleport below, so the direction to the ball is measured from where he was
  // standing.
  Vec3 ballDir{gBall.position.x - b->position[0], gBall.position.y - b->position[1], 0.0f};
  const bool second = player->fieldSlot == FIELDSLOT_SECOND;
  // 135 degrees for the second baseman and 315 for the shortstop: from either pivot spot this
  // points across the bag.
  Char_SetFacing(b, second ? 2.3561945f : 5.497787f);
  Vec3 spot;
  Cover_GetPivotSpot(player, &spot);
  const f32 at[3] = {spot.x, spot.y, 0.0f};
  Char_Teleport(b, at);
  f->committed = 1;
  f->catchMissDistance = 0.0f;
  // The ball's direction relative to that facing selects the motion. For a second baseman facing
  // 135 degrees, a ball at 315 is 180 away, which is octant 4.
  const f32 rel = Angle_Wrap2Pi(std::atan2(ballDir.y, ballDir.x) - b->facing);
  const i32 octant = Cover_AngleToOctant(rel);
  const bool close = BaseRunner_IsPivotRunnerClose(1.7f) != 0 || HolderThrowing();
  Fielder_PlayMotion(player, Cover_GetPivotMotion(player->fieldSlot, octant, f->throwsLeft != 0, close));
  f->coverSituation = COVER_PIVOTING;
}

void StatePivotApproach(Player* player) {
  if (Holding(player)) return;
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  // Going back to the start state lets him choose a normal approach to the bag on the next step.
  if (Cover_IsPivotOff()) {
    f->coverSituation = COVER_START;
    return;
  }
  Vec3 spot;
  Cover_GetPivotSpot(player, &spot);
  const f32 d = Ground(At(b), spot);
  if (d > PIVOT_ARRIVED) {
    const i32 m = b->motionId;
    // One of the three pivot runs is already playing, so just its speed and direction are
    // adjusted. Otherwise the general move order starts him, and the switch to a pivot run comes
    // when that motion ends.
    if (m == MOTION_PIVOT_WALK || m == MOTION_PIVOT_JOG || m == MOTION_PIVOT_RUN) {
      Cover_SetPivotRunSpeed(player, 1, d);
      Cover_TurnForPivot(player, spot);
    } else {
      const f32 to[3] = {spot.x, spot.y, 0.0f};
      const i32 frames = PivotRunnerFrames();
      Fielder_MoveTo(player, to, frames >= FIELDER_NO_HURRY ? frames : frames - 60, 0.0f, 0.0f);
      if (AnimEnded(b)) Cover_SetPivotRunSpeed(player, 0, d);
    }
    return;
  }
  // If the throw is not yet within 0.2 s of the bag he waits in the at-pivot state; if it is, the
  // pivot starts in the same step.
  if (!Cover_IsThrowArriving(player)) {
    PlayMotionAt(player, MOTION_TURN_STRAIGHT, 1.0f);
    f->coverSituation = COVER_AT_PIVOT;
    Fielder_SetTask(player, FIELDER_TASK_NONE);
  } else {
    RunPivot(player);
  }
}

void StateAtPivot(Player* player) {
  if (Holding(player)) return;
  // Tested before the pivot-off check, so a throw that is about to arrive is still turned.
  if (Cover_IsThrowArriving(player)) {
    RunPivot(player);
  } else if (Cover_IsPivotOff()) {
    player->fielder->coverSituation = COVER_START;
  }
}

void StatePivoting(Player* player) {
  PlayerFielder* f = player->fielder;
  if (!AnimEnded(player->character)) return;
  if (!HoldsBall(player)) {
    f->coverSituation = COVER_APPROACH;
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
    return;
  }
  const i32 followUp = AI_GetCutoffBase();
  const i32 pending = FieldingCommand() == 2 && FieldingTeam ? FieldingTeam->commandArgument : 0;
  // The cutoff base is tried before the base of the pending command. Base 2 is skipped since he is
  // there already, 0 means none, and a base nobody covers gets no throw. If neither works he keeps
  // the ball and cover ends.
  if (followUp != 2 && followUp != 0 && Fielder_IsBaseCovered(followUp)) {
    Fielder_ThrowToBase(player, followUp, 0);
  } else if (pending != 2 && pending != 0 && Fielder_IsBaseCovered(pending)) {
    Fielder_ThrowToBase(player, pending, 0);
  } else {
    Cover_End(player);
    f->committed = 0;
  }
}

void StateWaitMotion(Player* player) {
  if (AnimEnded(player->character)) player->fielder->coverSituation = COVER_START;
}

using StateFn = void (*)(Player*);
// Indexed by coverSituation, so the order must follow the COVER_ constants. Inserting a state in
// one place without the other would run the wrong function.
const StateFn kStates[COVER_STATES] = {
    StateStart,      StateApproach, StateTurning,       StateSideStep, StateTurnInPlace,
    StateReady,      StateReceiving, StateAfterCatch,   StateStretching, StateRecovery,
    StateTagging,    StatePivotApproach, StateAtPivot,  StatePivoting, StateWaitMotion,
};

}  // namespace

// ---- Motion tables ----

i32 Cover_GetTurnMotion(f32 angle) {
  // The angle is in radians from his facing, within half a turn either way. Bands are 45 degrees
  // wide around the eight directions: 60 gives 545, 90 gives 546 and 120 gives 544, with -60, -90
  // and -120 giving 549, 550 and 547.
  const f32 a = angle / DEG;
  if (a >= -22.5f && a <= 22.5f) return MOTION_TURN_STRAIGHT;
  if (a > 157.5f || a < -157.5f) return 548;
  if (a > 0.0f) return a <= 67.5f ? 545 : a <= 112.5f ? 546 : 544;
  return a >= -67.5f ? 549 : a >= -112.5f ? 550 : 547;
}

i32 Cover_GetSideStepMotion(f32 angle) {
  // Uses the same 45-degree bands as the turn, so 90 gives 757 and -90 gives 754.
  const f32 a = angle / DEG;
  if (a >= -22.5f && a <= 22.5f) return 750;
  if (a > 157.5f || a < -157.5f) return 752;
  if (a > 0.0f) return a <= 67.5f ? 756 : a <= 112.5f ? 757 : 755;
  return a >= -67.5f ? 753 : a >= -112.5f ? 754 : 751;
}

i32 Cover_GetStretchMotion(i32 approach, i32 delta, int returning, int leftHanded) {
  // Columns: facing delta 0, 1, 2, 6, 7; each (no returning runner,
  // returning runner). Deltas 3-5 have none.
  static constexpr i16 kStretch[4][5][2] = {
      {{1107, 1117}, {1109, 1119}, {1111, 1121}, {1115, 1125}, {1113, 1123}},
      {{1117, 1091}, {1119, 1093}, {1121, 1095}, {0, 0}, {1123, 1097}},
      {{1091, 1081}, {1093, 1083}, {0, 0}, {0, 0}, {1097, 1087}},
      {{1081, 1107}, {1083, 1109}, {0, 0}, {1089, 1115}, {1087, 1113}},
  };
  static constexpr i16 kMirror[][2] = {{1081, 1091}, {1083, 1097}, {1085, 1099}, {1087, 1093}, {1089, 1095},
                                        {1107, 1117}, {1109, 1123}, {1111, 1125}, {1113, 1119}, {1115, 1121}};
  if (approach < 0 || approach > 3) return 0;
  // Handles negative differences as well: -1 becomes 7.
  const i32 d = ((delta % 8) + 8) % 8;
  // Squeezes eight differences into five columns: 0 to 2 map to themselves, 6 to column 3 and 7 to
  // column 4. The rest give -1 and so no stretch.
  const i32 column = d <= 2 ? d : d == 6 ? 3 : d == 7 ? 4 : -1;
  if (column < 0) return 0;
  // A zero entry means no stretch for that combination, and StateAfterCatch tests for it. Approach
  // 2 with difference 1 and a returning runner gives 1083.
  const i32 m = kStretch[approach][column][returning ? 1 : 0];
  if (m == 0 || !leftHanded) return m;
  // Each pair is searched both ways, so one row serves either direction: 1083 becomes 1097 and
  // 1097 becomes 1083.
  for (const auto& pair : kMirror) {
    if (pair[0] == m) return pair[1];
    if (pair[1] == m) return pair[0];
  }
  return m;
}

i32 Cover_GetTagMotion(i32 facing, int leftHanded) {
  if (leftHanded) return facing == 2 ? 537 : facing == 1 ? 538 : 539;
  return facing == 2 ? 541 : facing == 1 ? 540 : 542;
}

i32 Cover_GetPivotMotion(i32 slot, i32 o, int leftHanded, int runnerClose) {
  // The second baseman uses octants 1 to 4 whichever hand he throws with; other octants take the
  // last motion in the row. All results lie in 454 to 468 or 890 to 904, the ranges
  // Cover_GetPivotFollowUp tests.
  if (slot == FIELDSLOT_SECOND) {
    if (leftHanded) return o == 4 ? 457 : o == 3 ? 460 : o == 2 ? 466 : o == 1 ? 463 : 454;
    if (runnerClose) return o == 4 ? 459 : o == 3 ? 462 : o == 2 ? 468 : o == 1 ? 465 : 456;
    return o == 4 ? 458 : o == 3 ? 461 : o == 2 ? 467 : o == 1 ? 464 : 455;
  }
  if (leftHanded) return o == 4 ? 893 : o == 3 ? 896 : o == 2 ? 902 : o == 1 ? 899 : 890;
  // A right-handed shortstop uses octants 4 to 7, the other side from the second baseman. Octant 6
  // with the runner close gives 904.
  if (runnerClose) return o == 4 ? 895 : o == 5 ? 898 : o == 6 ? 904 : o == 7 ? 901 : 892;
  return o == 4 ? 894 : o == 5 ? 897 : o == 6 ? 903 : o == 7 ? 900 : 891;
}

// ---- Geometry ----

const CoverTable* Cover_GetTable(const Player* player) {
  const i32 base = player && player->fielder ? BaseOf(player->fielder) : 1;
  return &kCoverTables[base - 1];
}

i32 Cover_AngleToOctant(f32 angle) {
  // Each octant is centred on its direction, so the first one spans the wrap: both 10 and 350
  // degrees give 0.
  const f32 a = Angle_Wrap2Pi(angle) / DEG;
  if (a < 22.5f) return 0;
  if (a < 67.5f) return 1;
  if (a < 112.5f) return 2;
  if (a < 157.5f) return 3;
  if (a < 202.5f) return 4;
  if (a < 247.5f) return 5;
  if (a < 292.5f) return 6;
  if (a < 337.5f) return 7;
  return 0;
}

void Cover_GetWatchPoint(Vec3* out, i32 base) {
  const u8 ps = gGame.playState;
  // For a ball in the air he watches the place where it drops below 4 ft, not the ball itself,
  // which keeps his approach steady during the flight.
  if (ps == PLAYSTATE_BALL_IN_FLIGHT && gBallEvents[BALL_EVENT_BELOW_4FT].state != BALL_EVENT_EMPTY) {
    Ball_GetPathSample(out, gBallEvents[BALL_EVENT_BELOW_4FT].sample);
    return;
  }
  if (ps == PLAYSTATE_THROW) {
    const i32 target = gPlayState.throwTargetBase;
    // A throw to his own base is watched at its aim point. For a throw elsewhere he watches the
    // cutoff man if there is one, and the target base if not.
    if (target == base) {
      *out = Vec3{gPlayState.throwTarget[0], gPlayState.throwTarget[1], gPlayState.throwTarget[2]};
    } else if (const Player* cut = PlayBase_GetCutoffMan(target); cut && cut->character) {
      *out = At(cut->character);
    } else {
      *out = BasePoint(target);
    }
    return;
  }
  *out = gBall.position;
}

void Cover_GetSpot(const Player* player, Vec3* out) {
  const PlayerFielder* f = player->fielder;
  const i32 base = BaseOf(f);
  const CoverApproach& ap = kCoverTables[base - 1].approach[f->coverApproach & 3];
  f32 k = f->coverRunnerComing ? SPOT_STEP_RUNNER : SPOT_STEP;
  // At home on approach 0 with a runner coming he stands almost on the plate point, at (0.825,
  // 0.825).
  if (base == 4 && (f->coverApproach & 3) == 0 && f->coverRunnerComing) k = SPOT_STEP_HOME_TAG;
  const Vec3& p = BasePoint(base);
  *out = Vec3{p.x + ap.dx * k, p.y + ap.dy * k, 0.0f};
}

void Cover_SnapToSpot(Player* player, int exact) {
  CharBody* b = player->character;
  Vec3 s;
  Cover_GetSpot(player, &s);
  // The gradual snap keeps 0.3 of the error on each call: 1 ft off becomes 0.3, then 0.09. The
  // exact snap keeps none.
  const f32 k = exact ? 0.0f : 0.3f;
  const f32 at[3] = {s.x + k * (b->position[0] - s.x), s.y + k * (b->position[1] - s.y), 0.0f};
  Char_Teleport(b, at);
}

i32 Cover_ChooseApproach(const Player* player, f32 h) {
  const PlayerFielder* f = player->fielder;
  const i32 base = BaseOf(f);
  const CoverTable& t = kCoverTables[base - 1];
  const i32 current = f->coverApproach;
  Vec3 w;
  Cover_GetWatchPoint(&w, base);
  const Vec3& p = BasePoint(base);
  // The angle is taken from a point one table offset from the bag on approach 0, whichever
  // approach is current, so his own position does not affect the choice.
  const f32 a = std::atan2(w.y - (p.y + t.approach[0].dy), w.x - (p.x + t.approach[0].dx));
  const f32 r0 = Angle_WrapPi(a - t.approach[0].facing);
  // Approach 0 owns 67.5 degrees either side of its facing. At first base, with facing 135, that
  // is 67.5 to 202.5. The margin h widens only the sector he is already using.
  if (std::fabs(r0) <= 1.1780972f + (current == 0 ? h : 0.0f)) return 0;
  // Approach 1's sector is centred 22.5 degrees past its facing and is 90 wide, at first base
  // 202.5 to 292.5.
  const f32 r1 = Angle_WrapPi(a - (t.approach[1].facing + 22.5f * DEG));
  if (std::fabs(r1) <= 45.0f * DEG + (current == 1 ? h : 0.0f)) return 1;
  const f32 r3 = Angle_WrapPi(a - (t.approach[3].facing - 22.5f * DEG));
  const f32 l3 = 45.0f * DEG + (current == 3 ? h : 0.0f);
  // Approach 3 covers 90 degrees, at first base -22.5 to 67.5. Approach 2 gets what is left, 292.5
  // to 337.5, which is why both sides of this test lead to 2.
  if (r3 < -l3) return 2;
  return r3 <= l3 ? 3 : 2;
}

i32 Cover_ChooseFacing(const Player* player, f32 h) {
  const PlayerFielder* f = player->fielder;
  Vec3 s, w;
  Cover_GetSpot(player, &s);
  Cover_GetWatchPoint(&w, BaseOf(f));
  f32 a = std::atan2(w.y - s.y, w.x - s.x);
  // Pulls the angle toward the current facing before rounding. With octant 1 current and a margin
  // of 5 degrees, a point at 70 counts as 65 and stays in octant 1; without the margin it would
  // pass 67.5 and become octant 2.
  if (h != 0.0f) {
    const f32 d = Angle_WrapPi(a - FacingAngle(f->coverFacing));
    if (d > 0.0f && d < OCTANT) a -= h;
    else if (d < 0.0f && d > -OCTANT) a += h;
  }
  return Cover_AngleToOctant(a);
}

void Cover_TurnToFacing(Player* player, f32 maxAngle) {
  CharBody* b = player->character;
  const f32 d = Angle_WrapPi(FacingAngle(player->fielder->coverFacing) - b->facing);
  // Limits the turn in both directions: 30 degrees off with a limit of 5 turns 5 this call.
  const f32 step = d > maxAngle ? maxAngle : d < -maxAngle ? -maxAngle : d;
  Char_SetFacing(b, Angle_WrapPi(b->facing + step));
}

void Cover_GetPivotSpot(const Player* player, Vec3* out) {
  // Mirrors the spot across the bag: (94.265, 85.735) for the second baseman and (85.735, 94.265)
  // for the shortstop.
  const f32 s = player && player->fieldSlot == FIELDSLOT_SHORTSTOP ? -1.0f : 1.0f;
  *out = Vec3{kCoverBasePoints[2].x + s * PIVOT_OFFSET, kCoverBasePoints[2].y - s * PIVOT_OFFSET, 0.0f};
}

void Cover_SetPivotRunSpeed(Player* player, int continuing, f32 distance) {
  CharBody* b = player->character;
  f32 t = 0.0f;
  if (gGame.playState == PLAYSTATE_THROW) {
    // With the ball within 5 ft of second the present speed is kept, since the time left would be
    // too short to divide by sensibly.
    if (Ground(gBall.position, kCoverBasePoints[2]) <= 5.0f) return;
    t = BallTimeTo(kCoverBasePoints[2]) - 0.18f;
  } else {
    // Before the throw the runner from first sets the clock, with 0.18 s to spare if the holder is
    // already throwing and 0.5 s if not.
    t = static_cast<f32>(PivotRunnerFrames()) / 60.0f - (HolderThrowing() ? 0.18f : 0.5f);
  }
  if (!(t > 0.01f)) return;
  // The speed that covers the distance in the time left. For 10 ft in 0.5 s it is 20 ft/s, which
  // picks the jog at 20 / 17.9, about 1.12 times its normal rate. The rate is held between 0.5 and
  // 1.25.
  const f32 v = distance / t;
  const i32 kind = v < 13.0f ? 0 : v < 21.0f ? 1 : 2;
  static constexpr i32 kRuns[3] = {MOTION_PIVOT_WALK, MOTION_PIVOT_JOG, MOTION_PIVOT_RUN};
  f32 rate = v / PIVOT_BASE_SPEED[kind];
  rate = rate < 0.5f ? 0.5f : rate > 1.25f ? 1.25f : rate;
  if (b->motionId != kRuns[kind]) {
    // Read before the new motion starts and put back afterwards, so a change between runs carries
    // on from the same point of the stride.
    const f32 time = AnimFraction(b);
    PlayMotionAt(player, kRuns[kind], rate);
    if (continuing) Char_SetAnimTime(b, time);
  }
  Fielder_SetAnimRate(b, rate);
}

void Cover_TurnForPivot(Player* player, const Vec3& spot) {
  CharBody* b = player->character;
  const Vec3& second = kCoverBasePoints[2];
  const f32 d = Ground(At(b), spot);
  f32 dx = spot.x - second.x, dy = spot.y - second.y;
  const f32 n = std::sqrt(dx * dx + dy * dy);
  // The length cannot be zero, as the pivot spot lies about 6 ft from second base.
  dx /= n;
  dy /= n;
  // Aims past the spot, away from the bag, by half the distance left: from 4 ft away the aim is 2
  // ft beyond. The aim closes in on the spot as he does.
  const f32 beyond[3] = {spot.x + dx * 0.5f * d, spot.y + dy * 0.5f * d, 0.0f};
  Player_TurnToward(player, beyond, d >= 0.5f && d <= 5.0f ? PI : 5.0f * DEG);
}

int Cover_IsPivotOff() {
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  // With the batter already out there is no second out to turn at first, so the pivot is off.
  if (batter && batter->runner && batter->runner->out) return 1;
  const u8 ps = gGame.playState;
  // Before the throw, the pivot is dropped once 3.5 s have passed since the launch or the ball is
  // 150 ft or more from home.
  if (ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_LANDED_FAIR || ps == PLAYSTATE_BALL_HELD)
    return gGame.clock - gBall.launchTime > 3.5f || FromHome(gBall.position) >= 150.0f ? 1 : 0;
  if (ps == PLAYSTATE_THROW) return gPlayState.throwTargetBase != 2 ? 1 : 0;
  return 0;
}

int Cover_IsThrowArriving(const Player* player) {
  if (gGame.playState != PLAYSTATE_THROW || !player || !player->fielder) return 0;
  return BallTimeTo(BasePoint(BaseOf(player->fielder))) <= 0.2f ? 1 : 0;
}

// ---- Questions ----

Player* Cover_FindCoverer(i32 base) {
  if (base < 1 || base > 4) return nullptr;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    // Modes 5 to 8 mean covering bases 1 to 4, so second base is mode 6. If two fielders had the
    // same mode, the lower slot would be returned.
    if (p && p->fielder && p->fielder->mode == 4 + base) return p;
  }
  return nullptr;
}

f32 Cover_GetReadyTime(i32 base) {
  Player* p = Cover_FindCoverer(base);
  // A negative time means nobody can be counted on at the base; callers must test for it before
  // comparing times.
  if (!p || !p->character || p->character->actionState == STATE_CAUGHT) return -1.0f;
  const PlayerFielder* f = p->fielder;
  switch (f->coverSituation) {
    case COVER_START:
    case COVER_APPROACH:
    case COVER_SIDE_STEP: {
      const CoverApproach& ap = kCoverTables[base - 1].approach[f->coverApproach & 3];
      const Vec3& b = BasePoint(base);
      const Vec3 to{b.x + ap.dx, b.y + ap.dy, 0.0f};
      // Half a second is added to the run, so 60 frames give 1.5 s.
      const i32 frames = AI_EstimateFramesToReach(p, AI_MOVE_RUN, At(p->character), to, 0, 0, 1.0f, 1.0f, 0.0f);
      return 0.3f + 0.2f + static_cast<f32>(frames) / 60.0f;
    }
    case COVER_TURNING:
    case COVER_TURN_IN_PLACE:
    case COVER_READY:
      return 0.2f;
    case COVER_RECEIVING:
    case COVER_AT_PIVOT:
      return 0.0f;
    case COVER_PIVOT_APPROACH: {
      Vec3 spot;
      Cover_GetPivotSpot(p, &spot);
      // Assumes a run at 22 ft/s: 11 ft from the pivot spot gives 0.5 s.
      return Ground(At(p->character), spot) / 22.0f;
    }
    default:
      return -1.0f;
  }
}

int Cover_IsRunnerHeading(i32 base) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* p = Runner(slot);
    if (p && (p->runner->targetBase == base || p->runner->forcedBase == base)) return 1;
  }
  return 0;
}

int Cover_IsRunnerComing(i32 base) {
  const u8 ps = gGame.playState;
  // From the pitcher's set to the pitch result no runner is reported as coming, even if one
  // already has this base as his target.
  if (ps >= PLAYSTATE_PITCHER_SET && ps <= PLAYSTATE_PITCH_RESULT) return 0;
  return Cover_IsRunnerHeading(base);
}

i32 Cover_GetApproachSide(i32 base, int flag) {
  const Player* p = Cover_FindCoverer(base);
  // The 0 returned without a coverer is also a normal answer, so the caller cannot tell the two
  // apart from the result.
  if (!p) return 0;
  const u8 a = p->fielder->coverApproach;
  if (flag) return a == 2 || a == 3 ? 0 : a == 1 ? 2 : 1;
  return a == 3 ? 1 : a == 1 || a == 2 ? 0 : 2;
}

f32 Cover_GetOffTargetChance(i32 base) {
  const i32 b = base >= 1 && base <= 4 ? base : 1;
  const Vec3& bp = BasePoint(b);
  const Player* coverer = Cover_FindCoverer(b);
  const f32 d = Ground(bp, gBall.position);
  const f32 c = coverer && coverer->character ? Ground(At(coverer->character), bp) : 99.9f;
  // Throws under 100 ft are never off target, nor are those to a coverer more than 10 ft from the
  // bag. A missing coverer counts as 99.9 ft away and gives 0 as well.
  if (d < 100.0f || c > 10.0f) return 0.0f;
  const Player* thrower = gBall.holder;
  const f32 q = thrower && thrower->fielder ? thrower->fielder->accuracy : 0.0f;
  // The chance grows with distance and shrinks with accuracy. At 200 ft with accuracy 0.5 it is
  // 0.24 - 0.08 = 0.16, and error level 3 doubles it to 0.32.
  f32 e = d < 150.0f ? 0.12f - 0.08f * q : d < 225.0f ? 0.24f - 0.16f * q : 0.48f - 0.32f * q;
  static constexpr f32 kErrorSetting[4] = {0.0f, 0.5f, 1.0f, 2.0f};
  const TeamControl* tc = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  const u32 level = tc ? tc->bytes[TEAMCONTROL_ERROR_LEVEL] : 2u;
  // A missing team control or a level above 3 uses level 2, whose factor of 1 leaves the chance as
  // it is.
  e *= kErrorSetting[level < 4 ? level : 2];
  if (FieldingTeam && FieldingTeam->speedBoost > 0.0f) e *= 1.0f + FieldingTeam->speedBoost;
  return e < 0.0f ? 0.0f : e > 1.0f ? 1.0f : e;
}

i32 Cover_PlanReceive(i32 base, Vec3* point, i32* offTarget) {
  const i32 b = base >= 1 && base <= 4 ? base : 1;
  const Vec3& bp = BasePoint(b);
  Player* coverer = Cover_FindCoverer(b);
  const f32 d = Ground(bp, gBall.position);
  const f32 e = Cover_GetOffTargetChance(b);
  const bool coming = Cover_IsRunnerComing(b) != 0;
  // k is the kind of throw and v, chosen from it below, is the receive variant handed to the
  // glove-point lookup and returned. The double-play test comes first, so a throw to the pivot is
  // never drawn as off target.
  i32 k = 0;
  if (b == 2 && PlayBase_IsDoublePlayOn()) {
    k = 5;
  } else if (d < 50.0f) {
    k = 0;
  } else if (Game_RandomFloat("Cover", 1) < e) {
    // Three in four off-target throws are kind 3, the rest kind 4.
    k = Game_RandomFloat("Cover", 2) < 0.75f ? 3 : 4;
  } else if (coming) {
    k = Game_RandomFloat("Cover", 3) < 0.5f ? 0 : 2;
  } else {
    k = 1;
  }
  // From 80 ft or more, one in ten throws of kind 1 or 2 becomes kind 6, whose aim point is
  // lowered at the end.
  if ((k == 1 || k == 2) && d >= 80.0f && Game_RandomFloat("Cover", 4) < 0.1f) k = 6;
  i32 v = 0;
  i32 off = 0;
  switch (k) {
    case 1: {
      // Out of ten draws, two give bucket 0, seven give bucket 1 and one gives bucket 2. With a
      // runner coming these become variants 1, 4 and 7.
      const i32 n = Game_RandomInt("Cover", 5) % 10;
      const i32 bucket = n <= 1 ? 0 : n <= 8 ? 1 : 2;
      static constexpr i32 kRunner[3] = {1, 4, 7};
      v = coming ? kRunner[bucket] : bucket;
      break;
    }
    case 2:
      if (d >= 80.0f && Game_RandomFloat("Cover", 6) < 0.15f) {
        k = 6;
        v = coming ? 7 : 2;
      } else if (b == 1 && gBall.position.x + gBall.position.y < 50.0f) {
        v = 1 + (Game_RandomInt("Cover", 7) & 1);
        v += 3 * (Game_RandomInt("Cover", 8) % 3);
      } else {
        v = Game_RandomInt("Cover", 9) % 3;
        v += 3 * (Game_RandomInt("Cover", 10) % 3);
      }
      break;
    case 3:
      v = Game_RandomInt("Cover", 11) & 1;
      // Gives variants 9 to 14 with a runner coming and 3 to 8 without, so kind 4 can take the
      // next number after each range, 15 and 9.
      v += 2 * (Game_RandomInt("Cover", 12) % 3) + (coming ? 9 : 3);
      off = 1;
      break;
    case 4:
      v = coming ? 15 : 9;
      off = 1;
      break;
    case 6:
      v = coming ? 7 : 2;
      break;
    default:
      v = coming ? 4 : 1;
      break;
  }
  // With nobody to ask for a glove point, or on the double play where the pivot man arrives with
  // the ball, the aim is 3 ft above the bag.
  if (!coverer || k == 5) {
    *point = Vec3{bp.x, bp.y, 3.0f};
  } else {
    Fielder_GetReceiverGlovePoint(coverer, coming ? 1 : 0, v, point);
    if (k == 6) point->z -= 3.0f * Game_RandomFloat("Cover", 13);
  }
  // Written on every plan, so a good throw clears the mark of a bad one. The catcher's tag, the
  // stretch choice and the runner timer all read it.
  gPlayState.throwOffTarget = static_cast<u8>(off);
  if (offTarget) *offTarget = off;
  return v;
}

int Cover_IsCatcherSetToTag() {
  if (gPlayState.throwOffTarget) return 0;
  const Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
  if (!catcher || !catcher->fielder || !catcher->character || catcher->fielder->throwsLeft) return 0;
  const PlayerFielder* f = catcher->fielder;
  // Once he is tagging the answer is yes, whatever the throw is doing.
  if (f->coverSituation == COVER_TAGGING) return 1;
  if (gGame.playState != PLAYSTATE_THROW || gPlayState.ballFielder == FIELDSLOT_CATCHER) return 0;
  // Otherwise he must cover home on approach 0, face octant 1 or 2, and be receiving or just past
  // the catch, with the ball less than 0.5 s from home.
  return f->mode == 8 && f->coverApproach == 0 && (f->coverFacing == 1 || f->coverFacing == 2) &&
                 (f->coverSituation == COVER_RECEIVING || f->coverSituation == COVER_AFTER_CATCH) &&
                 BallTimeTo(kCoverBasePoints[4]) < 0.5f
             ? 1
             : 0;
}

void Cover_AfterHomeTag(Player* player) {
  CharBody* b = player ? player->character : nullptr;
  PlayerFielder* f = player ? player->fielder : nullptr;
  if (!b || !f) return;
  // Acts in the last 30 percent of motion 204, so the tag is shown before he is released.
  if (b->motionId != MOTION_HOME_TAG || AnimFraction(b) < 0.7f) return;
  Char_SetState(b, STATE_ACTIVE);
  if (HoldsBall(player)) {
    Cover_End(player);
    f->committed = 0;
  }
  // Cleared whether or not he holds the ball; StateTagging waits for this before it can end.
  f->taggedRunner = nullptr;
}

i32 Cover_GetPivotFollowUp(Player* player, const Vec3& throwPoint) {
  const CharBody* b = player ? player->character : nullptr;
  if (!b) return 0;
  const i32 m = b->motionId;
  if (!((m >= 454 && m <= 468) || (m >= 890 && m <= 904))) return 0;
  // Each pivot motion has its follow-up 15 numbers higher, so 458 leads to 473. It is used when
  // the throw point is within 20 ft of first base.
  return Ground(throwPoint, kCoverBasePoints[1]) <= 20.0f ? m + 15 : 0;
}

// ---- The per-step behaviour ----

void Cover_End(Player* player) {
  // Ends cover by handing him the ball-fielder role. The committed flag is not touched, so callers
  // that set it during a catch or pivot clear it themselves.
  PlayerFielder* f = player->fielder;
  f->coverSituation = COVER_START;
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
  Fielder_SetBallFielder(player->fieldSlot);
}

void Cover_UpdateRunnerTimer(Player* player) {
  PlayerFielder* f = player ? player->fielder : nullptr;
  if (!f) return;
  // No runner is timed before cover begins or on an off-target throw.
  if (f->coverSituation == COVER_START || gPlayState.throwOffTarget) {
    f->coverRunnerTimer = 0.0f;
    return;
  }
  const i32 base = BaseOf(f);
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* p = Runner(slot);
    if (!p || !p->character) continue;
    const PlayerBaserunner* r = p->runner;
    // Skips runners standing on a base, bound elsewhere, at progress 4 or more, under an order or
    // past the plate.
    if (r->baseOn != 0 || r->targetBase != base || r->progress >= 4.0f || r->orderedBase != 0 ||
        r->runningState == BASERUNNER_MODE_PAST_PLATE)
      continue;
    if (Ground(At(p->character), BasePoint(base)) > 40.0f) continue;
    // The first matching runner within 40 ft decides. He counts as returning if this base was his
    // last one, and the timer is refilled to 0.75 s on each such step.
    f->returningRunner = base == r->lastBase ? 1 : 0;
    f->coverRunnerTimer = RUNNER_NEAR_TIME;
    return;
  }
  // With no runner near, the timer runs down, which keeps a stretch going briefly after he has
  // passed. A go command ends it at once.
  f->coverRunnerTimer = f->coverRunnerTimer > STEP ? f->coverRunnerTimer - STEP : 0.0f;
  if (ControlSaysGo()) f->coverRunnerTimer = 0.0f;
}

void Cover_Update(Player* player) {
  if (!player || !player->fielder || !player->character) return;
  const u8 s = player->fielder->coverSituation;
  // Runs one state per call; a situation changed inside it takes effect on the next call, apart
  // from the start state, which runs the approach itself. A number out of range is treated as the
  // start state.
  kStates[s < COVER_STATES ? s : 0](player);
}
