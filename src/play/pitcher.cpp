// The pitcher's state machine and the pitch release: walking back to the
// rubber, the sign, the set, the wind-up or stretch delivery, the release
// with its speed, break, wobble and location error, the follow-through into
// fielding and the pick-off throw; fatigue, location error and the look
// toward a runner.
//
// Units: feet, seconds, radians; home plate at the origin, z up. Steps are
// 1/60 s. The pitcher's frame counter is his Player role word.
#include <cmath>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "anim/motion.h"
#include "base/event.h"
#include "game/ball.h"
#include "game/ball_hold.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/pitcher.h"
#include "play/pitcher_neighbours.h"
#include "play/pitchingstate.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "render/stadium.h"
#include "roster/lineup.h"

namespace {

constexpr const char* kTag = "Pitcher";
constexpr f32 kStep = 1.0f / 60.0f;
constexpr f32 kMphToFtPerSecond = 1.4666667f;
constexpr i32 kGameModeZivAzuz = 3;

// Actions (rows of the action table); S the stretch, W the wind-up.
enum : i32 {
  ACT_WATCH_FLY = 235,
  ACT_FIELD_NEXT = 246,
  ACT_FOLLOW_END = 249,
  ACT_FOLLOW_SCALE = 250,
  ACT_FIELD = 252,
  ACT_SIGN = 253,
  ACT_POP_UP = 255,
  ACT_AFTER_PITCH = 256,
  ACT_S_DELIVERY = 257,
  ACT_S_PAUSE = 258,
  ACT_S_ON_RUBBER = 259,
  ACT_S_STEP_ON = 260,
  ACT_S_IDLE = 261,
  ACT_S_LOOK_QUICK = 262,
  ACT_S_COME_SET = 263,
  ACT_S_LOOK = 264,
  ACT_W_DELIVERY = 266,
  ACT_W_SET = 267,
  ACT_W_ON_RUBBER = 268,
  ACT_W_STEP_ON = 269,
  ACT_W_IDLE = 270,
  ACT_W_LOOK_QUICK = 271,
  ACT_W_LOOK = 272,
};
constexpr i32 kNoBlend = static_cast<i32>(ANIM_MOTION_NO_BLEND);
constexpr i32 kPickoffMotion[4] = {0, 1218, 1219, 1220};   // by base
constexpr f32 kPickoffSpeed[4] = {1.0f, 1.0f, 1.15f, 1.0f};
constexpr i32 kHomeRunReaction = 1188;                     // 1188-1192
constexpr i32 kCoverWaitFrames = 51;
// A cover man who never comes must not hold the throw for ever.
constexpr i32 kCoverWaitLimit = 120;
// The event that places the ball in the hand and the release event.
constexpr i32 kEventBallInHand = 34;
constexpr i32 kEventRelease = 33;

// Runner-look targets by watched base (1-3) and throwing hand (0 right, 1 left).
constexpr f32 kLookTargets[3][2][3] = {
    {{0.0f, 0.0f, 4.0f}, {90.0f, 10.0f, 4.0f}},
    {{45.0f, 90.0f, 4.0f}, {90.0f, 45.0f, 4.0f}},
    {{0.0f, 80.0f, 4.0f}, {0.0f, 0.0f, 4.0f}},
};
// Wobble directions at 45-degree steps around the pitching line, starting
// straight up.
constexpr Vec3 kWobble[8] = {
    {0.0f, 0.0f, 1.0f},         {0.5f, -0.5f, 0.7071f},  {0.7071f, -0.7071f, 0.0f}, {0.5f, -0.5f, -0.7071f},
    {0.0f, 0.0f, -1.0f},        {-0.5f, 0.5f, -0.7071f}, {-0.7071f, 0.7071f, 0.0f}, {-0.5f, 0.5f, 0.7071f},
};
constexpr Vec3 kHomeRunReference = {80.0f, 80.0f, 0.0f};

Vec3 Scaled(const Vec3& v, f32 s) { return Vec3{v.x * s, v.y * s, v.z * s}; }

PitchingState* State() { return FieldingTeam ? &FieldingTeam->pitching : nullptr; }

bool ZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

bool ComputerFielding() {
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  return control && control->bytes[TEAMCONTROL_CONTROL] == 1;
}

bool ThrowsLeft(const Player* player) {
  return player && player->record && PR_GetChar(player->record, PR_THROWS) == 'L';
}

Player* Pitcher() { return FieldSlot_GetPlayer(FIELDSLOT_PITCHER); }

bool RunnerPresent(i32 base) {
  const Player* runner = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
  return runner && runner->character && runner->character->actionState != 0;
}

// An animation event within the next step: 0 <= T <= 1/60 s (-1, none
// ahead, never counts).
bool EventWithin(const CharBody* body, i32 kind) {
  const f32 t = Char_GetTimeToAnimEvent(body, kind, kStep);
  return t >= 0.0f && t <= kStep;
}

bool AnimDone(const CharBody* body) { return Char_IsAnimDone(body) != 0; }

bool AnimLoops(const CharBody* body) {
  const AnimSeq* seq = body->modelData.drawSkin.sequencer;
  return seq && seq->current && (seq->current->playFlags & ANIM_PLAY_LOOP) != 0;
}

void ShowBallIfHeld(Player* player) {
  if (player->ball && player->character) player->character->hand = 1;
}

void PlaceOnRubber(Player* player) {
  const f32 xy[2] = {PITCHER_RUBBER_X, PITCHER_RUBBER_Y};
  u8 surface = 0;
  const f32 z = Stadium_GetGroundHeight(xy, &surface);
  Char_PlaceAt(player->character, PITCHER_RUBBER_X, PITCHER_RUBBER_Y, z, PITCHER_FACING_HOME);
}

void PlayStance(Player* player) {
  Char_PlayMotion(player->character, Pitcher_GetStanceMotion(player), ThrowsLeft(player) ? 1 : 0, 1.0f);
}

// After the delivery or a follow-through: the stance and state 6, or off
// the field with three outs.
void ToAfterPitch(Player* player) {
  if (gGame.outs < 3) {
    PlayStance(player);
    Char_SetState(player->character, PITCHER_STATE_AFTER_PITCH);
  } else {
    Char_SetState(player->character, PITCHER_STATE_LEAVING);
  }
}

// The home-run check after a delivery or while watching a long fly: true
// once the pitcher may go on to fielding.
bool WatchHomeRun(Player* player) {
  CharBody* body = player->character;
  if (!Coll_IsFlyBallOutOfPark(10.0f)) return true;
  if (std::hypot(gBall.position.x, gBall.position.y) <= std::hypot(kHomeRunReference.x, kHomeRunReference.y)) {
    if (body->actionId != ACT_WATCH_FLY) Pitcher_PlayAction(ACT_WATCH_FLY);
    return false;
  }
  const i32 pick = Game_RandomInt(kTag, 187) % 5;
  Char_PlayMotion(body, kHomeRunReaction + pick, ThrowsLeft(player) ? 1 : 0, 1.0f);
  return true;
}

// Whether the pitcher leaves his delivery early to field a batted ball.
bool LeavesDeliveryEarly() {
  const u8 ps = gGame.playState;
  if (ps != PLAYSTATE_BALL_IN_FLIGHT && ps != PLAYSTATE_LANDED_FAIR) return false;
  if (gBallPath.current < 6) return false;
  return PlayBase_GetPrimaryFielder() == FIELDSLOT_PITCHER || PlayBase_GetSecondaryFielder() == FIELDSLOT_PITCHER ||
         gPlayState.ballFielder == FIELDSLOT_FIRST_BASE;
}

// ---- The states ----

// Play states of a live ball in play: in flight, landed, held, thrown, loose.
bool IsLivePlay(u8 state) {
  return state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_BALL_HELD ||
         state == PLAYSTATE_THROW || state == PLAYSTATE_BALL_LOOSE;
}

// A pitcher whose delivery ended before the pitch reached the plate is
// after the pitch (6) or on his way back to the rubber (34, 35) when the
// ball is put in play. Those states only wait for the next pitch, so he
// would stand there for the whole play, even when the play-base logic
// makes him the fielder playing the ball (a ball loose near the mound),
// and the play would never end. A live ball makes him a fielder, as the
// end of a delivery during a live play does; the next pitch set-up takes
// him back to the rubber from fielding.
bool FieldsLiveBall(Player* player) {
  if (!IsLivePlay(gGame.playState) || gGame.outs >= 3) return false;
  Char_SetState(player->character, PITCHER_STATE_FIELDING);
  return true;
}

// 34, 35: back to the rubber.
void UpdateToRubber(Player* player) {
  if (FieldsLiveBall(player)) return;
  CharBody* body = player->character;
  PitchingState* st = &player->team->pitching;
  if (body->actionState == PITCHER_STATE_TO_RUBBER && gGame.framesInState == 0) {
    PlaceOnRubber(player);
    player->roleWord = 0;
  }
  const u8 ps = gGame.playState;
  if (ps != PLAYSTATE_PITCHER_SCENE && ps != PLAYSTATE_RESET && ps != PLAYSTATE_PITCH_SETUP) return;
  const bool stretch = Pitcher_IsFromStretch() != 0;
  if (Game_ShouldSkipPresentation() && st->selectedSlot >= 0) {
    ShowBallIfHeld(player);
    Pitcher_PlayAction((stretch ? ACT_S_COME_SET : ACT_W_SET) | kNoBlend);
    Char_SetAnimTime(body, 0.99f);
  } else if (body->actionId != ACT_S_STEP_ON && body->actionId != ACT_W_STEP_ON) {
    const bool blend = body->actionId == ACT_AFTER_PITCH && Char_GetAnimTime(body) >= 0.95f;
    if (stretch) ShowBallIfHeld(player);
    Pitcher_PlayAction((stretch ? ACT_S_STEP_ON : ACT_W_STEP_ON) | (blend ? 0 : kNoBlend));
  }
  Char_SetState(body, PITCHER_STATE_ON_RUBBER);
}

// The batter-ready wait of states 1 and 2: 0.5 s into the play state and
// the animation ended or looping.
bool ReadyWaitOver(const CharBody* body) {
  return gGame.timeInState >= 0.5f && (AnimDone(body) || AnimLoops(body));
}

// 1: on the rubber.
void UpdateOnRubber(Player* player) {
  CharBody* body = player->character;
  PitchingState* st = &player->team->pitching;
  if (body->framesInState < 2) {
    Pitcher_ComputeLocationError(st);
    PlaceOnRubber(player);
    player->roleWord = 0;
    // The marks of the coming pitch are cleared until it is chosen: the
    // computer's choice can come in the second step on the rubber, and its
    // bean ball must survive to the release.
    if (st->selectedSlot < 0) {
      st->pitchOut = 0;
      st->beanBall = 0;
    }
  }
  const u8 ps = gGame.playState;
  const i32 action = body->actionId;
  if ((action == ACT_S_COME_SET || action == ACT_W_SET) && ps == PLAYSTATE_PITCHER_SET) {
    Char_SetState(body, PITCHER_STATE_SET);
    return;
  }
  if (action == ACT_S_STEP_ON || action == ACT_S_ON_RUBBER) {
    ShowBallIfHeld(player);
    if (AnimDone(body) && ps != PLAYSTATE_PITCHER_SET) Pitcher_PlayAction(ACT_S_IDLE);
  } else if ((action == ACT_W_STEP_ON || action == ACT_W_ON_RUBBER) && AnimDone(body)) {
    ShowBallIfHeld(player);
    Pitcher_PlayAction(ACT_W_IDLE);
  }
  const bool stretch = Pitcher_IsFromStretch() != 0;
  const bool skip = Game_ShouldSkipPresentation() && st->selectedSlot >= 0;
  if (ps == PLAYSTATE_BATTER_READY) {
    if (!ReadyWaitOver(body)) return;
    if (stretch) {
      Pitcher_PlayAction(skip || body->actionId == ACT_S_PAUSE ? ACT_S_LOOK_QUICK : ACT_S_LOOK);
    } else {
      Pitcher_PlayAction(skip ? ACT_W_LOOK_QUICK : ACT_W_LOOK);
    }
    Char_SetState(body, PITCHER_STATE_SIGN);
  } else if (ps == PLAYSTATE_PITCHER_SET) {
    if (!stretch) {
      Pitcher_PlayAction(ACT_W_SET);
      Char_SetState(body, PITCHER_STATE_SET);
      return;
    }
    const i32 now = body->actionId;
    if (now == ACT_S_IDLE) {
      Pitcher_PlayAction(ACT_S_PAUSE);
    } else if ((now == ACT_S_ON_RUBBER || now == ACT_S_STEP_ON) && AnimDone(body)) {
      Pitcher_PlayAction(ACT_S_PAUSE);
    } else if (now == ACT_S_PAUSE && AnimDone(body)) {
      Pitcher_PlayAction(ACT_S_COME_SET);
      Char_SetState(body, PITCHER_STATE_SET);
    }
  }
}

// 25: taking the sign.
void UpdateSign(Player* player) {
  CharBody* body = player->character;
  if (gGame.playState == PLAYSTATE_PITCH_SETUP) {
    Char_SetState(body, PITCHER_STATE_TO_RUBBER);
    return;
  }
  const i32 action = body->actionId;
  if ((action == ACT_S_LOOK || action == ACT_W_LOOK || action == ACT_S_LOOK_QUICK || action == ACT_W_LOOK_QUICK) &&
      AnimDone(body)) {
    Pitcher_PlayAction(ACT_SIGN);
  } else if (action == ACT_SIGN && AnimDone(body)) {
    Char_SetState(body, PITCHER_STATE_TO_RUBBER);
  }
}

void StartDelivery(Player* player, i32 action) {
  Pitcher_PlayAction(action);
  Char_SetState(player->character, PITCHER_STATE_DELIVERING);
  player->team->pitching.deliveryStart = gGame.clock;
  player->team->deliveryTime = gGame.clock;
}

// 2: set. -> false when the step ends without the runner look.
bool UpdateSet(Player* player) {
  CharBody* body = player->character;
  const bool stretch = Pitcher_IsFromStretch() != 0;
  if (gGame.playState == PLAYSTATE_DELIVERY) {
    if (!stretch) {
      StartDelivery(player, ACT_W_DELIVERY);
    } else if (body->actionId == ACT_S_COME_SET && AnimDone(body)) {
      StartDelivery(player, ACT_S_DELIVERY);
    } else if (body->actionId == ACT_S_PAUSE && AnimDone(body)) {
      Pitcher_PlayAction(ACT_S_COME_SET);
    }
    return true;
  }
  if (gGame.playState == PLAYSTATE_BATTER_READY || gGame.requestedPlayState == PLAYSTATE_BATTER_READY) {
    if (!ReadyWaitOver(body)) return false;
    Pitcher_PlayAction(stretch ? ACT_S_LOOK_QUICK : ACT_W_LOOK_QUICK);
    Char_SetState(body, PITCHER_STATE_SIGN);
    return false;
  }
  return true;
}

// The duck out of a ball hit back at him.
void DuckCheck(Player* player) { Motion_PlayComebackerAvoid(player); }

// 4: delivering.
void UpdateDelivering(Player* player) {
  CharBody* body = player->character;
  PitchingState* st = &player->team->pitching;
  const u8 ps = gGame.playState;
  if (body->framesInState == 1) Event_Post(EVT_PITCH_DELIVERY, 0, 0);
  if (player->ball && ps == PLAYSTATE_DELIVERY && EventWithin(body, kEventRelease)) {
    Pitcher_ReleasePitch();
    Game_RequestPlayState(PLAYSTATE_RELEASED);
    st->releaseTime = gGame.clock;
  }
  const i32 action = body->actionId;
  if ((action == ACT_W_DELIVERY || action == ACT_S_DELIVERY) && !AnimDone(body)) {
    DuckCheck(player);
    if (LeavesDeliveryEarly()) Char_SetState(body, PITCHER_STATE_FIELDING);
    return;
  }
  if (action == ACT_W_DELIVERY || action == ACT_S_DELIVERY) {
    if (ps == PLAYSTATE_RELEASED || ps == PLAYSTATE_PITCH_RESULT) {
      ToAfterPitch(player);
    } else if (WatchHomeRun(player)) {
      Char_SetState(body, PITCHER_STATE_FIELDING);
    }
    return;
  }
  if (action == ACT_FOLLOW_SCALE) {
    if (Char_GetAnimTime(body) >= Motion_GetPitcherMotionScale()) Char_SetState(body, PITCHER_STATE_FIELDING);
    return;
  }
  if (action == ACT_WATCH_FLY) {
    if (WatchHomeRun(player)) Char_SetState(body, PITCHER_STATE_FIELDING);
    return;
  }
  if (AnimDone(body)) ToAfterPitch(player);
}

// 6: after the pitch.
void UpdateAfterPitch(Player* player) {
  if (FieldsLiveBall(player)) return;
  CharBody* body = player->character;
  const bool ready = (body->actionId == ACT_AFTER_PITCH && AnimDone(body)) || player->team->pitching.selectedSlot >= 0;
  if (ready) {
    Char_SetState(body, gGame.outs >= 3 ? PITCHER_STATE_LEAVING : PITCHER_STATE_TO_RUBBER);
  } else if (gGame.outs >= 3) {
    Char_SetState(body, PITCHER_STATE_LEAVING);
  }
}

// The fielder covering the pick-off's base, null when none.
Player* PickoffCover(i32 base) {
  auto inMode = [](i32 slot, u8 mode) -> Player* {
    Player* p = FieldSlot_GetPlayer(slot);
    return p && p->fielder && p->fielder->mode == mode ? p : nullptr;
  };
  if (base == 1) return inMode(FIELDSLOT_FIRST_BASE, 5);
  if (base == 2) {
    Player* p = inMode(FIELDSLOT_SECOND_BASE, 6);
    return p ? p : inMode(FIELDSLOT_SHORTSTOP, 6);
  }
  if (base == 3) return inMode(FIELDSLOT_THIRD_BASE, 7);
  return nullptr;
}

// 3: the pick-off move. The role word counts the wait down to 0, then
// below 0 the steps spent waiting for the cover man.
void UpdatePickoff(Player* player) {
  CharBody* body = player->character;
  const i32 base = gPlayState.throwTargetBase;
  if (body->framesInState == 0) player->roleWord = base == 3 ? 24 : 0;
  if (player->roleWord > 0) {
    player->roleWord -= 1;
    return;
  }
  if (Player* cover = PickoffCover(base); cover && cover->character && -player->roleWord < kCoverWaitLimit) {
    const Vec3 from{cover->character->position[0], cover->character->position[1], cover->character->position[2]};
    const Vec3 to = kAIBasePoints[base >= 1 && base <= 3 ? base : 1];
    if (AI_EstimateFramesToReach(cover, AI_MOVE_RUN, from, to, base, 0, 1.0f, 3.0f, 0.0f) >= kCoverWaitFrames) {
      player->roleWord -= 1;
      return;
    }
  }
  const bool left = ThrowsLeft(player);
  i32 index = base >= 1 && base <= 3 ? base : 1;
  if (left && index != 2) index = 4 - index;
  Char_PlayMotion(body, kPickoffMotion[index], left ? 1 : 0, kPickoffSpeed[index]);
  Char_SetState(body, PITCHER_STATE_THROWING);
  Fielder_SetTask(player, 7);
  Event_Post(EVT_PICKOFF_THROW, static_cast<u32>(base), 0);
}

// 12: fielding.
void UpdateFielding(Player* player) {
  CharBody* body = player->character;
  if (body->actionId == ACT_FIELD) {
    if (AnimDone(body)) Pitcher_PlayAction(ACT_FIELD_NEXT);
    return;
  }
  DuckCheck(player);
  const i32 action = body->actionId;
  if (action == ACT_FOLLOW_END && !AnimDone(body)) return;
  if (action == ACT_FOLLOW_SCALE && Char_GetAnimTime(body) < Motion_GetPitcherMotionScale()) return;
  const u8 ps = gGame.playState;
  if (ps == PLAYSTATE_PITCH_SETUP) {
    Char_SetState(body, PITCHER_STATE_TO_RUBBER);
    return;
  }
  PlayerFielder* fielder = player->fielder;
  if (ps == PLAYSTATE_BALL_IN_FLIGHT && gPlayState.launchClass == 4 && player->roleWord < 2) {
    const f32 dx = gBallEvents[BALL_EVENT_LANDING].point.x - body->position[0];
    const f32 dy = gBallEvents[BALL_EVENT_LANDING].point.y - body->position[1];
    const f32 d = std::sqrt(dx * dx + dy * dy);
    const u8 mode = fielder ? fielder->mode : 0;
    if (action == ACT_POP_UP) {
      const f32 point[3] = {gBallEvents[BALL_EVENT_LANDING].point.x, gBallEvents[BALL_EVENT_LANDING].point.y, 0.0f};
      Player_TurnToward(player, point, 0.31415927f);
      if (mode != 3 && !AnimDone(body)) return;
      Fielder_Update(player);
    } else if (d <= 90.0f && gBallEvents[BALL_EVENT_APEX].point.z >= 25.0f) {
      const i32 task = Fielder_GetTask(player);
      if (gPlayState.ballFielder == FIELDSLOT_PITCHER || (task != 0 && task != 5)) {
        Fielder_Update(player);
        return;
      }
      if (player->roleWord == 0 && mode != 3) {
        Pitcher_PlayAction(ACT_POP_UP);
      } else {
        Fielder_Update(player);
      }
    } else {
      Fielder_Update(player);
      return;
    }
    player->roleWord += 1;
    return;
  }
  const i32 ballFielder = gPlayState.ballFielder;
  if (ballFielder != FIELDSLOT_PITCHER && ballFielder != FIELDSLOT_CATCHER) {
    Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
    if (fielder && catcher && catcher->fielder && fielder->mode == 8 && catcher->fielder->mode == 8) fielder->mode = 20;
  }
  Fielder_Update(player);
}

}  // namespace

void Pitcher_Update(Player* player) {
  if (!player || !player->character) return;
  CharBody* body = player->character;
  bool look = true;
  // The pitching states work on his side's pitching record.
  const u8 state = body->actionState;
  const bool pitching = state == PITCHER_STATE_TO_RUBBER || state == 35 || state == PITCHER_STATE_ON_RUBBER ||
                        state == PITCHER_STATE_SIGN || state == PITCHER_STATE_SET ||
                        state == PITCHER_STATE_DELIVERING || state == PITCHER_STATE_AFTER_PITCH;
  if (pitching && !player->team) return;
  switch (state) {
    case CHAR_STATE_SCRIPT:
      if (player->ball && EventWithin(body, kEventBallInHand)) body->hand = 1;
      break;
    case PITCHER_STATE_LEAVING:
      Player_LeaveField(player);
      break;
    case 24:
      Fielder_UpdateAfterCatch(player);
      break;
    case 13:
      Fielder_UpdateAtWall(player);
      break;
    case PITCHER_STATE_THROWING:
    case 21:
    case 22:
    case 23:
      Fielder_Update(player);
      break;
    case 16:
      // Holding the ball after a catch. A pitcher who took a batted or
      // thrown ball during a live play outside his fielding states (after
      // the pitch, say) fields from here on as any fielder would: he plays
      // the ball, so the computer's throw choice and his queued throw can
      // move it; otherwise he held it for good and the play never ended.
      if (player->ball && IsLivePlay(gGame.playState)) {
        Char_SetState(body, PITCHER_STATE_FIELDING);
        if (gPlayState.ballFielder != FIELDSLOT_PITCHER) Fielder_SetBallFielder(FIELDSLOT_PITCHER);
      }
      break;
    case PITCHER_STATE_TO_RUBBER:
    case 35:
      UpdateToRubber(player);
      break;
    case PITCHER_STATE_ON_RUBBER:
      UpdateOnRubber(player);
      break;
    case PITCHER_STATE_SIGN:
      UpdateSign(player);
      break;
    case PITCHER_STATE_SET:
      look = UpdateSet(player);
      break;
    case PITCHER_STATE_DELIVERING:
      UpdateDelivering(player);
      break;
    case PITCHER_STATE_AFTER_PITCH:
      UpdateAfterPitch(player);
      break;
    case PITCHER_STATE_PICKOFF:
      UpdatePickoff(player);
      break;
    case PITCHER_STATE_FIELDING:
      UpdateFielding(player);
      break;
    default:
      break;
  }
  if (look) Pitcher_UpdateRunnerLook();
}

void Pitcher_PlayAction(i32 actionId) {
  Player* pitcher = Pitcher();
  if (!pitcher || !pitcher->character) return;
  Char_PlayAction(pitcher->character, actionId, ThrowsLeft(pitcher) ? 1 : 0, 1.0f);
}

int Pitcher_IsFromStretch() {
  if (RunnerPresent(1) || RunnerPresent(2) || RunnerPresent(3)) return 1;
  const PitchingState* st = State();
  if (!st || st->windupMotion == 0) return 1;
  return ZivAzuz() ? 1 : 0;
}

i32 Pitcher_GetStanceMotion(Player* player) {
  const PlayerRecord* r = player ? player->record : nullptr;
  if (!r) return 0;
  if (Pitcher_IsFromStretch()) return Motion_GetPitcherStyleMotion(PR_GetI8(r, PR_ARM_SLOT_STYLE) + 60);
  return Motion_GetPitcherStyleMotion(PR_GetI8(r, PR_WINDUP_STYLE));
}

f32 Pitcher_GetEnergyFactor(const PitchingState* state) {
  const f32 energy = state->energy > 0.0f ? state->energy : 0.0f;
  return state->energyScale * std::sqrt(energy);
}

void Pitcher_ComputeLocationError(PitchingState* state) {
  const f32 base = ComputerFielding() ? 0.65f : Tuning_GetValue(12);
  f32 error = base * (1.0f - 0.4f * state->control) * (2.0f - Pitcher_GetEnergyFactor(state));
  if (error < 0.0f) error = 0.0f;
  if (error > 1.25f) error = 1.25f;
  state->locationError = error;
}

void Pitcher_DrainEnergy(f32 effort) {
  PitchingState* st = State();
  if (!st || st->pitchOut) return;
  const TeamControl* control = Team_GetControl(FieldingTeam);
  if (!control || ReadLE32(control->bytes + TEAMCONTROL_FATIGUE) == 0 || ZivAzuz()) return;
  st->energy -= st->energyDrop * (1.0f + 0.25f * effort * effort);
  if (st->energy < 0.0f) st->energy = 0.0f;
  Player* pitcher = Pitcher();
  if (pitcher && pitcher->record) StatsDB_SetEnergy(pitcher->record, st->energy);
}

void Pitcher_ApplyLocationError(Vec3* target, PitchingState* st) {
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const bool left = batter && batter->batter && batter->batter->batsLeftNow;
  const f32 side = left ? -1.0f : 1.0f;  // toward the batter: x - 0.5, y + 0.5 for a right-handed one
  *target = st->aimPoint;
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(st->aimPoint, &u, &v);
  const f32 towardU = left ? -u : u;
  if (!st->pitchOut && towardU <= -2.0f) {
    st->beanBall = 1;
    target->x -= 0.5f * side;
    target->y += 0.5f * side;
  }
  if (!st->pitchOut && !st->beanBall) {
    const i32 type = st->selectedSlot >= 0 && st->selectedSlot < PITCHING_SLOTS ? st->slots[st->selectedSlot].type : 0;
    f32 e = st->locationError;
    if (type == 0) e *= 0.75f;
    if (type == 5) e *= 1.25f;
    f32 effortScale = 0.7f + 1.3f * st->effort;
    effortScale = effortScale < 0.5f ? 0.5f : effortScale > 1.5f ? 1.5f : effortScale;
    e *= effortScale;
    auto edge = [](f32 x) {
      f32 c = 1.0f - std::fabs(1.0f - std::fabs(x));
      return c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
    };
    const f32 a = edge(u), b = edge(v);
    f32 c = a <= b ? b + 0.25f * a : a + 0.25f * b;
    c = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
    if (c > 0.0f) {
      const f32 length = std::sqrt(u * u + v * v);
      const f32 du = length > 0.0f ? u / length : 0.0f;
      const f32 dv = length > 0.0f ? v / length : 0.0f;
      const f32 s = 2.0f * Game_RandomFloat(kTag, 560) - 1.0f;
      const f32 across = c * e * s * du;
      target->x += 0.7071f * across;
      target->y -= 0.7071f * across;
      target->z += 1.5f * c * e * s * dv;
    }
    const f32 length = e * (1.0f - c) * Game_RandomFloat(kTag, 569);
    const f32 t = 6.2831855f * Game_RandomFloat(kTag, 570);
    target->x += 0.7071f * length * std::cos(t);
    target->y -= 0.7071f * length * std::cos(t);
    target->z += length * std::sin(t);
  }
  if (st->pitchOut) {
    target->x = 1.75f * side;
    target->y = -1.75f * side;
    target->z = batter && batter->batter ? batter->batter->zoneTop : 0.0f;
    st->aimPoint = *target;
  }
  if (!st->beanBall) {
    f32 tu = 0.0f, tv = 0.0f;
    Pitcher_WorldToZone(*target, &tu, &tv);
    if ((left ? -tu : tu) < -2.25f) st->beanBall = 1;
  }
  if (st->beanBall) {
    target->x = -2.1f * side;
    target->y = 2.1f * side;
    f32 z = 3.0f + 1.5f * (target->z - 3.0f);
    target->z = z < 0.25f ? 0.25f : z > 5.75f ? 5.75f : z;
  }
}

void Pitcher_ReleasePitch() {
  PitchingState* st = State();
  Player* pitcher = Pitcher();
  if (!st || !pitcher) return;
  if (st->pitchOut) st->menuSelection = 0;
  const i32 slot = st->selectedSlot >= 0 && st->selectedSlot < PITCHING_SLOTS ? st->selectedSlot : 0;
  const PitchSlot& s = st->slots[slot];
  const i32 type = s.type >= 0 ? s.type : 0;
  const PitchType* pt = Pitcher_GetPitchType(type);
  // The energy scale of the pitch: full for a computer side, the bullpen
  // warm-up of a person's pitcher.
  if (ComputerFielding()) {
    st->energyScale = 1.0f;
  } else {
    const i32 id = pitcher->record ? PR_GetI16(pitcher->record, PR_PLAYER_ID) : 0;
    st->energyScale = Bullpen_GetWarmupFraction(id, FieldingTeam->side);
  }
  const f32 e = Pitcher_GetEnergyFactor(st);
  const f32 effort = st->effort;
  f32 speed = kMphToFtPerSecond * s.velocity * (0.9f + 0.1f * e);
  if (type == 0) speed += -4.4f + 8.8f * effort * e;
  speed += -2.2f + 4.4f * Game_RandomFloat(kTag, 594);
  const f32 lo = kMphToFtPerSecond * pt->minSpeed, hi = kMphToFtPerSecond * pt->maxSpeed;
  speed = speed < lo ? lo : speed > hi ? hi : speed;
  speed += 0.5f;

  Ball* ball = &gBall;
  ball->breakA = Vec3{0.0f, 0.0f, 0.0f};
  ball->breakB = Vec3{0.0f, 0.0f, 0.0f};
  const f32 m = s.movement;
  const f32 breakScale = (0.5f + 0.5f * m) * (0.5f + 0.5f * e) * (0.5f + 0.7f * effort);
  const f32 amplitude = (20.0f + 20.0f * m) * pt->wobble * (0.5f + 0.7f * effort);
  const i32 k = Game_RandomInt(kTag, 606) % 8;
  const f32 f = 0.3f + 0.7f * Game_RandomFloat(kTag, 607);
  ball->breakA = Scaled(kWobble[k], amplitude * f);
  ball->breakB = Scaled(kWobble[(k + 2) % 8], amplitude * (1.0f - f));

  Vec3 target;
  Pitcher_ApplyLocationError(&target, st);
  st->targetPoint = target;

  static constexpr f32 kSpeedLevels[4] = {0.75f, 0.83f, 0.91f, 1.0f};
  const TeamControl* batting = BattingTeam ? Team_GetControl(BattingTeam) : nullptr;
  const u8 level = batting ? batting->bytes[TEAMCONTROL_PITCH_SPEED] : 3;
  ball->timeScale = pt->timeFactor * kSpeedLevels[level < 4 ? level : 3];

  const Vec3& axis = ThrowsLeft(pitcher) ? pt->axisLeft : pt->axisRight;
  const Vec3 from = ball->position;
  st->flightSteps = Ball_LaunchPitch(ball, axis, from, target, speed, pt->spin, pt->spinRate, pt->spinAccel, breakScale);
  st->pitchesThrown += 1;
  Pitcher_WorldToZone(target, &st->targetU, &st->targetV);
  pitcher->ball = nullptr;
  if (pitcher->character) pitcher->character->hand = 0;

  Pitcher_DrainEnergy(effort);
  st->aimCell = Pitcher_GetWorldZoneCell(st->aimPoint);
  // Where this pitch was aimed, before the location error: the catcher's
  // passed-ball check and the pitch trace read it from the fielding side.
  if (FieldingTeam) {
    FieldingTeam->pitchAimPoint[0] = st->aimPoint.x;
    FieldingTeam->pitchAimPoint[1] = st->aimPoint.y;
    FieldingTeam->pitchAimPoint[2] = st->aimPoint.z;
  }
}

void Pitcher_UpdateRunnerLook() {
  Player* pitcher = Pitcher();
  PitchingState* st = State();
  if (!pitcher || !pitcher->character || !st) return;
  CharBody* body = pitcher->character;
  i32 base = 0;
  if (RunnerPresent(1) && !RunnerPresent(2)) {
    base = 1;
  } else if (RunnerPresent(2) && !RunnerPresent(3)) {
    base = 2;
  } else if (RunnerPresent(3)) {
    base = 3;
  }
  const bool running = body->lookAt.owner != nullptr;
  if (body->actionState != PITCHER_STATE_SET) {
    if (running && body->framesInState == 0) Char_StopLookAt(body, 0.25f);
  } else if (base != 0) {
    const u8 command = FieldingTeam->command;
    const f32* target = kLookTargets[base - 1][ThrowsLeft(pitcher) ? 1 : 0];
    if (command == 22 && !running) {
      Char_StartLookAt(body, target, 0.25f);
    } else if (running) {
      const TeamControl* control = Team_GetControl(FieldingTeam);
      const PadSlot* pad = control ? Pad_GetSlot(TeamControl_GetController(control)) : nullptr;
      const bool held = pad && pad->latched.held[PAD_BUTTON_L1] != 0;
      if (command == 23 || !held) Char_StopLookAt(body, 0.25f);
    }
  }
  st->watchedRunner = static_cast<u8>(body->lookAt.owner ? base : 0);
}

void Pitcher_PreloadMotions(GameTeam* team) {
  if (!team) return;
  const PitchingState& st = team->pitching;
  const PlayerRecord* r = Lineup_GetPlayerFromPosition(team->side, 1);
  Anim_MakeResident(st.stretchSetMotion);
  Anim_MakeResident(st.stretchDeliveryMotion);
  if (r) Anim_MakeResident(Motion_GetPitcherStyleMotion(PR_GetI8(r, PR_ARM_SLOT_STYLE) + 60));
  if (st.windupMotion != 0) {
    Anim_MakeResident(st.windupMotion);
    if (r) Anim_MakeResident(Motion_GetPitcherStyleMotion(PR_GetI8(r, PR_WINDUP_STYLE)));
  }
}

void Pitcher_ReleaseMotions(GameTeam* team, const PlayerRecord* record) {
  if (!team) return;
  const PitchingState& st = team->pitching;
  Anim_ReleaseResident(st.stretchSetMotion);
  Anim_ReleaseResident(st.stretchDeliveryMotion);
  if (record) Anim_ReleaseResident(Motion_GetPitcherStyleMotion(PR_GetI8(record, PR_ARM_SLOT_STYLE) + 60));
  if (st.windupMotion != 0) {
    Anim_ReleaseResident(st.windupMotion);
    if (record) Anim_ReleaseResident(Motion_GetPitcherStyleMotion(PR_GetI8(record, PR_WINDUP_STYLE)));
  }
}
