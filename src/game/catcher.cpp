// The catcher's step and the walk-off after the third out.
#include "game/catcher.h"

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/ball_hold.h"
#include "game/ball_launch.h"
#include "game/catcher_neighbours.h"
#include "game/game_local.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"
#include "league/gstats.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/playbase_neighbours.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

// Action states of the catcher's dispatch.
constexpr u8 STATE_CROUCHED = 2;
constexpr u8 STATE_THROWING = 5;
constexpr u8 STATE_ACTIVE = 12;
constexpr u8 STATE_AT_WALL = 13;
constexpr u8 STATE_PLATE_TAG = 14;
constexpr u8 STATE_HOLDING = 16;
constexpr u8 STATE_JUMP = 21;
constexpr u8 STATE_DIVE = 22;
constexpr u8 STATE_WALL_CLIMB = 23;
constexpr u8 STATE_BALL_AWAY = 24;
constexpr u8 STATE_LEAVING = 31;
constexpr u8 STATE_RESET = 34;

// Actions (the action tables' ids).
enum : i32 {
  ACTION_JOG = 12,
  ACTION_GET_UP_DIVE = 22,
  ACTION_REST = 25,
  ACTION_FIRST_BASE_TOSS = 112,
  ACTION_CROUCH_SET = 123,
  ACTION_SHORT_TOSS = 124,
  ACTION_RISE_BALL = 125,
  ACTION_RECEIVE_PITCH = 131,  // the receiving motions 551-567
  ACTION_RISE = 132,
  ACTION_POPUP_TURN = 134,
  ACTION_STAND_BALL = 135,
  ACTION_STAND = 136,
  ACTION_INTO_CROUCH = 137,
  ACTION_TOSS_BACK = 138,
  ACTION_LONG_DIVE = 141,
  ACTION_DIVE_MISS = 161,
  ACTION_REACT_A = 163,
  ACTION_IDLE = 168,
  ACTION_CROUCH = 169,
  ACTION_LANDING = 177,
  ACTION_RUN_A = 200,
  ACTION_RUN_B = 201,
  ACTION_PLATE_TAG = 204,
  ACTION_REACT_B = 208,
  ACTION_SHORT_DIVE_BACK = 209,
  ACTION_SHORT_DIVE_FORWARD = 211,
  ACTION_WAIT_BALL = 227,
  ACTION_READY = 235,
  ACTION_AT_REST = 239,
  ACTION_TIRED = 242,
  ACTION_WALL_LAND = 245,
  ACTION_WALK = 246,
};
// Motions of the walk-off.
enum : i32 {
  MOTION_DIVE_GET_UP = 727,        // + (draw mod 3)
  MOTION_GET_UP_FORWARD_BALL = 670,
  MOTION_GET_UP_BACK_BALL = 671,
  MOTION_GET_UP_FORWARD = 673,
  MOTION_GET_UP_BACK = 674,
  MOTION_JUMP_LAND_A = 510,
  MOTION_JUMP_LAND_B = 515,
  MOTION_LAND_BALL = 766,
  MOTION_LAND = 767,
  MOTION_TOSS_NEAR = 401,
  MOTION_TOSS_NEAR_ALT = 402,
  MOTION_TOSS_FAR = 403,
  MOTION_TOSS_FAR_ALT = 404,
  MOTION_RETURN_TOSS = 526,        // 526 or 527 by a draw's parity
  MOTION_RETURN_TOSS_AWAY = 528,
  MOTION_RETURN_EMPTY = 574,
  MOTION_WALL_TOSS_FIRST = 814,
  MOTION_WALL_TOSS_LAST = 816,
  MOTION_CHEER_FIRST = 724,
  MOTION_CHEER_LAST = 726,
  MOTION_TENSE_WALK = 1062,        // + (draw mod 4)
  MOTION_BAD_WALK = 1060,          // + (draw mod 2)
};

// Game draws of the walk-off ("Player" file, fixed lines).
constexpr i32 LINE_DIVE_GET_UP = 1361;
constexpr i32 LINE_PITCHER_WALK = 1465;
constexpr i32 LINE_RETURN_TOSS = 1626;

// Marker ids of the dugouts.
constexpr i32 MARKER_HOME_DUGOUT = 6;
constexpr i32 MARKER_VISITOR_DUGOUT = 7;

// One game step in seconds, the window in which ReleaseNow looks for a throw's release.
constexpr f32 STEP = 1.0f / 60.0f;
constexpr f32 DUGOUT_RADIUS = 5.0f;       // ft: he has arrived
constexpr f32 LONG_TOSS_DISTANCE = 90.0f; // ft from the dugout
// One degree, so at 60 steps a second a quarter turn takes about 1.5 s.
constexpr f32 WALK_TURN = 0.017453292f;   // rad per step
constexpr f32 TOSS_AHEAD = 15.0f;         // ft
constexpr f32 TOSS_SPEED = 30.0f;         // ft/s
constexpr f32 WALL_TOSS_AHEAD = 100.0f;
constexpr f32 WALL_TOSS_SPEED = 60.0f;
// Seven steps of 1/60 s.
constexpr f32 SHORT_TOSS_END = 0.1166667f;  // s before the end of action 124
// The two bounds are 105 and 165 degrees.
constexpr f32 TOSS_FACING_MIN = 1.8325957f;  // rad: the first baseman faces the field's third-base side
constexpr f32 TOSS_FACING_MAX = 2.8797932f;
constexpr f32 QUARTER_TURN = 0.7853982f;
constexpr i32 CATCH_TABLE_CATCHER_PITCHES = 14;  // the receiving motions 551-567
constexpr f32 CATCH_WINDOW = 1.5f;          // the pitch matcher's radius
constexpr f32 RECEIVE_REACH = 10.0f;        // ft from home along the pitching diagonal

bool IsPlayState(u8 state) { return gGame.playState == state; }
bool Done(const CharBody* body) { return Char_IsAnimDone(body) != 0; }
bool PastHalf(const CharBody* body) { return Char_GetAnimFraction(body) > 0.5f; }
bool Settled() { return BaseRunner_IsPlaySettled() != 0; }
i32 Action(const CharBody* body) { return body->actionId; }

// The animation event of kind 33 (the release) falls within this step.
bool ReleaseNow(const CharBody* body) {
  // Both ends count, so an event on a step's edge can match twice. TossAhead clears the held ball
  // at the first match, so the second finds nothing to throw.
  const f32 t = Char_GetTimeToAnimEvent(body, 33, STEP);
  return t >= 0.0f && t <= STEP;
}

void PlaceOnSpot(CharBody* body) { Char_PlaceAt(body, CATCHER_SPOT_X, CATCHER_SPOT_Y, 0.0f, CATCHER_FACING); }

// A walk-off toss of the held ball to a point ahead of him.
void TossAhead(Player* player, f32 angle, f32 distance, f32 speed) {
  if (!player->ball) return;
  const CharBody* body = player->character;
  // The angle is measured from the x axis and the target lies at the height of his own position.
  const Vec3 target{body->position[0] + distance * std::cos(angle), body->position[1] + distance * std::sin(angle),
                    body->position[2]};
  Ball_ThrowTo(player->ball, player, target, speed);
  // Cleared after the throw, which still needs the pointer; from here on the ball tests in React
  // see him empty-handed.
  player->ball = nullptr;
}

// Runs while he is in the holding state and decides by the current action what follows a received
// pitch: a queued throw, a toss back, standing up, or the walk-off. A return to pitch set-up
// overrides all of these.
void UpdateHolding(Player* player, CharBody* body, PlayerFielder* f) {
  if (IsPlayState(PLAYSTATE_RESET) || IsPlayState(PLAYSTATE_PITCH_SETUP)) {
    Char_SetState(body, STATE_RESET);
    return;
  }
  switch (Action(body)) {
    case ACTION_TOSS_BACK:
      if (Done(body)) Fielder_PlayAction(player, ACTION_RISE_BALL);
      break;
    case ACTION_RECEIVE_PITCH:
      // Tested before the end of the motion, so a queued throw cuts the receiving motion short.
      // The flag is cleared at once, so one request gives one throw.
      if (f->throwQueued) {
        Fielder_ThrowToBase(player, f->queuedBase, 0);
        f->throwQueued = 0;
      } else if (Done(body)) {
        // With no ball he just stands up. With fewer than three outs he tosses it back if the
        // runners are settled and otherwise stands with it; on the third out he leaves the field.
        if (!player->ball) Fielder_PlayAction(player, ACTION_STAND);
        else if (gGame.outs < 3) Fielder_PlayAction(player, Settled() ? ACTION_TOSS_BACK : ACTION_STAND_BALL);
        else Char_SetState(body, STATE_LEAVING);
      }
      break;
    case ACTION_CROUCH_SET:
      // The zone number 0-8 is added to the base motion, so the nine receiving motions have to
      // stay consecutive and in zone order.
      Fielder_PlayMotion(player, CATCHER_RECEIVE_MOTION + Catcher_PitchZone3x3());
      break;
    case ACTION_STAND_BALL:
    case ACTION_STAND:
      // In mode 3 he may break off standing up once past its half; otherwise the motion has to
      // finish.
      if (Done(body) || (f->mode == 3 && PastHalf(body))) {
        // He waits with the ball only when no batted ball is live and the runners are settled;
        // otherwise he goes active and UpdateReady takes over.
        if (!IsPlayState(PLAYSTATE_BALL_IN_FLIGHT) && !IsPlayState(PLAYSTATE_LANDED_FAIR) && Settled())
          Fielder_PlayAction(player, ACTION_WAIT_BALL);
        else
          Char_SetState(body, STATE_ACTIVE);
      }
      break;
    default:
      if (!Settled()) Char_SetState(body, STATE_ACTIVE);
      break;
  }
  if (IsPlayState(PLAYSTATE_PITCH_RESULT)) body->visible = 0;
}

// Hands the step to the general fielder code, except while he is still getting up, which has to
// play out first.
void UpdateReady(Player* player, CharBody* body, PlayerFielder* f) {
  if (IsPlayState(PLAYSTATE_PITCH_SETUP)) {
    Char_SetState(body, STATE_RESET);
    return;
  }
  if (IsPlayState(PLAYSTATE_PITCH_RESULT)) {
    body->visible = 0;
    return;
  }
  const i32 action = Action(body);
  if (action == ACTION_RISE_BALL) {
    Fielder_PlayAction(player, player->ball ? ACTION_STAND_BALL : ACTION_STAND);
  } else if (action == ACTION_RISE || action == ACTION_STAND_BALL || action == ACTION_STAND) {
    // The mode 3 shortcut leaves out ACTION_RISE, so that motion is played to its end in every
    // mode.
    if (Done(body) || (action != ACTION_RISE && f->mode == 3 && PastHalf(body))) Fielder_Update(player);
  } else {
    Fielder_Update(player);
  }
}

// Covers the time from settling into the crouch until the pitch is caught or the ball is put in
// play; leaving for STATE_ACTIVE hands him to UpdateReady.
void UpdateCrouched(Player* player, CharBody* body, PlayerFielder* f) {
  f->noCatchTimer = 0.0f;
  const u8 ps = gGame.playState;
  const i32 action = Action(body);
  if (ps == PLAYSTATE_PITCHER_SCENE || ps == PLAYSTATE_RESET || ps == PLAYSTATE_PITCH_SETUP) {
    // A chain over several steps: idle or ready leads to the crouch, and a finished crouch to the
    // set position from which he receives.
    if (action == ACTION_IDLE || action == ACTION_READY) Fielder_PlayAction(player, ACTION_CROUCH);
    else if ((action == ACTION_CROUCH || action == ACTION_INTO_CROUCH) && Done(body))
      Fielder_PlayAction(player, ACTION_CROUCH_SET);
  }
  // Done on the first frame of the set-up only. Clearing committed here is what lets
  // Catcher_TryCatchPitch act on the new pitch.
  if (ps == PLAYSTATE_PITCH_SETUP && gGame.framesInState == 1) {
    PlaceOnSpot(body);
    f->throwQueued = 0;
    f->committed = 0;
  }
  // Called on each step of the pitch's flight; after a motion is chosen the committed flag turns
  // further calls away.
  if (ps == PLAYSTATE_RELEASED) Catcher_TryCatchPitch(player);
  if (ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_LANDED_FAIR) {
    if (action == ACTION_CROUCH_SET || action == ACTION_RECEIVE_PITCH) {
      f->committed = 0;
      // On a ball leaving the park he turns to watch it. Otherwise he holds the crouch until the
      // play state is 0.4 s old in flight, or 0.3 s old after a fair landing, and then stands up.
      if (Coll_IsFlyBallOutOfPark(40.0f)) Fielder_PlayAction(player, ACTION_POPUP_TURN);
      else if (gGame.timeInState >= (ps == PLAYSTATE_BALL_IN_FLIGHT ? 0.4f : 0.3f))
        Fielder_PlayAction(player, ACTION_STAND);
    } else if (action == ACTION_STAND) {
      if (Done(body) || (f->mode == 3 && PastHalf(body))) {
        Char_SetState(body, STATE_ACTIVE);
        Fielder_PlayAction(player, ACTION_READY);
      }
    } else if (action == ACTION_AT_REST || action == ACTION_POPUP_TURN) {
      if (Done(body) && Coll_IsFlyBallOutOfPark(40.0f)) Fielder_PlayAction(player, ACTION_IDLE);
    } else if (action == ACTION_READY) {
      const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      const CharBody* bb = batter ? batter->character : nullptr;
      // A missing batter skips just the alignment; he goes active in either case.
      if (bb && bb->actionState == 11 && bb->timeInState >= 0.8f) Fielder_SetAlignment(player, 8);
      Char_SetState(body, STATE_ACTIVE);
    }
  }
  // A ball already held by someone ends the crouch at once, whatever the current action, without
  // the standing-up motion.
  if (ps == PLAYSTATE_BALL_HELD) {
    Fielder_PlayAction(player, ACTION_READY);
    Fielder_SetTask(player, 5);
    Char_SetState(body, STATE_ACTIVE);
    Fielder_SetAlignment(player, 8);
  }
}

// Puts him back on his spot with no throw or catch pending, then starts the crouch and passes him
// to UpdateCrouched.
void UpdateReset(Player* player, CharBody* body, PlayerFielder* f) {
  player->catchKind = CATCH_NONE;
  PlaceOnSpot(body);
  f->throwQueued = 0;
  f->committed = 0;
  const u8 ps = gGame.playState;
  // In other play states he stays in STATE_RESET and is put on his spot again at each step.
  if (ps != PLAYSTATE_PITCHER_SCENE && ps != PLAYSTATE_RESET && ps != PLAYSTATE_PITCH_SETUP) return;
  const i32 action = Action(body);
  if (action != ACTION_IDLE && action != ACTION_READY && action != ACTION_STAND) {
    // After a pitch result the new motion blends in from the old pose; otherwise the no-blend flag
    // is joined to the action id.
    const bool blend = gGame.previousPlayState == PLAYSTATE_PITCH_RESULT;
    Fielder_PlayAction(player, ACTION_INTO_CROUCH | (blend ? 0 : static_cast<i32>(ANIM_MOTION_NO_BLEND)));
  } else {
    Fielder_PlayAction(player, ACTION_CROUCH);
  }
  Char_SetState(body, STATE_CROUCHED);
}

}  // namespace

// Numbers the pitch target's cell 0-8, row by row from the top. UpdateHolding adds the result to
// the first receiving motion.
i32 Catcher_PitchZone3x3() {
  // Without a fielding team both stay 0, which gives cell 4, the middle.
  f32 u = 0.0f, v = 0.0f;
  const PitchingState* pitching = FieldingTeam ? &FieldingTeam->pitching : nullptr;
  if (pitching) Pitcher_WorldToZone(pitching->targetPoint, &u, &v);
  // The bounds are uneven: v = 1 belongs to the top row and v = -1 to the middle one, while u = -1
  // is the middle column and u = 1 the last. For u = 1, v = -1.5 the result is 3 * 2 + 2 = 8.
  const i32 row = v >= 1.0f ? 0 : v >= -1.0f ? 1 : 2;
  const i32 column = u < -1.0f ? 0 : u < 1.0f ? 1 : 2;
  return 3 * row + column;
}

// Tries to pick a receiving motion for the pitch, first from the catch table, then by the ball's
// nearness. A step that finds none changes nothing, so the next step tries again.
void Catcher_TryCatchPitch(Player* player) {
  PlayerFielder* f = player->fielder;
  CharBody* body = player->character;
  if (!f || !body || f->committed) return;
  i32 count = 0;
  const CatchMotionEntry* table = Fielder_GetCatchTable(CATCH_TABLE_CATCHER_PITCHES, &count);
  CatchMatch match{};
  Fielder_MatchCatchMotionFixedFacing(player, table, &match, count, CATCH_WINDOW);
  i32 motion = match.found ? match.motion : 0;
  if (!motion) {
    f32 ball[3];
    Ball_GetPosition(Ball_GetGameBall(), ball);
    // Projects the ball on the line x = y through home. At (8, 8) it is about 11.3 ft out and he
    // waits; at (6, 6) it is about 8.5 ft and the middle motion is used although the table had no
    // match.
    if (0.7071f * (ball[0] + ball[1]) < RECEIVE_REACH) motion = CATCHER_MIDDLE_MOTION;
  }
  if (!motion) return;
  // Set only once a motion is certain; setting it earlier would end the attempts for this pitch
  // after the first miss.
  f->committed = 1;
  f->catchFrames = match.found ? match.frames : 0;
  for (u8& flag : f->missFlags) flag = 0;
  Char_PlayMotion(body, motion, static_cast<i32>(f->throwsLeft), 1.0f);
}

// Picks the handler for his action state. Where a handler changes the state, the new one is acted
// on at the next step.
void Catcher_Update(Player* player) {
  CharBody* body = player ? player->character : nullptr;
  PlayerFielder* f = player ? player->fielder : nullptr;
  if (!body || !f) return;
  switch (body->actionState) {
    case STATE_LEAVING:
      Player_LeaveField(player);
      break;
    case STATE_BALL_AWAY:
      if (Action(body) == ACTION_PLATE_TAG) {
        Cover_AfterHomeTag(player);
      } else if (gGame.previousPlayState != PLAYSTATE_RELEASED) {
        // Here the play state before this one was not the pitch's flight, so the general
        // after-catch code takes the step.
        Fielder_UpdateAfterCatch(player);
      } else if (Done(body)) {  // the pitch got away from him
        // Skipped when he is already rising, so that motion is not started a second time.
        if (Action(body) != ACTION_RISE) Fielder_PlayAction(player, ACTION_RISE);
        Fielder_SetTask(player, 2);
        f->committed = 0;
        f->noCatchTimer = 0.0f;
        Char_SetState(body, STATE_ACTIVE);
      }
      break;
    case STATE_THROWING:
    case STATE_JUMP:
    case STATE_DIVE:
    case STATE_WALL_CLIMB:
      Fielder_Update(player);
      break;
    case STATE_HOLDING:
      UpdateHolding(player, body, f);
      break;
    case STATE_PLATE_TAG:
      Cover_AfterHomeTag(player);
      break;
    case STATE_AT_WALL:
      Fielder_UpdateAtWall(player);
      break;
    case STATE_ACTIVE:
      UpdateReady(player, body, f);
      break;
    case STATE_CROUCHED:
      UpdateCrouched(player, body, f);
      break;
    case STATE_RESET:
      UpdateReset(player, body, f);
      break;
    default:
      break;
  }
  // The pitching view looks from behind him.
  switch (gGame.playState) {
    case PLAYSTATE_RESET:
    case PLAYSTATE_PITCH_SETUP:
    case PLAYSTATE_PITCHER_SET:
    case PLAYSTATE_DELIVERY:
    case PLAYSTATE_RELEASED:
    case PLAYSTATE_PITCH_RESULT:
      body->visible = 0;
      break;
    default:
      break;
  }
}

// ---- Leaving the field ----

namespace {

// The reactions that finish before he walks off; the first whose action
// or motion matches takes the step (-> true).
bool React(Player* player, CharBody* body, PlayerFielder* f, const f32 dugout[2], f32 d) {
  const i32 action = Action(body);
  const i32 motion = body->motionId;
  // Read once, so later tests in this step still see the ball as held even after TossAhead has let
  // it go.
  const bool ball = player->ball != nullptr;
  const bool done = Done(body);
  const bool firstBase = player->fieldSlot == FIELDSLOT_FIRST_BASE;
  const bool pitcher = player->fieldSlot == FIELDSLOT_PITCHER;
  if (action == ACTION_LONG_DIVE) {
    if (done) {
      // Gives motion 727, 728 or 729.
      if (ball) Fielder_PlayMotion(player, MOTION_DIVE_GET_UP + Game_RandomInt("Player", LINE_DIVE_GET_UP) % 3);
      else Fielder_PlayAction(player, ACTION_DIVE_MISS);
    }
    // Returns true while the motion still runs too; otherwise Player_LeaveField could start the
    // walk in the middle of the dive.
    return true;
  }
  if (action == ACTION_SHORT_DIVE_BACK || action == ACTION_SHORT_DIVE_FORWARD) {
    if (done) {
      const bool back = action == ACTION_SHORT_DIVE_BACK;
      if (ball) Fielder_PlayMotion(player, back ? MOTION_GET_UP_BACK_BALL : MOTION_GET_UP_FORWARD_BALL);
      else Fielder_PlayMotion(player, back ? MOTION_GET_UP_BACK : MOTION_GET_UP_FORWARD);
    }
    return true;
  }
  if (action == ACTION_LANDING || action == ACTION_WALL_LAND || motion == MOTION_JUMP_LAND_A || motion == MOTION_JUMP_LAND_B) {
    if (done) {
      Fielder_PlayMotion(player, ball ? MOTION_LAND_BALL : MOTION_LAND);
      // Player_LeaveField ends the walk-off when he has task 5 and is within 5 ft of the dugout
      // point.
      Fielder_SetTask(player, 5);
    }
    return true;
  }
  if (action == ACTION_GET_UP_DIVE || action == ACTION_RUN_A || action == ACTION_RUN_B) {
    if (done) Fielder_PlayAction(player, ACTION_REST);
    return true;
  }
  // Watches a toss already begun. Once the ball is gone this no longer matches, and
  // Player_LeaveField starts the jog when the motion ends.
  if (firstBase && action == ACTION_FIRST_BASE_TOSS && (motion == MOTION_TOSS_NEAR || motion == MOTION_TOSS_FAR) && ball) {
    if (ReleaseNow(body)) {
      // The near toss goes 45 degrees toward his throwing side.
      f32 angle = body->facing;
      if (motion == MOTION_TOSS_NEAR) angle += f->throwsLeft ? QUARTER_TURN : -QUARTER_TURN;
      TossAhead(player, angle, TOSS_AHEAD, TOSS_SPEED);
    }
    return true;
  }
  // Mode 3 still counts when it was entered from mode 5.
  const bool tossMode = f->mode == 5 || (f->mode == 3 && f->previousMode == 5);
  if (firstBase && tossMode && f->task != 1 && f->task != 2 && !Game_IsGameOver() && ball &&
      body->facing >= TOSS_FACING_MIN && body->facing <= TOSS_FACING_MAX && action != ACTION_FIRST_BASE_TOSS) {
    if (done) {
      const bool near = d <= LONG_TOSS_DISTANCE;
      // Exactly 90 ft still counts as near.
      const i32 toss = f->alternateToss ? (near ? MOTION_TOSS_NEAR_ALT : MOTION_TOSS_FAR_ALT)
                                        : (near ? MOTION_TOSS_NEAR : MOTION_TOSS_FAR);
      Fielder_PlayMotion(player, toss);
      // Task 1 fails this branch's own test, so the toss is chosen once; it also keeps
      // Player_LeaveField from starting a first step over it.
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  if (action == ACTION_RECEIVE_PITCH) {
    if (done) {
      if (ball) {
        // With the dugout's x below its y the draw's parity picks motion 526 or 527; otherwise 528
        // is played and no draw is made.
        const i32 toss = dugout[0] < dugout[1]
                             ? MOTION_RETURN_TOSS + (Game_RandomInt("Player", LINE_RETURN_TOSS) & 1)
                             : MOTION_RETURN_TOSS_AWAY;
        Fielder_PlayMotion(player, toss);
        // Task 2 blocks the first-step motion in Player_LeaveField, which would cut the toss off.
        Fielder_SetTask(player, 2);
        body->hand = 1;
      } else {
        Fielder_PlayMotion(player, MOTION_RETURN_EMPTY);
      }
    }
    return true;
  }
  if (action == ACTION_SHORT_TOSS) {
    if (ball && ReleaseNow(body)) TossAhead(player, body->facing, TOSS_AHEAD, TOSS_SPEED);
    // Tested apart from the release, so he goes into the jog seven steps before the motion's end
    // whether or not he had a ball.
    if (Char_IsAnimDoneWithin(body, SHORT_TOSS_END)) {
      Fielder_PlayAction(player, ACTION_JOG);
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  if (motion >= MOTION_WALL_TOSS_FIRST && motion <= MOTION_WALL_TOSS_LAST) {
    if (ball && ReleaseNow(body)) TossAhead(player, body->facing, WALL_TOSS_AHEAD, WALL_TOSS_SPEED);
    if (done) {
      Fielder_PlayAction(player, ACTION_JOG);
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  if (motion >= MOTION_CHEER_FIRST && motion <= MOTION_CHEER_LAST) {
    if (done) {
      Fielder_PlayAction(player, ACTION_JOG);
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  // Task 2 is what Player_LeaveField sets with the first step, so when that motion ends the
  // pitcher gets a walk of his own instead of the common jog.
  if (pitcher && f->task == 2) {
    if (done) {
      // Drawn before the moods are tested, so one draw is used whichever walk follows.
      const i32 draw = Game_RandomInt("Player", LINE_PITCHER_WALK);
      // The tense half-inning is tested first and wins when both moods hold. With the ball in hand
      // he takes the plain walk.
      if (GStats_IsTenseScorelessHalfInning() && !ball) Fielder_PlayMotion(player, MOTION_TENSE_WALK + draw % 4);
      else if (GStats_IsBadHalfInningForPitcher() && !ball) Fielder_PlayMotion(player, MOTION_BAD_WALK + draw % 2);
      else Fielder_PlayAction(player, ACTION_WALK);
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  if (pitcher && motion == MOTION_TENSE_WALK) {
    if (done) {
      Fielder_PlayAction(player, ACTION_WALK);
      Fielder_SetTask(player, 1);
    }
    return true;
  }
  return false;
}

}  // namespace

// Takes one step of the way to the dugout: a catch's recovery first, then arrival, the reactions
// in React, the first step, and at last the jog or walk. Each stage that still has work returns,
// so the later ones wait.
void Player_LeaveField(Player* player) {
  CharBody* body = player ? player->character : nullptr;
  PlayerFielder* f = player ? player->fielder : nullptr;
  if (!body || !f) return;
  // A catch's recovery finishes first.
  if (f->throwReady && player->ball) {
    if (Done(body)) {
      Fielder_PlayCatchRecovery(player);
      f->throwReady = 0;
    }
    return;
  }
  // A player without a team is sent to the visitors' dugout.
  const bool home = player->team && Team_GetSide(player->team) == 1;
  const f32* marker = Stadium_GetMarkerPosition(home ? MARKER_HOME_DUGOUT : MARKER_VISITOR_DUGOUT);
  // Without a marker the goal is the field's origin.
  const f32 dugout[3] = {marker ? marker[0] : 0.0f, marker ? marker[1] : 0.0f, 0.0f};
  const f32 dx = dugout[0] - body->position[0], dy = dugout[1] - body->position[1];
  const f32 d = std::sqrt(dx * dx + dy * dy);
  // Being near is not enough: without task 5 he goes on, so a motion still running can finish and
  // he is brought to a stand below.
  if (d < DUGOUT_RADIUS && f->task == 5) return;
  f->throwStyle = player->fieldSlot > FIELDSLOT_PITCHER && d >= LONG_TOSS_DISTANCE && !Game_IsGameOver() ? 3 : 1;
  if (React(player, body, f, dugout, d)) return;
  const i32 action = Action(body);
  if (action != ACTION_JOG && action != ACTION_WALK) {
    // With the ball he may start at once; empty-handed he first waits until his action has lasted
    // idleCycle frames, so players with different values start at different times.
    const bool start = player->ball ? !f->committed : !f->committed && body->framesInState >= f->idleCycle;
    // Task 2 marks a first step or toss under way and task 1 the stage after it; either keeps the
    // first step from being started again.
    if (start && f->task != 1 && f->task != 2) {
      Fielder_PlayFirstStepMotion(player, Fielder_GetDirectionClass(player, dugout));
      Fielder_SetTask(player, 2);
    } else if (Done(body)) {
      // A finished first reaction leads to the second, the second to the rest pose, and that one
      // to the jog on a later step.
      if (action == ACTION_REACT_A) {
        Fielder_PlayAction(player, ACTION_REACT_B);
      } else if (action == ACTION_REACT_B) {
        Fielder_PlayAction(player, ACTION_AT_REST);
      } else {
        // A tired player goes on at a walk; the others jog.
        Fielder_PlayAction(player, action == ACTION_TIRED ? ACTION_WALK : ACTION_JOG);
        Fielder_SetTask(player, 1);
      }
    }
    return;
  }
  // Steers by at most one degree a step while he is 5 ft or more away; nearer than that he stops.
  if (d >= DUGOUT_RADIUS) Player_TurnToward(player, dugout, WALK_TURN);
  else Fielder_Stand(player);
}
