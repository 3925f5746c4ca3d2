// The special catch choices: wall jump, wall leap, forward dive and dive.
// The leap tables are the fielder's dive tables, the forward dive his jump
// table, the dive his lunge table and the wall jump his wall-jump table
// (play/fielder.h): a leap or a dive is started as a pending dive, a
// forward dive as a pending jump and a wall jump as the wall catch mode,
// each with the chosen motion and the solver's glove miss as the catch
// distance.
#include "play/catch_choice.h"

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/catch_cover_neighbours.h"
#include "play/fielder.h"
#include "play/fielder_local.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "render/render.h"
#include "render/stadium.h"

using namespace fielder_detail;

namespace {

// Stands for no wall ahead. It is large enough that the wall jump's test for less than 9 ft fails
// and the wall leap's test for 10 ft or more passes, so neither needs a separate flag.
constexpr f32 NO_WALL = 1.0e9f;
constexpr i32 TUNING_REACH = 37;
constexpr f32 FACING_HOME_LIMIT = 1.0471976f;  // 60 degrees
constexpr f32 PURSUIT_TURN = 0.2617994f;       // 15 degrees a step
constexpr f32 BALL_LOWER_THAN_WALL_TURN = 7.5f;

// Actions of a running or turning fielder who faces the ball at once when
// he commits to a leap.
constexpr i32 ACTION_RUN_TURN_A = 175;
constexpr i32 ACTION_RUN_TURN_B = 148;

// Drops the height, so a ball high overhead counts as near. The wall leap sets this against
// Straight, which includes height, to compare the run to the ball with the stretch to the glove.
f32 Ground(const f32 a[3], const Vec3& b) {
  const f32 dx = b.x - a[0], dy = b.y - a[1];
  return std::sqrt(dx * dx + dy * dy);
}
f32 Straight(const f32 a[3], const Vec3& b) {
  const f32 dx = b.x - a[0], dy = b.y - a[1], dz = b.z - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
f32 FromHome(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
// Frames to a ball event, -1 when it is not ahead.
i32 Ahead(i32 slot) {
  // An empty slot and an event already past both give -1. Test the result for >= 0 before
  // comparing it with other frame counts, because -1 would pass as the earliest event.
  if (gBallEvents[slot].state == BALL_EVENT_EMPTY) return -1;
  const i32 f = Ball_GetFramesToEvent(slot);
  return f >= 0 ? f : -1;
}
bool IsMotion(i32 m, i32 a, i32 b) { return m == a || m == b; }
bool InAction(const Player* p, i32 a, i32 b, i32 c) {
  const CharBody* body = Body(p);
  return body && (body->actionId == a || body->actionId == b || body->actionId == c);
}

// Runs the solver on a catch table with the tries' options.
void Solve(Player* player, i32 table, CatchMatch* r, int sideCheck, f32 reach, int storeOffset, int groundOnly) {
  // The table getter fills count, so it has to run before the solver is given both.
  i32 count = 0;
  const CatchMotionEntry* t = Fielder_GetCatchTable(table, &count);
  Fielder_ComputeIntercept(player, t, r, count, 0, sideCheck, 0, 0, reach, storeOffset, groundOnly);
}

void TurnToward(Player* player, const Vec3& p, f32 maxStep) {
  const f32 at[3] = {p.x, p.y, p.z};
  Player_TurnToward(player, at, maxStep);
}

// Commits the record to a leap or dive (dive pending) or a forward dive
// (jump pending).
void SetPending(Player* player, const CatchMatch& r, bool jump) {
  // Writes both flags on each call, so a dive chosen after a jump cannot leave the two pending
  // together. The player must have a fielder record.
  PlayerFielder* f = player->fielder;
  f->divePending = jump ? 0 : 1;
  f->jumpPending = jump ? 1 : 0;
  f->pendingMotion = static_cast<u16>(r.motion);
  f->catchMissDistance = r.missDistance;
}
void ClearPending(PlayerFielder* f) {
  f->divePending = 0;
  f->jumpPending = 0;
  f->pendingMotion = 0;
}
// A leap by a running fielder in action 175 or 148 faces the ball at once.
void FaceLeap(Player* player, const CatchMatch& r) {
  CharBody* b = Body(player);
  if (b && (b->actionId == ACTION_RUN_TURN_A || b->actionId == ACTION_RUN_TURN_B))
    Char_SetFacing(b, std::atan2(r.ballPoint.y - b->position[1], r.ballPoint.x - b->position[0]));
}

// The intercept record of a fielder (an empty one without).
PlayBaseIntercept InterceptOf(const Player* player) {
  // Hands back a copy, so callers need no null test and keep the same record through one choice.
  const PlayBaseIntercept* ic = player ? PlayBase_GetIntercept(player->fieldSlot) : nullptr;
  return ic ? *ic : PlayBaseIntercept{};
}

// The ball fielder's pursuit of the computer side.
void Pursue(Player* player, const PlayBaseIntercept& ic) {
  // The cases run from most to least specific: a ball off or at the wall, a wait at the first
  // point, a ball dropping low, then the run to the second point. An early return keeps a later
  // move order from pulling him off the spot he has taken.
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  const u8 ps = gGame.playState;
  const Vec3 ball = gBall.position;
  if ((ic.carom || ic.wallCatch) && (ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_HOME_RUN)) {
    // Until he is at the target he runs to the second intercept point. Once there he gets no move
    // order and just turns toward the spot where the path meets the event.
    if (!ic.atTarget) {
      AI_OrderMoveTo(ic.second.point, AI_MOVE_RUN);
      return;
    }
    // The wall event is preferred over the home run event. With neither ahead he keeps his facing.
    const i32 event = Ahead(BALL_EVENT_WALL) >= 0 ? BALL_EVENT_WALL : Ahead(BALL_EVENT_HOME_RUN) >= 0 ? BALL_EVENT_HOME_RUN : -1;
    if (event >= 0) {
      Vec3 at{};
      Ball_GetPathSample(&at, gBallEvents[event].sample);
      TurnToward(player, at, PURSUIT_TURN);
    }
    return;
  }
  if (ps == PLAYSTATE_BALL_IN_FLIGHT && !f->committed && Ahead(BALL_EVENT_WALL) >= 0) {
    Vec3 wall{};
    Ball_GetPathSample(&wall, gBallEvents[BALL_EVENT_WALL].sample);
    // The turn applies when the path meets the wall below 7.5 ft and within 1 ft of him over the
    // ground. There is no return here, so a move order further down can still follow in the same
    // step.
    if (wall.z < BALL_LOWER_THAN_WALL_TURN && Ground(b->position, wall) <= 1.0f) TurnToward(player, ball, PURSUIT_TURN);
  }
  const bool outfielder = player->fieldSlot >= FIELDSLOT_LEFT_FIELD && player->fieldSlot <= FIELDSLOT_RIGHT_FIELD;
  // A waiting outfielder within 1 ft of the first point just turns with the ball. Returning here
  // stops the low-ball and second-point orders from moving him.
  if (outfielder && ic.waiting && !f->committed &&
      (ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_LANDED_FAIR) && Ground(b->position, ic.first.point) <= 1.0f) {
    TurnToward(player, ball, PURSUIT_TURN);
    return;
  }
  const i32 low = Ahead(BALL_EVENT_BELOW_4FT);
  if (low >= 0) {
    Vec3 at{};
    Ball_GetPathSample(&at, gBallEvents[BALL_EVENT_BELOW_4FT].sample);
    // The gait is picked for 20 frames less than the ball needs: with 90 frames left he is planned
    // to arrive in 70. A gait of 0 gives no order here and falls through to the tests below.
    const u8 kind = AI_PickGait(player, at, low - 20);
    if (kind != 0) {
      AI_OrderMoveTo(at, kind);
      return;
    }
  }
  // Tested after the low-ball order, so a committed fielder can still be sent to that point but is
  // never sent on to the second intercept.
  if (f->committed) return;  // waits for the ball
  AI_OrderMoveTo(ic.second.point, AI_MOVE_RUN);
}

}  // namespace

f32 PlayBase_GetWallDistance(const Player* player) {
  const CharBody* b = Body(player);
  if (!b) return NO_WALL;
  const f32 from[3] = {b->position[0], b->position[1], b->position[2] + 3.0f};
  StadiumWallHit hit{};
  Stadium_CastWallRay(from, &hit, b->facing);
  // A hit distance of zero or less counts as no wall, the same answer as for a player without a
  // character.
  return hit.distance > 0.0f ? hit.distance : NO_WALL;
}

void PlayBase_GetReachMargins(const Player* player, f32* leap, f32* dive) {
  // Both margins scale with the tuning value. At 1.1 a usable second intercept gives 8.8 ft for
  // the leap and 13.2 ft for the dive; otherwise both are 5.5 ft.
  const PlayBaseIntercept ic = InterceptOf(player);
  const f32 t = Tuning_GetValue(TUNING_REACH);
  *leap = (ic.secondUsable ? 8.0f : 5.0f) * t;
  *dive = (ic.secondUsable ? 12.0f : 5.0f) * t;
}

int PlayBase_TryWallLeap(Player* player, CatchMatch* r, f32 reach, f32 wallDistance) {
  *r = CatchMatch{};
  // The result is cleared on entry, but a refusal after the solver has run can leave it filled.
  // Callers must go by the return value, not by r->found. The leap needs 10 ft or more to the wall
  // and is closed to the pitcher.
  const CharBody* b = Body(player);
  if (!b || !Part(player) || player->fieldSlot == FIELDSLOT_PITCHER || wallDistance < 10.0f) return 0;
  const PlayBaseIntercept ic = InterceptOf(player);
  if (ic.carom) return 0;
  const i32 primary = PlayBase_GetPrimaryFielder();
  // Leaves the ball to another primary fielder who is in action 141, 209 or 211 with a miss of 2.5
  // ft or less.
  if (primary >= 0 && primary != player->fieldSlot) {
    const Player* p = FieldSlot_GetPlayer(primary);
    if (p && p->fielder && InAction(p, 141, 209, 211) && p->fielder->catchMissDistance <= 2.5f) return 0;
  }
  Solve(player, CATCH_TABLE_DIVES_ALL, r, 1, reach, 0, 0);
  if (!r->found || r->heightMiss > 4.0f) return 0;
  bool shortTable = false;
  // For motions 872 and 881, a ball more than 2 ft farther over the ground than the glove reaches
  // is solved again on the long table. With the ball at 12 ft and the glove at 9 ft, 12 - 2 is
  // more than 9, so it retries.
  if (IsMotion(r->motion, 872, 881) && Ground(b->position, r->ballPoint) - 2.0f > Straight(b->position, r->glovePoint)) {
    shortTable = true;
    Solve(player, CATCH_TABLE_DIVES_LONG, r, 1, reach, 0, 0);
    if (!r->found) return 0;
  }
  // Tests the result of the retry above too. When motion 586 or 587 puts the glove more than 2 ft
  // over the ball, it solves again, on the short table if the long one was used and on the medium
  // one otherwise.
  if (IsMotion(r->motion, 586, 587) && r->glovePoint.z > r->ballPoint.z + 2.0f) {
    Solve(player, shortTable ? CATCH_TABLE_DIVES_SHORT : CATCH_TABLE_DIVES_MEDIUM, r, 1, reach, 0, 0);
    if (!r->found) return 0;
  }
  // Worked out after the retries, since either may have changed the motion.
  const bool low = IsMotion(r->motion, 872, 881);
  if (!low && Ground(b->position, r->ballPoint) + 2.0f < Straight(b->position, r->glovePoint)) return 0;
  const f32 toBall = std::atan2(r->ballPoint.y - b->position[1], r->ballPoint.x - b->position[0]);
  const f32 toHome = std::atan2(-b->position[1], -b->position[0]);
  // Refuses a ball within 60 degrees of his direction to home. From (200, 200) home lies at -135
  // degrees and a ball at (150, 200) lies at 180; the raw difference of 315 wraps to -45, so the
  // leap is refused. Without the wrap it would pass.
  if (std::fabs(Angle_WrapPi(toBall - toHome)) < FACING_HOME_LIMIT) return 0;
  if (low) {
    Vec3 after{};
    // Turns the motion's length into frames, 0.8 s giving 48, and looks up the ball's path there.
    // The leap is refused if the glove point is more than 1 ft farther from home than that
    // position.
    Ball_GetPathPosition(&after, static_cast<i32>(DataBody_GetMotionDuration(r->motion) * 60.0f));
    if (FromHome(r->glovePoint) > FromHome(after) + 1.0f) return 0;
  }
  const i32 landing = Ahead(BALL_EVENT_LANDING);
  const i32 cf = r->frames;
  const PlayerFielder* f = Part(player);
  // Three separate grounds accept the leap. The first is a ball that lands before the second
  // intercept but is caught before it lands.
  if (landing >= 0 && landing < ic.second.playFrames && cf < landing) return 1;
  // The second ground is a catch at least 101 frames earlier than the first intercept.
  if (ic.first.playFrames - cf >= 101) return 1;
  // The third ground is a near tie at the first intercept, under 10 frames apart, for a fielder on
  // the move. With 95 run frames the catch may come at frame 100 at the latest, on a fast ball
  // close enough to home and with a small miss.
  if (std::abs(ic.first.playFrames - ic.first.runFrames) < 10 &&
      (f->task == FIELDER_TASK_MOVING || f->task == FIELDER_TASK_FIRST_STEP) && ic.first.runFrames + 5 >= cf &&
      gBall.horizontalSpeedMph > 40.0f && FromHome(gBall.position) < 140.0f && r->missDistance < 2.5f)
    return 1;
  return 0;
}

int PlayBase_TryForwardDive(Player* player, CatchMatch* r, f32 reach, f32 wallDistance) {
  *r = CatchMatch{};
  if (!Body(player) || !Part(player) || gGame.playState != PLAYSTATE_BALL_IN_FLIGHT) return 0;
  const PlayBaseIntercept ic = InterceptOf(player);
  const i32 landing = Ahead(BALL_EVENT_LANDING);
  const i32 homeRun = Ahead(BALL_EVENT_HOME_RUN);
  const i32 wall = Ahead(BALL_EVENT_WALL);
  Vec3 there{};
  Ball_GetPathPosition(&there, ic.first.playFrames);
  // A fielder who can run to a ball under 8 ft in time does not jump, unless the wall or home run
  // event comes no later than the landing. With no landing ahead its value is -1, both comparisons
  // fail and the jump is refused.
  if (ic.first.runFrames <= ic.first.playFrames && there.z < 8.0f && !ic.secondUsable) {
    const bool outOfReach = (homeRun >= 0 && homeRun <= landing) || (wall >= 0 && landing >= wall);
    if (!outOfReach) return 0;
  }
  f32 limit = reach, lowest = 8.0f, highest = 12.0f;
  if ((wall >= 0 || homeRun >= 0) && wallDistance < 9.0f &&
      ((homeRun >= 0 && homeRun < landing) || (wall >= 0 && landing > wall))) {
    limit = 5.0f;
    lowest = 7.0f;
    highest = 15.0f;
  }
  // Comes after the near-wall limits on purpose of precedence: when both apply, these values
  // replace the others.
  if (ic.secondUsable) {
    limit = 7.0f;
    lowest = 7.0f;
    highest = 14.0f;
  }
  Solve(player, CATCH_TABLE_JUMPS, r, 1, limit, 0, 1);
  if (landing >= 0 && r->frames > landing) return 0;
  // The found flag is not tested until the last line. That order is harmless because the tests
  // before it can only refuse.
  if (r->ballPoint.z < lowest) return 0;
  // From pitcher to shortstop the ball must pass within 3 ft of the glove on each ground axis; the
  // outfield slots skip this test.
  if (player->fieldSlot >= FIELDSLOT_PITCHER && player->fieldSlot <= FIELDSLOT_SHORTSTOP &&
      (std::fabs(r->ballPoint.x - r->glovePoint.x) > 3.0f || std::fabs(r->ballPoint.y - r->glovePoint.y) > 3.0f))
    return 0;
  // The tuning value scales the upper height but not the lower one: 12 ft at 1.1 becomes 13.2 ft.
  return r->found && r->ballPoint.z <= highest * Tuning_GetValue(TUNING_REACH) ? 1 : 0;
}

int PlayBase_TryDive(Player* player, CatchMatch* r, f32 reach) {
  *r = CatchMatch{};
  if (!Body(player) || !Part(player)) return 0;
  if (BallHorizontalSpeed() < 15.0f || gBall.position.z < 4.0f) return 0;
  const PlayBaseIntercept ic = InterceptOf(player);
  Solve(player, CATCH_TABLE_LUNGES, r, 0, reach, 1, 0);
  // The first solve runs without the side check to see whether there is a catch at all. A second
  // solve with the check replaces it if it succeeds; otherwise the first answer stands.
  if (r->found) {
    CatchMatch sided;
    Solve(player, CATCH_TABLE_LUNGES, &sided, 1, reach, 1, 0);
    if (sided.found) *r = sided;
  }
  if (!r->found || r->ballPoint.z < 4.0f || r->ballPoint.z > 12.0f * Tuning_GetValue(TUNING_REACH)) return 0;
  const i32 landing = Ahead(BALL_EVENT_LANDING);
  if (landing >= 0 && ic.second.playFrames < landing && !ic.secondUsable) return 0;
  // Without a landing ahead the dive is accepted. Otherwise the catch may come on the landing
  // frame but not after it: with landing at 50, frame 50 passes and 51 fails.
  return landing < 0 || landing >= r->frames ? 1 : 0;
}

int PlayBase_TryWallJump(Player* player, CatchMatch* r, f32 reach, f32 wallDistance) {
  *r = CatchMatch{};
  if (!Body(player) || !Part(player)) return 0;
  // Only a wall nearer than 9 ft: at 9 ft or more the table is never tried.
  if (!(wallDistance < 9.0f) || (Ahead(BALL_EVENT_WALL) < 0 && Ahead(BALL_EVENT_HOME_RUN) < 0)) return 0;
  Solve(player, CATCH_TABLE_WALL_JUMPS, r, 1, reach, 1, 0);
  // Motion 0 is refused because a pendingMotion of 0 is how the choosers below record that nothing
  // is chosen.
  return r->found && r->heightMiss <= 10.0f * Tuning_GetValue(TUNING_REACH) && r->ballPoint.z >= 7.5f &&
                 r->motion != 0
             ? 1
             : 0;
}

void PlayBase_ChooseComputerCatch() {
  // Tries run in a fixed order and the first success wins, each clearing r on entry. Wall jump and
  // wall leap cannot both apply, as one needs less than 9 ft to the wall and the other at least
  // 10.
  if (gPlayState.ballFielder < 0 || !IsComputerTeam(FieldingTeam)) return;
  Player* player = FieldSlot_GetPlayer(gPlayState.ballFielder);
  PlayerFielder* f = Part(player);
  if (!f || !Body(player)) return;
  const PlayBaseIntercept ic = InterceptOf(player);
  if (Fielder_IsBusy(player)) {
    f->pendingMotion = 0;
  } else {
    const f32 wall = PlayBase_GetWallDistance(player);
    f32 a = 0.0f, b = 0.0f;
    PlayBase_GetReachMargins(player, &a, &b);
    CatchMatch r;
    if (PlayBase_TryWallJump(player, &r, 10.0f, wall)) {
      // A wall jump is recorded through catchKind and leaves the dive and jump flags alone, unlike
      // the other three choices.
      f->catchKind = FIELDER_CATCH_WALL;
      f->pendingMotion = static_cast<u16>(r.motion);
      f->catchMissDistance = r.missDistance;
    } else if (PlayBase_TryWallLeap(player, &r, a, wall)) {
      FaceLeap(player, r);
      SetPending(player, r, false);
    } else if (PlayBase_TryForwardDive(player, &r, 3.0f, wall)) {
      SetPending(player, r, true);
    } else if (PlayBase_TryDive(player, &r, b)) {
      SetPending(player, r, false);
    } else {
      ClearPending(f);
    }
  }
  // Pursuit runs whatever was chosen, and for a busy fielder too, using the intercept read before
  // the tries.
  Pursue(player, ic);
}

void PlayBase_ChooseBackupCatch(Player* player) {
  PlayerFielder* f = Part(player);
  if (!f || !Body(player)) return;
  if (gPlayState.ballFielder >= 0) {
    const Player* bf = FieldSlot_GetPlayer(gPlayState.ballFielder);
    if (bf && bf != player) {
      // The ball fielder may be up to 30 frames later and still keep the ball: against 60 frames
      // for this player, 90 is left to him and 91 is not.
      const PlayBaseIntercept theirs = InterceptOf(bf), mine = InterceptOf(player);
      // He leaves the ball to a ball fielder who gets there comfortably,
      // unless that one is already diving or jumping for it.
      if (!theirs.secondUsable && theirs.first.playFrames <= mine.first.playFrames + 30 && !Fielder_IsDiving(bf)) return;
    }
  }
  if (Fielder_IsBusy(player)) {
    f->pendingMotion = 0;
    return;
  }
  // The backup gets no wall jump and no pursuit orders here, just the other three tries in the
  // same order as the computer's ball fielder.
  const f32 wall = PlayBase_GetWallDistance(player);
  f32 a = 0.0f, b = 0.0f;
  PlayBase_GetReachMargins(player, &a, &b);
  CatchMatch r;
  if (PlayBase_TryWallLeap(player, &r, a, wall)) {
    FaceLeap(player, r);
    SetPending(player, r, false);
  } else if (PlayBase_TryForwardDive(player, &r, 3.0f, wall)) {
    SetPending(player, r, true);
  } else if (PlayBase_TryDive(player, &r, b)) {
    SetPending(player, r, false);
  } else {
    f->pendingMotion = 0;
  }
}
