// The fielder part: ratings, the per-step update and its dispatch on the
// character's action state, tasks, and the movement layer every fielder
// behaviour is built on (gaits, first steps, running cycles, turning in
// place, the idle schedule between plays).
#include "play/fielder.h"

#include <cmath>

#include "anim/motion.h"
#include "base/math.h"
#include "game/ball.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/fielder_local.h"
#include "play/fielder_neighbours.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/tuning.h"
#include "roster/lineup.h"

using namespace fielder_detail;

namespace {

// Fielding rating kinds.
constexpr i32 RATING_GLOVE = 0;
constexpr i32 RATING_RANGE = 1;
constexpr i32 RATING_ARM = 2;
constexpr i32 RATING_ACCURACY = 3;
// Tuning rows of the fielder speed of a human side.
constexpr i32 TUNING_SPEED_CATCHER = 6;
constexpr i32 TUNING_SPEED_INFIELD = 7;
constexpr i32 TUNING_SPEED_OUTFIELD = 8;

// Actions.
constexpr i32 ACTION_SPRINT = 200;
// A shuffle step plays out undisturbed: while this action runs, Fielder_MoveTo turns the request
// down and Fielder_SwitchRunMotion leaves the motion as it is.
constexpr i32 ACTION_SHUFFLE = 236;
constexpr i32 ACTION_DRIFT = 145;
constexpr i32 ACTION_DRIFT_START = 146;
constexpr i32 ACTION_STAND_BALL = 227;
constexpr i32 ACTION_STAND = 235;
constexpr i32 ACTION_REST = 239;
constexpr i32 ACTION_IDLE = 168;
// Gets the fixed rate 1.4 in UpdateSpeedFactor, whatever the fielder's speed factor is.
constexpr i32 ACTION_FAST_SPEED = 159;
// Holds back the walk off the field after the third out: the fielder is sent to the leaving state
// only once this action has ended.
constexpr i32 ACTION_NO_LEAVE = 128;
// Running actions play at the speed factor.
constexpr i32 kRunningActions[] = {148, 174, 175, 200, 240, 242, 246};

// Running cycles by gait 1-4.
constexpr i32 kRunCycles[5] = {839, 1170, 748, 749, 839};
constexpr i32 DRIFT_CYCLE = 607;

// First-step rows by direction class 0-7.
constexpr i32 kFirstStepWalk[8] = {1162, 1168, 1169, 1167, 1164, 1163, 1166, 1165};
// Also serves the fast jog, except when that starts out of action 127, which has its own row.
constexpr i32 kFirstStepJog[8] = {1153, 1159, 1160, 1158, 1155, 1154, 1157, 1156};
constexpr i32 kFirstStepFastJogFrom127[8] = {750, 756, 757, 755, 752, 751, 754, 753};
constexpr i32 kFirstStepRun[8] = {638, 644, 645, 643, 640, 639, 642, 641};
constexpr i32 kFirstStepRunFromCrouch[8] = {630, 636, 637, 635, 632, 631, 634, 633};
constexpr i32 kShuffleStep[8] = {1140, 1146, 1147, 1145, 1142, 1141, 1144, 1143};
constexpr f32 FIRST_STEP_SPEED = 1.33f;

// Turn motions by class 1-7, then class 0 with a < 0 and a >= 0.
constexpr i32 kTurnSettled[9] = {1079, 1080, 1078, 1075, 1074, 1077, 1076, 1076, 1079};
constexpr i32 kTurnWithBall[9] = {688, 689, 687, 684, 683, 686, 685, 685, 688};
constexpr i32 kTurnWithoutBall[9] = {695, 696, 694, 691, 690, 693, 692, 692, 695};
constexpr i32 kTurnActions[] = {165, 166, 228};

// The idle fidgets, drawn with one game draw.
constexpr i32 kFidgets[31] = {699, 697, 700, 701, 702, 703, 704,  705,  706,  707,  708,  740,  741,  742,  743, 744,
                              745, 746, 747, 1215, 1193, 1194, 1195, 1196, 1197, 1198, 1212, 1213, 1214, 1216, 1217};
// The idle counter runs 0-13. The third out may set it to 30-59, and the modulo brings it back at
// the next advance: 45 becomes 46 % 14 = 4.
constexpr i32 IDLE_CYCLE_LENGTH = 14;

// The pitcher's rubber point.
constexpr f32 kRubber[3] = {42.78f, 42.78f, 1.33f};
constexpr f32 kHome[3] = {0.0f, 0.0f, 0.0f};

bool IsRunningAction(i32 action) {
  for (i32 a : kRunningActions)
    if (a == action) return true;
  return false;
}
bool IsTurnAction(i32 action) {
  for (i32 a : kTurnActions)
    if (a == action) return true;
  return false;
}

f32 RatingOf(const Player* p, i32 kind) {
  // A player without a record rates 0, so the formulas built on this give their lowest result, not
  // an error.
  if (!p->record) return 0.0f;
  return static_cast<f32>(StatsDB_GetFieldingRating(p->record, kind, p->lineupPosition, 1, 0));
}

// Speed factor for the step: the fielding side's boost or fatigue applies
// to the ball fielder and the holder.
void UpdateSpeedFactor(Player* p) {
  // Works from baseSpeedFactor, not from the current factor, so a boost or fatigue applied step
  // after step does not compound.
  PlayerFielder* f = p->fielder;
  CharBody* b = p->character;
  if (f->mode == FIELDER_MODE_BALL || HoldsBall(p)) {
    const GameTeam* team = FieldingTeam;
    const f32 boost = team ? team->speedBoost : 0.0f;
    const f32 fatigue = team ? team->fatigue : 0.0f;
    if (boost > 0.0f) {
      // A boost takes precedence over fatigue. A boost of 2 gives 1 + 0.05 * 2 = 1.1 times the
      // base factor; a fatigue of 0.5 gives 1 - 0.2 * 0.5 = 0.9 times.
      f->speedFactor = f->baseSpeedFactor * (1.0f + 0.05f * boost);
    } else if (fatigue > 0.0f) {
      f->speedFactor = f->baseSpeedFactor * (1.0f - 0.2f * fatigue);
    }
    if (b->actionId == ACTION_FAST_SPEED) {
      Fielder_SetAnimRate(b, 1.4f);
    } else if (IsRunningAction(b->actionId)) {
      Fielder_SetAnimRate(b, f->speedFactor);
    }
  } else if (f->speedFactor != f->baseSpeedFactor) {
    // He has neither the ball nor the job of fielding it any more, so he drops back to his own
    // speed. The rate of a running motion is rewritten just once, in the step where the factor
    // changes.
    f->speedFactor = f->baseSpeedFactor;
    if (IsRunningAction(b->actionId)) Fielder_SetAnimRate(b, f->speedFactor);
  }
}

}  // namespace

// ---- Record and ratings ----

void Fielder_Init(Player* player) {
  PlayerFielder* f = Part(player);
  if (!f) return;
  f->mode = 0;
  // Without a record he counts as right-handed, and without a team the lineup is asked for side 0.
  f->throwsLeft = player->record ? static_cast<u32>(Lineup_IsLeftHanded(player->team ? Team_GetSide(player->team) : 0,
                                                                         0, player->record))
                                 : 0u;
  f->framesToRelease = -1;
  f->frameLimit = FIELDER_NO_HURRY;
  f->readyToCatch = 1;
  // Comes after the hand and the counters but does not depend on them; it can be called again
  // alone when the ratings or the tuning change.
  Fielder_LoadRatings(player);
}

void Fielder_LoadRatings(Player* player) {
  PlayerFielder* f = Part(player);
  if (!f) return;
  const f32 glove = RatingOf(player, RATING_GLOVE);
  const f32 range = RatingOf(player, RATING_RANGE);
  // Ratings of 0-100 map to 0.94-0.99 here and to 0.97-0.997 for the second factor. A glove of 60
  // gives 0.94 + 60 * 0.05 / 100 = 0.97.
  f->catchFactorA = 0.94f + glove * 0.05f / 100.0f;
  f->catchFactorB = 0.97f + glove * 0.027f / 100.0f;
  const i32 position = player->lineupPosition;
  // Lineup positions 7-9 are the outfield; other values, those outside 1-9 included, take the
  // slower infield range of 0.8-1.0.
  const bool outfield = position >= 7 && position <= 9;
  f32 speed = 0.0f;
  if (outfield) {
    Player_LerpInt(&speed, static_cast<i32>(range), 0, 100, 0.85f, 1.05f);
  } else {
    Player_LerpInt(&speed, static_cast<i32>(range), 0, 100, 0.8f, 1.0f);
  }
  // Only a human side's speed is scaled by the tuning rows. The computer's fielders keep the plain
  // value from their range rating.
  if (!IsComputer(player)) {
    const i32 row = position == 2 ? TUNING_SPEED_CATCHER : position < 7 ? TUNING_SPEED_INFIELD : TUNING_SPEED_OUTFIELD;
    speed *= Tuning_GetValue(row);
  }
  f->baseSpeedFactor = speed;
  f->arm = RatingOf(player, RATING_ARM) / 100.0f;
  f->accuracy = RatingOf(player, RATING_ACCURACY) / 100.0f;
  // The current factor starts out equal to the base; UpdateSpeedFactor moves it away from there
  // and back.
  f->speedFactor = speed;
}

// ---- Tasks ----

void Fielder_SetTask(Player* player, u8 task) {
  PlayerFielder* f = Part(player);
  // Setting the task he already has changes nothing, so callers may repeat it in each step without
  // restarting the task's clock or losing the previous task.
  if (!f || f->task == task) return;
  f->previousTask = f->task;
  f->task = task;
  f->timeInTask = 0.0f;
  f->framesInTask = 0;
}
i32 Fielder_GetTask(const Player* player) {
  const PlayerFielder* f = Part(player);
  return f ? f->task : 0;
}
// All nine fielders: a catch task left over from an earlier play would
// keep its fielder (the right fielder too) from ever moving again.
void Fielder_ClearAllTasks() {
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
    if (Player* p = FieldSlot_GetPlayer(slot)) Fielder_SetTask(p, FIELDER_TASK_NONE);
}
// Every fielder starts a pitch able to catch. An error's no-catch timer
// runs down only while he recovers in the ball-got-away state, and a fumble
// also takes his readiness to catch; when the play ended before he had
// recovered (the third out made by a teammate, say) both stayed as they
// were, and the collision pass never let him take a ball again.
void Fielder_RecoverAll() {
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
    if (PlayerFielder* f = Part(FieldSlot_GetPlayer(slot))) {
      f->noCatchTimer = 0.0f;
      f->readyToCatch = 1;
    }
}

void Fielder_SetAlignment(Player* player, i32 mode) {
  PlayerFielder* f = Part(player);
  if (!f) return;
  // Repeating the current mode leaves a running cover alone; only a real change of mode goes
  // further.
  if (f->mode != mode) {
    // Mode 0 is not remembered, so passing through it keeps the last real mode in previousMode.
    if (f->mode != 0) f->previousMode = f->mode;
    // Any new mode other than 0 puts the cover back to its start state. Otherwise a fielder sent
    // to another base would go on from the middle of his last cover.
    if (mode != 0) f->coverSituation = 0;
  }
  f->mode = static_cast<u8>(mode);
}
i32 Fielder_GetPositioningMode(const Player* player) {
  const PlayerFielder* f = Part(player);
  return f ? f->mode : 0;
}

void Fielder_SetBallFielder(i32 slot) {
  const i32 old = gPlayState.ballFielder;
  const bool oldIsFielder = old >= FIELDSLOT_PITCHER && old <= FIELDSLOT_RIGHT_FIELD;
  const bool newIsFielder = slot >= FIELDSLOT_PITCHER && slot <= FIELDSLOT_RIGHT_FIELD;
  // Must run before ballFielder is overwritten, while the old slot is still known. With the ball
  // in flight or just landed fair, the man relieved goes on chasing it.
  if (oldIsFielder && newIsFielder &&
      (PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT) || PlayStateIs(PLAYSTATE_LANDED_FAIR)))
    if (Player* previous = FieldSlot_GetPlayer(old)) Fielder_SetAlignment(previous, FIELDER_MODE_CHASE);
  // A slot outside the nine fielders is stored as -1, meaning nobody.
  gPlayState.ballFielder = static_cast<i8>(newIsFielder ? slot : -1);
  gPlayState.chaseCounter = 0;
  // Only a new man starts with cleared throw, dive and jump requests; naming the same fielder
  // again must not wipe out what he has already queued.
  if (newIsFielder && slot != old) {
    if (PlayerFielder* f = Part(FieldSlot_GetPlayer(slot))) {
      f->throwQueued = 0;
      f->divePending = 0;
      f->jumpPending = 0;
      f->catchKind = FIELDER_CATCH_NORMAL;
      // Fielder_TurnToFace turns a human side's fielder only while this timer is above zero, so
      // the new man gets a short spell of automatic turning toward the ball.
      f->assistTimer = 0.1f;
    }
  }
  gPlayState.throwWord = 0;
}

void Fielder_ClearAssignments() {
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
    if (PlayerFielder* f = Part(FieldSlot_GetPlayer(slot)))
      for (u32& w : f->coverAssignments) w = 0;
}

void Fielder_SavePositions() {
  // Starts at first base, so slots before it, the pitcher's among them, are neither saved here nor
  // moved by Fielder_RestorePositions.
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (const CharBody* b = Body(p))
      for (int i = 0; i < 3; ++i) p->savedPosition[i] = b->position[i];
  }
}
void Fielder_RestorePositions() {
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    // Puts him at the place last stored by Fielder_SavePositions, so that has to have run first.
    if (CharBody* b = Body(p)) Char_Teleport(b, p->savedPosition);
  }
}

void Fielder_OnPlayState(i32 state) {
  if (state != PLAYSTATE_BALL_HELD) return;
  // Tested before the increment below, so modes 16-19 are turned into covering the nearest base at
  // the first hold only. Later holds just raise the count.
  if (gPlayState.holdCount == 0) {
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
      Player* p = FieldSlot_GetPlayer(slot);
      PlayerFielder* f = Part(p);
      if (f && f->mode >= 16 && f->mode <= 19) Fielder_SetAlignment(p, FIELDER_MODE_COVER_NEAREST);
    }
  }
  gPlayState.holdCount += 1;
}

i32 Fielder_GetDistanceToBase(const Player* player, i32 base) {
  if (!player) return 0;
  // A base outside 1-4 is answered as first base, which also keeps the index inside the array. The
  // result is a number of frames, not feet.
  if (base < 1 || base > 4) base = 1;
  return player->framesToBase[base - 1];
}

i32 Fielder_DrawReactionDelay(Player* player) {
  PlayerFielder* f = Part(player);
  if (!f) return 0;
  // The pitcher has no delay, and no number is drawn for him.
  if (player->fieldSlot == FIELDSLOT_PITCHER) {
    f->reactionDelay = 0;
    return 0;
  }
  const i32 r = Draw(9376) % 45;
  const f32 range = RatingOf(player, RATING_RANGE);
  // The draw of 0-44 is scaled by 1.5 for a range of 0 and by 0.5 for a range of 100. A draw of 30
  // with range 50 gives 30 * 100 / 100 = 30 steps, with range 100 only 15. Fielder_RunTask
  // compares it with the step count of the play.
  f->reactionDelay = static_cast<i32>(static_cast<f32>(r) * (150.0f - range) / 100.0f);
  return f->reactionDelay;
}

// ---- Playing motions ----

i32 Fielder_PlayAction(Player* player, i32 action) {
  CharBody* b = Body(player);
  if (!b) return 0;
  // The no-blend flag shares the word with the action number and has to be masked off for the
  // comparison; the call below still gets it.
  const f32 speed = IsRunningAction(action & ~static_cast<i32>(ANIM_MOTION_NO_BLEND)) ? player->fielder->speedFactor : 1.0f;
  return Char_PlayAction(b, action, Mirror(player), speed);
}
i32 Fielder_PlayMotion(Player* player, i32 motion) {
  CharBody* b = Body(player);
  if (!b) return 0;
  // Running is decided by the action group the motion belongs to, since the list of running
  // actions holds actions, not motions.
  const i32 group = Motion_GetActionGroup(motion & ~static_cast<i32>(ANIM_MOTION_NO_BLEND));
  const f32 speed = IsRunningAction(group) ? player->fielder->speedFactor : 1.0f;
  return Char_PlayMotion(b, motion, Mirror(player), speed);
}

// ---- The per-step update ----

void Fielder_Update(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // In the actor state speed, task clock and the third-out check stand still; the resets and the
  // dispatch below still run.
  if (b->actionState != FIELDER_STATE_ACTOR) {
    UpdateSpeedFactor(player);
    f->timeInTask += STEP;
    f->framesInTask += 1;
    // The leaving state is entered once. A fielder in the has-ball state is left there, so the
    // third out does not pull him out of it.
    if (gGame.outs >= 3 && b->actionState != FIELDER_STATE_LEAVING && b->actionState != FIELDER_STATE_HAS_BALL &&
        b->actionId != ACTION_NO_LEAVE) {
      Char_SetState(b, FIELDER_STATE_LEAVING);
      f->idleCycle = Draw(1370) % 30 + 30;
    }
  }
  if (PlayStateIs(PLAYSTATE_PITCH_SETUP)) {
    f->throwQueued = 0;
    f->committed = 0;
    // A tag the play's end cut short is over as well: left set, the runner
    // to tag (who may have left the field) kept a later cover man tagging
    // for ever.
    if (f->catchKind == FIELDER_CATCH_TAG) f->catchKind = FIELDER_CATCH_NONE;
    f->taggedRunner = nullptr;
  }
  // The miss flag of a dive holds only for that dive; it is dropped in the first step spent in
  // another state.
  if (b->actionState != FIELDER_STATE_DIVE) f->missFlags[FIELDER_MISS_DIVE] = 0;
  // The leap at the wall without a catch lasts while he climbs.
  if (b->actionState != FIELDER_STATE_WALL_CLIMB)
    if (PlayBaseIntercept* r = PlayBase_GetIntercept(player->fieldSlot)) r->leapNoCatch = 0;
  // In the same way the missed-catch flag lasts only as long as he is committed, and Fielder_Stand
  // and Fielder_StartMove both end the commitment.
  if (!f->committed) f->missFlags[FIELDER_MISS_CATCH] = 0;
  // Stops at exactly 0; a remainder smaller than one step is not carried below zero.
  f->countdown = f->countdown > STEP ? f->countdown - STEP : 0.0f;
  // The collision pass's cool-down after a carom off him runs out here.
  f->deflectCooldown = f->deflectCooldown > STEP ? f->deflectCooldown - STEP : 0.0f;
  const u8 s = gGame.playState;
  switch (b->actionState) {
    case FIELDER_STATE_LEAVING:
      Player_LeaveField(player);
      break;
    case FIELDER_STATE_BALL_AWAY:
      Fielder_UpdateAfterCatch(player);
      break;
    case FIELDER_STATE_IDLE:
      break;
    case FIELDER_STATE_WALL_CLIMB:
      Fielder_UpdateWallClimb(player);
      break;
    case FIELDER_STATE_DIVE:
      Fielder_UpdateDive(player);
      break;
    case FIELDER_STATE_JUMP:
      Fielder_UpdateJump(player);
      break;
    case FIELDER_STATE_THROWING:
      Fielder_UpdateThrowing(player);
      break;
    case FIELDER_STATE_AT_WALL:
      Fielder_UpdateAtWall(player);
      break;
    case FIELDER_STATE_ACTIVE:
      // The wall comes first: when the check reports that it has dealt with him, his normal
      // behaviour is skipped for this step, so the two do not steer him at once.
      if (!Fielder_CheckWall(player)) {
        if (f->mode == FIELDER_MODE_BALL) {
          Fielder_UpdateBallFielder(player);
        } else {
          Fielder_UpdateByMode(player);
        }
      }
      break;
    case FIELDER_STATE_READY:
      // Drawn once on entering the ready state, before the ball is put in play, so the delay is
      // settled when Fielder_RunTask needs it.
      if (FirstFrameOfState(b)) Fielder_DrawReactionDelay(player);
      Fielder_UpdateByMode(player);
      // The mode's behaviour has already run for this step. The active state takes effect at the
      // next dispatch, and only there is the wall check made.
      if (s == PLAYSTATE_BALL_IN_FLIGHT || s == PLAYSTATE_LANDED_FAIR || s == PLAYSTATE_BALL_LOOSE)
        Char_SetState(b, FIELDER_STATE_ACTIVE);
      break;
    case FIELDER_STATE_AT_REST:
      // Counted on entry to the state only, so the idle counter moves by one for a rest, not by
      // one per step.
      if (FirstFrameOfState(b)) f->idleCycle = (f->idleCycle + 1) % IDLE_CYCLE_LENGTH;
      Fielder_UpdateAtRest(player);
      if (s == PLAYSTATE_PITCH_SETUP) Char_SetState(b, FIELDER_STATE_READY);
      break;
    case FIELDER_STATE_SET_UP:
      if (FirstFrameOfState(b)) {
        Fielder_PlayAction(player, ACTION_IDLE | static_cast<i32>(ANIM_MOTION_NO_BLEND));
        f->idleCycle = (f->idleCycle + 1) % IDLE_CYCLE_LENGTH;
        f->moveStarted = 0;
      }
      if (s == PLAYSTATE_PITCH_SETUP) Char_SetState(b, FIELDER_STATE_READY);
      break;
    case FIELDER_STATE_REST_B:
      Fielder_UpdateAtRest(player);
      break;
    default:
      break;
  }
  // Time spent sprinting without a break: any step in another action sets it back to 0.
  f->sprintTime = b->actionId == ACTION_SPRINT ? f->sprintTime + STEP : 0.0f;
  if (HoldsBall(player) && b->hand == 0 && EventWithinStep(b, 34)) b->hand = 1;
}

// ---- Tasks and the movement layer ----

void Fielder_RunTask(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  switch (f->task) {
    case FIELDER_TASK_NONE:
    case FIELDER_TASK_THROWING:
    case FIELDER_TASK_DIVING:
    case FIELDER_TASK_JUMPING:
      // Until his reaction delay has passed he does nothing in a fresh play.
      if (f->task == FIELDER_TASK_NONE &&
          (PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT) || PlayStateIs(PLAYSTATE_LANDED_FAIR)) &&
          gAIState.playStepCount < f->reactionDelay)
        break;
      // Moving and standing are started only in the active state. In other states these tasks
      // leave the motion to the code that runs the state.
      if (b->actionState == FIELDER_STATE_ACTIVE) {
        if (f->moveFlag) {
          Fielder_StartMove(player);
        } else {
          Fielder_Stand(player);
        }
      }
      break;
    case FIELDER_TASK_MOVING:
      Fielder_TaskMove(player);
      break;
    case FIELDER_TASK_FIRST_STEP:
      Fielder_TaskFirstStep(player);
      break;
    case FIELDER_TASK_RECOVERING:
      // A wish to move cuts the recovery short at once; without one the motion plays to its end
      // before he turns or stands.
      if (f->moveFlag) {
        Fielder_StartMove(player);
      } else if (AnimEnded(b)) {
        if (!Fielder_TurnToFace(player)) Fielder_Stand(player);
      }
      break;
    case FIELDER_TASK_TURNING:
      if (f->moveFlag) {
        Fielder_StartMove(player);
      } else if (AnimEnded(b)) {
        Fielder_Stand(player);
      }
      break;
    case FIELDER_TASK_STANDING:
      // A motion that does not loop has to finish before anything else starts, while a looping
      // stance can be left in any step.
      if (!Fielder_MotionLoops(b)) {
        if (AnimEnded(b)) {
          if (f->moveFlag) {
            Fielder_StartMove(player);
          } else if (!Fielder_TurnToFace(player)) {
            Fielder_Stand(player);
          }
        }
      } else if (f->moveFlag) {
        Fielder_StartMove(player);
      } else {
        // Checked in each step of the loop, so a standing fielder keeps following the ball as it
        // passes around him.
        Fielder_TurnToFace(player);
      }
      break;
    case FIELDER_TASK_CATCHING:
      Fielder_UpdateCatchMotion(player);
      break;
    default:
      break;
  }
}

void Fielder_Stand(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // After the play a fielder without the ball goes to rest with no task, and leaves the active
  // state. The holder goes on to the normal stance, so he stays able to act.
  if (!HoldsBall(player) && PlayStateIs(PLAYSTATE_PLAY_OVER)) {
    Fielder_PlayAction(player, ACTION_REST);
    Char_SetState(b, FIELDER_STATE_AT_REST);
    Fielder_SetTask(player, FIELDER_TASK_NONE);
    return;
  }
  const i32 action = HoldsBall(player) ? ACTION_STAND_BALL : ACTION_STAND;
  // Fielder_Stand may be called repeatedly, so the stance is started only when it is not already
  // playing; restarting it would hold it on its first frame.
  if (b->actionId != action) Fielder_PlayAction(player, action);
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
  // Standing cancels the wish to move. If it stayed set, Fielder_RunTask would start him again in
  // the next step.
  f->moveFlag = 0;
  f->committed = 0;
  f->throwReady = 0;
}

void Fielder_UpdateGait(Player* player) {
  PlayerFielder* f = Part(player);
  // The ball fielder's gait is not chosen here; he keeps the one set elsewhere, for instance by
  // Fielder_MoveTo.
  if (!f || IsBallFielder(player)) return;
  const Vec3 target{f->target[0], f->target[1], f->target[2]};
  const u8 gait = AI_PickGait(player, target, f->frameLimit);
  // Gait 0 is no gait and would make the first-step and cycle choices fall back, so it is stored
  // as a run.
  f->gait = gait == 0 ? static_cast<u8>(FIELDER_GAIT_RUN) : gait;
}

i32 Fielder_GetRunCycle(u8 gait) { return gait >= 1 && gait <= 4 ? kRunCycles[gait] : kRunCycles[0]; }
u8 Fielder_GetCycleGait(i32 motion) {
  // Starts at 1 because motion 839 stands at both 0 and 4 and has to be read as gait 4. A motion
  // that is no running cycle gives 0.
  for (u8 g = 1; g <= 4; ++g)
    if (kRunCycles[g] == motion) return g;
  return 0;
}

i32 Fielder_PlayRunCycle(Player* player, u8 gait) {
  const i32 cycle = Fielder_GetRunCycle(gait);
  Fielder_SwitchRunMotion(player, cycle);
  return cycle;
}

bool Fielder_ShouldChangeGait(Player* player, u8 wanted) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return false;
  const u8 current = Fielder_GetCycleGait(b->motionId);
  // Staying in the wanted gait refills the half second, so only an unbroken wish for a slower gait
  // uses it up.
  if (current == wanted) {
    f->gaitTimer = 0.5f;
    return false;
  }
  // Speeding up is immediate. A motion outside the running cycles counts as gait 0, so any gait of
  // 1-4 replaces it at once.
  if (wanted > current) return true;
  // Slowing down waits for half a second, about 30 steps, so a gait choice that flickers at a
  // limit does not make the motion flicker too.
  f->gaitTimer -= STEP;
  if (f->gaitTimer < 1e-4f) return true;  // 0.5 s counted in steps of 1/60 s
  return false;
}

void Fielder_SwitchRunMotion(Player* player, i32 motion) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (b->motionId != motion) {
    if (b->actionId != ACTION_SHUFFLE) {
      // Read before the new motion starts, since afterwards the time would be that of the new
      // motion.
      const f32 phase = Char_GetAnimTime(b);
      Fielder_PlayMotion(player, motion);
      // Between two cycles the stride goes on from the same phase, so the feet do not jump. A
      // finished phase of 1 wraps to 0, and a fielder not yet in the moving task starts from 0.
      const f32 start = f->task == FIELDER_TASK_MOVING ? (phase == 1.0f ? 0.0f : phase) : 0.0f;
      Char_SetAnimTime(b, start);
      Char_AdvanceAnimation(b, 0, 0.0f);
    }
  }
  f->gaitTimer = 0.5f;
}

i32 Fielder_GetAngleClass(f32 angle) {
  // Classes are 45 degrees wide and centred on multiples of 45: 100 degrees lies in 67.5-112.5 and
  // gives 2, -100 gives 6. A limit belongs to the class further from straight ahead, so 22.5 gives
  // 1 and -22.5 gives 7.
  const f32 a = Angle_WrapPi(angle) / DEG;
  if (std::fabs(a) < 22.5f) return 0;
  if (a >= 157.5f || a <= -157.5f) return 4;
  if (a > 0.0f) return a < 67.5f ? 1 : a < 112.5f ? 2 : 3;
  return a > -67.5f ? 7 : a > -112.5f ? 6 : 5;
}

i32 Fielder_GetDirectionClass(const Player* player, const f32 point[3]) {
  const CharBody* b = Body(player);
  if (!b) return 0;
  const i32 c = Fielder_GetAngleClass(Heading(b->position, point) - b->facing);
  // Mirrored motions swap the sides, so class 2 becomes 6 and 1 becomes 7. Straight ahead and
  // straight back are their own mirror images; 8 - 0 would also run past the rows.
  return Mirror(player) && c != 0 && c != 4 ? 8 - c : c;
}

i32 Fielder_PlayFirstStepMotion(Player* player, i32 cls) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return 0;
  // Keeps the index inside the eight entries of a row.
  cls &= 7;
  const i32 from = b->actionId;
  const i32* row;
  switch (f->gait) {
    case FIELDER_GAIT_WALK:
      row = kFirstStepWalk;
      break;
    case FIELDER_GAIT_JOG:
      row = kFirstStepJog;
      break;
    case FIELDER_GAIT_FAST_JOG:
      row = from == 127 ? kFirstStepFastJogFrom127 : kFirstStepJog;
      break;
    default:
      // Actions 193 and 171 start from a crouch and need the steps that rise out of it. Any gait
      // not named above lands here as a run.
      row = from == 193 || from == 171 ? kFirstStepRunFromCrouch : kFirstStepRun;
      break;
  }
  return Char_PlayMotion(b, row[cls], Mirror(player), FIRST_STEP_SPEED * f->speedFactor);
}

namespace {

f32 TurnLimit(u8 gait, f32 distance, f32 fast, f32 slow) {
  // Within 5 feet the turn is free, since a fielder with a limited turn could circle a target that
  // close without reaching it.
  if (distance < 5.0f) return PI;
  if (gait == FIELDER_GAIT_FAST_JOG) return fast * DEG;
  if (gait == FIELDER_GAIT_WALK || gait == FIELDER_GAIT_JOG) return slow * DEG;
  // The remaining gaits turn without a limit as well; only the fast jog, the jog and the walk bend
  // their path gradually.
  return PI;
}

}  // namespace

// The drift cycle that follows a drift start (616-622 -> 608-614 in the
// same order; 607 after 615).
i32 Fielder_DriftCycleAfter(i32 driftStart) {
  // Keeps the direction of the start: 618 continues as 608 + 2 = 610.
  if (driftStart >= 616 && driftStart <= 622) return 608 + (driftStart - 616);
  return DRIFT_CYCLE;
}

void Fielder_StartMove(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // Makes repeated calls harmless while he is on his way; otherwise his first step would begin
  // anew in each step.
  if (f->task == FIELDER_TASK_MOVING || f->task == FIELDER_TASK_FIRST_STEP) return;
  Fielder_UpdateGait(player);
  const bool ballFielder = IsBallFielder(player);
  const f32 angle = Angle_WrapPi(Heading(b->position, f->target) - b->facing);
  // A human's ball fielder goes straight into the running cycle, so he answers the stick without a
  // first step. With the ball held, any ball fielder does so when the target is within 100 degrees
  // of his facing.
  if ((ballFielder && !IsComputer(player)) ||
      (PlayStateIs(PLAYSTATE_BALL_HELD) && ballFielder && std::fabs(angle) <= 100.0f * DEG)) {
    Player_TurnToward(player, f->target, PI);
    Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
  } else if (PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT) && Distance2D(b->position, f->target) < 5.0f && ballFielder &&
             !f->moveStarted) {
    // Only a computer's ball fielder gets here, as the human's was taken above. Near the target he
    // shuffles instead of turning, and only for his first move, as moveStarted is set below.
    Char_PlayMotion(b, kShuffleStep[Fielder_GetDirectionClass(player, f->target)], Mirror(player), 1.0f);
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
  } else {
    Fielder_PlayFirstStepMotion(player, Fielder_GetDirectionClass(player, f->target));
    Fielder_SetTask(player, FIELDER_TASK_FIRST_STEP);
  }
  f->moveFlag = 1;
  f->committed = 0;
  f->throwReady = 0;
  f->moveStarted = 1;
}

void Fielder_TaskMove(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  const f32 d = Distance2D(b->position, f->target);
  // Half a foot counts as arrived; aiming for the exact point would make him step over it and turn
  // back.
  if (d < 0.5f) {
    Fielder_Stand(player);
    return;
  }
  if (b->actionId == ACTION_SHUFFLE) {
    // Shuffles follow one another, the direction chosen anew at the end of each, and he keeps his
    // facing, since the turn below is not reached.
    if (AnimEnded(b))
      Char_PlayMotion(b, kShuffleStep[Fielder_GetDirectionClass(player, f->target)], Mirror(player), 1.0f);
    return;
  }
  Fielder_UpdateGait(player);
  const bool drifting = b->actionId == ACTION_DRIFT;
  // A drift has its own cycles, which Fielder_GetCycleGait reads as 0, so any gait would replace
  // it at once. Only a run is allowed to break it.
  if ((!drifting || f->gait == FIELDER_GAIT_RUN) && Fielder_ShouldChangeGait(player, f->gait))
    Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
  // The turn per step is limited to 15 degrees in a fast jog and 5 in a jog or walk, beyond 5 feet
  // from the target.
  Player_TurnToward(player, f->target, TurnLimit(f->gait, d, 15.0f, 5.0f));
}

void Fielder_TaskFirstStep(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  Fielder_UpdateGait(player);
  // Goes over to the cycle about seven steps before the end (0.1167 s at 60 steps a second), so he
  // does not stop on the last frame.
  if (Char_IsAnimDoneWithin(b, 0.1167f)) {
    if (!f->moveFlag) {
      // While the move command is held for the ball fielder he is not made to stand, although the
      // move flag is clear for the moment.
      if (!(FieldingCommand() == FIELDER_COMMAND_MOVE && IsBallFielder(player))) Fielder_Stand(player);
    } else if (!PlayStateIs(PLAYSTATE_PLAY_OVER)) {
      // The first step has carried him round toward the target; the free turn brings his facing
      // exactly in line before the cycle starts.
      Player_TurnToward(player, f->target, PI);
      const i32 cycle = b->actionId == ACTION_DRIFT_START ? Fielder_DriftCycleAfter(b->motionId)
                                                          : Fielder_GetRunCycle(f->gait);
      Fielder_SwitchRunMotion(player, cycle);
      Fielder_SetTask(player, FIELDER_TASK_MOVING);
    }
  } else if (b->actionId == ACTION_DRIFT_START && !IsComputer(player) && f->gait == FIELDER_GAIT_RUN) {
    // A human's fielder who has to run does not wait for the drift start to finish.
    Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
  }
}

bool Fielder_MoveTo(Player* player, const f32 point[3], i32 frameLimit, f32 stopRadius, f32 startRadius) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return false;
  const f32 d = Distance2D(b->position, point);
  // False means that he is not under way to the point: he is close enough or busy with a shuffle.
  // The target is then left as it was, and stopping him is up to the caller.
  if (b->actionId == ACTION_SHUFFLE || d < stopRadius) return false;
  for (int i = 0; i < 3; ++i) f->target[i] = point[i];
  // Stored because Fielder_UpdateGait uses it in later steps when the moving task runs without
  // this call.
  f->frameLimit = frameLimit;
  const u8 gait = AI_PickGait(player, Vec3{point[0], point[1], point[2]}, frameLimit);
  f->gait = gait == 0 ? static_cast<u8>(FIELDER_GAIT_RUN) : gait;
  switch (f->task) {
    case FIELDER_TASK_NONE:
    case FIELDER_TASK_TURNING:
    case FIELDER_TASK_STANDING:
      // A standing fielder sets off only from startRadius outward, while a moving one goes on
      // until stopRadius. With 1 and 3 feet, a man 2 feet away stays if he stands but continues if
      // he runs, so he does not keep starting and stopping.
      if (d < startRadius) return false;
      // A first step would use up much of so short a way, so under 10 feet he turns and goes
      // directly into the cycle.
      if (d < 10.0f) {
        Player_TurnToward(player, point, PI);
        Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
        Fielder_SetTask(player, FIELDER_TASK_MOVING);
      } else {
        Fielder_PlayFirstStepMotion(player, Fielder_GetDirectionClass(player, point));
        Fielder_SetTask(player, FIELDER_TASK_FIRST_STEP);
      }
      return true;
    case FIELDER_TASK_MOVING: {
      const bool drifting = b->actionId == ACTION_DRIFT;
      if ((!drifting || f->gait == FIELDER_GAIT_RUN) && Fielder_ShouldChangeGait(player, f->gait))
        Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
      // Turns more sharply than Fielder_TaskMove: 20 degrees a step in a fast jog, 10 in a jog or
      // walk.
      Player_TurnToward(player, point, TurnLimit(f->gait, d, 20.0f, 10.0f));
      return true;
    }
    case FIELDER_TASK_FIRST_STEP:
      // Waits for the real end of the motion, unlike Fielder_TaskFirstStep, which changes over
      // slightly before it.
      if (AnimEnded(b)) {
        const i32 cycle = b->actionId == ACTION_DRIFT_START ? Fielder_DriftCycleAfter(b->motionId)
                                                            : Fielder_GetRunCycle(f->gait);
        Fielder_SwitchRunMotion(player, cycle);
        Fielder_SetTask(player, FIELDER_TASK_MOVING);
      } else if (b->actionId == ACTION_DRIFT_START && !IsComputer(player) && f->gait == FIELDER_GAIT_RUN) {
        Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
        Fielder_SetTask(player, FIELDER_TASK_MOVING);
      } else {
        // During the step itself he is corrected by one degree at most, enough to follow a moving
        // target without visibly sliding round.
        Player_TurnToward(player, point, 1.0f * DEG);
      }
      return true;
    default:
      if (d < startRadius) return false;
      // Other tasks, such as a catch or a recovery, play out first. He then stands, and the next
      // call can set him off from the standing task; true keeps the caller waiting meanwhile.
      if (!AnimEnded(b)) return true;
      Fielder_PlayAction(player, ACTION_STAND);
      Fielder_SetTask(player, FIELDER_TASK_STANDING);
      return true;
  }
}

void Fielder_TurnToward(Player* player, const f32 point[3], f32 maxStep) { Player_TurnToward(player, point, maxStep); }

namespace {

// The turn motion toward a point from a row; false when within 22.5
// degrees.
bool ChooseTurn(Player* player, const f32 point[3], const i32* row, f32 speed) {
  CharBody* b = player->character;
  const f32 a = Angle_WrapPi(Heading(b->position, point) - b->facing);
  if (std::fabs(a) < 22.5f * DEG) return false;
  const i32 cls = Fielder_GetAngleClass(a);
  // A row holds classes 1-7 at 0-6, so 100 degrees, class 2, takes entry 1. Class 0 can come up
  // only when rounding at 22.5 degrees makes the two tests differ; the sign then picks entry 7 or
  // 8.
  const i32 motion = cls == 0 ? (a < 0.0f ? row[7] : row[8]) : row[cls - 1];
  // Turns are not mirrored: the row already has separate motions for both sides, so left-handers
  // use the same ones.
  Char_PlayMotion(b, motion, 0, speed);
  // Clears the wish to move, since Fielder_RunTask would otherwise break off the turn in the next
  // step.
  player->fielder->moveFlag = 0;
  Fielder_SetTask(player, FIELDER_TASK_TURNING);
  return true;
}

}  // namespace

bool Fielder_TurnToFace(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return false;
  // A human's fielder is turned only while the assist timer runs; after that his facing is left to
  // the player.
  if (!IsComputer(player) && f->assistTimer <= 0.0f) return false;
  f32 point[3];
  if (HoldsBall(player)) {
    const Player* lead = BaseRunner_FindLeadRunnerBefore(0);
    const CharBody* lb = Body(lead);
    // The holder watches the lead runner if he is more than 30 feet off. With a nearer runner or
    // none he faces the rubber, or home when he is himself within 30 feet of the rubber, where the
    // direction to it would swing with small movements.
    if (lb && Distance2D(lb->position, b->position) > 30.0f) {
      for (int i = 0; i < 3; ++i) point[i] = lb->position[i];
    } else if (Distance2D(b->position, kRubber) < 30.0f) {
      for (int i = 0; i < 3; ++i) point[i] = kHome[i];
    } else {
      for (int i = 0; i < 3; ++i) point[i] = kRubber[i];
    }
  } else {
    point[0] = gBall.position.x;
    point[1] = gBall.position.y;
    point[2] = gBall.position.z;
  }
  // An unfinished turn is reported as a turn, so callers do not put the standing motion over it.
  if (IsTurnAction(b->actionId) && !AnimEnded(b)) return true;
  const i32* row = !HoldsBall(player)                                                    ? kTurnWithoutBall
                   : IsComputer(player) && BaseRunner_IsPlaySettled() ? kTurnSettled
                                                                                          : kTurnWithBall;
  const u8 s = gGame.playState;
  f32 speed = 1.0f;
  // The ball fielder turns at double speed when he is due to meet a live ball in under 240 frames,
  // four seconds, and his fourth cover assignment is empty.
  if (IsBallFielder(player) && (s == PLAYSTATE_BALL_IN_FLIGHT || s == PLAYSTATE_LANDED_FAIR || s == PLAYSTATE_BALL_LOOSE) &&
      gAIState.ballFielderInterceptFrames < 240 && f->coverAssignments[3] == 0)
    speed = 2.0f;
  return ChooseTurn(player, point, row, speed);
}

bool Fielder_TurnInPlace(Player* player, const f32 point[3]) {
  if (!Body(player) || !Part(player)) return false;
  // Lets a turn under way finish even if the point has changed since; a new one is chosen only
  // afterwards.
  if (IsTurnAction(player->character->actionId) && !AnimEnded(player->character)) return true;
  return ChooseTurn(player, point, HoldsBall(player) ? kTurnWithBall : kTurnWithoutBall, 1.0f);
}

bool Fielder_MotionLoops(const CharBody* b) {
  const AnimSeq* seq = b->modelData.drawSkin.sequencer;
  // Without a running motion the answer is no, which sends the standing task to its test for the
  // motion's end.
  if (!seq || !seq->current) return false;
  return (seq->current->playFlags & ANIM_PLAY_LOOP) != 0;
}

void Fielder_SetAnimRate(CharBody* b, f32 rate) {
  AnimSeq* seq = b ? b->modelData.drawSkin.sequencer : nullptr;
  // With no body or no current motion there is nothing to set, and the call does nothing.
  if (seq && seq->current) AnimCtrl_SetSpeed(seq->current, rate);
}

void Fielder_UpdateAtRest(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  switch (b->actionId) {
    case 253:
    case 167:
      if (AnimEnded(b)) Fielder_PlayAction(player, ACTION_IDLE);
      break;
    case ACTION_IDLE: {
      const i32 r = Draw(1992);
      // The limit is drawn afresh in each step as 10, 20, up to 60: a draw of 8 gives (2 + 1) * 10
      // = 30 and passes from frame 30 of the second on. In the first ten frames no draw passes,
      // and 60 is out of reach. The second draw is made only when a fidget starts.
      if (gGame.framesInState % 60 >= (r % 6 + 1) * 10) Fielder_PlayMotion(player, kFidgets[Draw(1998) % 31]);
      break;
    }
    case 194:
    case ACTION_REST:
      if (AnimEnded(b)) Fielder_PlayAction(player, ACTION_IDLE);
      break;
    case 208:
      if (AnimEnded(b)) Fielder_PlayAction(player, ACTION_REST);
      break;
    case ACTION_STAND:
      // Goes from the stance through the rest action, whose end leads to the idle loop above,
      // rather than jumping straight into it.
      Fielder_PlayAction(player, ACTION_REST);
      f->idleCycle = (f->idleCycle + 1) % IDLE_CYCLE_LENGTH;
      break;
    case 193:
    case 171:
    case 163:
      // The crouches rise through action 194, which passes into the idle loop when it ends; action
      // 163 has a single motion of its own for this.
      if (b->actionId == 163) {
        Fielder_PlayMotion(player, 871);
      } else {
        Fielder_PlayAction(player, 194);
      }
      f->idleCycle = (f->idleCycle + 1) % IDLE_CYCLE_LENGTH;
      break;
    default:
      break;
  }
  // Applies to callers in other states, such as the second rest state. Once at rest,
  // Fielder_Update takes him on to ready if the pitch is still being set up.
  if (PlayStateIs(PLAYSTATE_PITCH_SETUP) && b->actionState != FIELDER_STATE_AT_REST) {
    Char_SetState(b, FIELDER_STATE_AT_REST);
    Fielder_SetTask(player, FIELDER_TASK_NONE);
  }
}
