// Control of the fielding side: the pitcher's selection and delivery, the
// pitch meter, pick-off throws, the infield's alignment and cover, and the
// control of the fielder who plays the ball (moving, diving or leaping,
// throwing), all driven by the side's control command.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "base/event.h"
#include "camera/camera.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/playbase.h"
#include "play/playbase_neighbours.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

// Turns the fielding side's command of the current step into changes to the pitcher, the fielders
// and the play state. Player_UpdateFieldingControl lets the computer decide first where it may,
// then branches on the play state. Before the pitch the path runs from a chosen pitch slot through
// the set position to the delivery, with the meter advanced on the way, or turns off into a
// pick-off. Once the ball is in play, Player_ControlFielder moves the ball fielder, queues his
// throw and picks his dive. The steps share FieldingTeam, gPlayState, gAIState and the team's
// control state.
constexpr f32 kStep = 1.0f / 60.0f;
constexpr i32 kGameModeZivAzuz = 3;
// Combined with an action id by OR, so ids have to stay below 0x1000.
constexpr i32 kNoBlend = 0x1000;
constexpr u8 kBatterStateAway = 25;  // the batter stepped out of the box
constexpr i32 kActionSquareToBunt = 57;

// The stick is held over a button press (cleared when no button is held).
bool sStickHold = false;
// The bunt defence's own flags, by field slot 2-5.
bool sBuntCover[FIELDSLOT_COUNT];

bool InStates(u8 state, std::initializer_list<u8> states) {
  for (u8 s : states)
    if (state == s) return true;
  return false;
}
bool ZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }
bool FirstStep() { return gGame.framesInState == 0; }

CharBody* Body(i32 slot) {
  Player* p = FieldSlot_GetPlayer(slot);
  return p ? p->character : nullptr;
}
// An empty slot reads as state 0, which other loops here also treat as a character to skip.
u8 ActionState(i32 slot) {
  const CharBody* b = Body(slot);
  return b ? b->actionState : 0;
}

Player* BallFielder() {
  return gPlayState.ballFielder >= 0 ? FieldSlot_GetPlayer(gPlayState.ballFielder) : nullptr;
}

// Reads a 32-bit word at a byte offset in the control record. Without a team or control it gives
// 0, so the options tested through it count as off.
i32 TeamWord(const GameTeam* team, u32 offset) {
  return team && team->control ? static_cast<i32>(ReadLE32(team->control->bytes + offset)) : 0;
}

void SetMode(i32 slot, i32 mode) {
  if (Player* p = FieldSlot_GetPlayer(slot); p && p->fielder) Fielder_SetAlignment(p, mode);
}
// Gives -1 when the slot has no fielder, which equals none of the modes compared here.
i32 Mode(i32 slot) {
  const Player* p = FieldSlot_GetPlayer(slot);
  return p && p->fielder ? p->fielder->mode : -1;
}

// The meter's start latches the aim. A person's aim target becomes the
// point the pitcher's release aims at; the computer's pitch choice has
// written its own there (its side has no stick aim to latch).
void LatchAim(GameTeam* team) {
  TeamControlState* st = Team_GetControlState(team);
  // aimTarget keeps following the cursor through Player_UpdatePitchAimRumble; the latched copy
  // holds the aim as it was at the meter's start.
  for (int i = 0; i < 3; ++i) st->aimTargetLatched[i] = st->aimTarget[i];
  if (!Team_IsComputer(team)) team->pitching.aimPoint = Vec3{st->aimTarget[0], st->aimTarget[1], st->aimTarget[2]};
}

// The pitcher is ready to come set (play state 10).
bool PitcherReady() {
  const CharBody* p = Body(FIELDSLOT_PITCHER);
  if (!p || p->actionState != PITCHER_STATE_ON_RUBBER) return false;
  const i32 a = p->actionId;
  // These actions count as ready at once. 260 and 269 wait until the batter's animation is half
  // played, and any other action waits for the pitcher's own to end.
  if (a == 259 || a == 261 || a == 268 || a == 270) return true;
  if (a == 260 || a == 269) {
    const CharBody* batter = Body(FIELDSLOT_BATTER);
    return batter && Char_GetAnimFraction(batter) >= 0.5f;
  }
  return Char_IsAnimDone(p) != 0;
}

// The bunt defence of play state 14 and its undoing in 15.
constexpr i32 kBuntSlots[4] = {FIELDSLOT_FIRST_BASE, FIELDSLOT_THIRD_BASE, FIELDSLOT_SECOND_BASE, FIELDSLOT_SHORTSTOP};
// Paired by index with kBuntSlots: first and third base take mode 8, second base 5 and the
// shortstop 7. Both arrays must keep the same order.
constexpr i32 kBuntModes[4] = {8, 8, 5, 7};

// Runs on each step of the released state in which the batter is squared to bunt, so a repeat must
// do no more than write the same values again.
void SetBuntDefence() {
  for (int i = 0; i < 4; ++i) {
    if (!FieldSlot_GetPlayer(kBuntSlots[i])) continue;
    SetMode(kBuntSlots[i], kBuntModes[i]);
    sBuntCover[kBuntSlots[i]] = true;
  }
}

void UndoBuntDefence() {
  for (int i = 0; i < 4; ++i) {
    // Only a fielder still in his bunt mode goes back to mode 2; one who has been given another
    // mode since keeps it.
    if (Mode(kBuntSlots[i]) == kBuntModes[i]) SetMode(kBuntSlots[i], 2);
    sBuntCover[kBuntSlots[i]] = false;
  }
}

// Ziv Azuz: the pitcher's idle motions between batters.
void UpdateDuelPitcher(GameTeam* team) {
  Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  CharBody* body = pitcher ? pitcher->character : nullptr;
  if (!body) return;
  const PadInput* pad = Team_GetPad(team);
  const u8 ps = gGame.playState;
  if (ps == 9 || ps == 10) {
    // The pick is made before the buttons are read, so it happens on each step of these two
    // states; moving it into the branch would change how often it is called.
    const i32 motion = Team_PickRandomMotion();
    if (pad && pad->pressed[PAD_BUTTON_R2] && !Team_IsRandomMotion(body->motionId)) {
      Char_PlayMotion(body, motion, pitcher->fielder ? static_cast<i32>(pitcher->fielder->throwsLeft) : 0, 1.0f);
    } else if (pad && pad->pressed[PAD_BUTTON_L2]) {
      OrganPA_PlayVisitorTune();
    }
  }
  // The pitcher goes back to the rubber when an idle motion has ended, or at once when a pitch or
  // confirm command arrives, even in the middle of a motion.
  if ((Team_IsRandomMotion(body->motionId) && Char_IsAnimDone(body)) || team->command == FLDCMD_PITCH ||
      team->command == FLDCMD_CONFIRM) {
    Char_PlaceAt(body, PITCHER_RUBBER_X, PITCHER_RUBBER_Y, 0.0f, body->facing);
    const f32 home[3] = {0.0f, 0.0f, 0.0f};
    Player_TurnToward(pitcher, home, MATH_PI);
    // 263 is one of the two actions from which PLAYSTATE_PITCHER_SET lets the delivery start.
    Char_PlayAction(body, 263 | kNoBlend, pitcher->fielder ? static_cast<i32>(pitcher->fielder->throwsLeft) : 0, 1.0f);
  }
}

void ClearPlayWords() {
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->character || p->character->actionState == 0 || !p->fielder) continue;
    // The catch in progress is the fielder's commitment.
    p->fielder->assistTimer = 0.0f;
    p->fielder->committed = 0;
    sBuntCover[slot] = false;
  }
}

// The dive or leap of command 16.
void ChooseDive(Player* player) {
  // The caller has checked that the player has a fielder part and a character. Nothing is played
  // here: the choice is left in pendingMotion, with catchKind, jumpPending or divePending telling
  // which sort it is. A wall jump is tried first, then a leap for a slow fielder, then dives and
  // lunges.
  PlayerFielder* f = player->fielder;
  CharBody* b = player->character;
  i32 count = 0;
  CatchMatch m{};
  if (Team_HasWallInFront(player)) {
    const CatchMotionEntry* t = Fielder_GetCatchTable(CATCH_TABLE_WALL_JUMPS, &count);
    Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 0, 0, 400.0f, 1, 0);
    if (m.found) {
      f->pendingMotion = static_cast<u16>(m.motion);
      f->catchMissDistance = m.missDistance;
      f->catchKind = FIELDER_CATCH_WALL;
      return;
    }
  }
  // Horizontal speed only. A velocity of (1.2, 1.2) gives about 1.7, below 2.0, so the fielder
  // leaps with motion 762 without a search for a matching catch.
  const f32 speed = std::sqrt(b->velocity[0] * b->velocity[0] + b->velocity[1] * b->velocity[1]);
  if (speed < 2.0f) {
    f->jumpPending = 1;
    f->pendingMotion = 762;
    return;
  }
  // A search that finds nothing is repeated with one argument changed from 1 to 0, so a match from
  // the first pass has priority.
  auto match = [player](i32 table, CatchMatch* out) {
    i32 n = 0;
    const CatchMotionEntry* t = Fielder_GetCatchTable(table, &n);
    Fielder_ComputeIntercept(player, t, out, n, 0, 1, 0, 0, 10.0f, 0, 0);
    if (!out->found) Fielder_ComputeIntercept(player, t, out, n, 0, 0, 0, 0, 10.0f, 0, 0);
  };
  CatchMatch a{}, bm{};
  match(CATCH_TABLE_DIVES_ALL, &a);
  bool refined = false;
  // For these two motions the long dives are searched if the ball is more than 2.0 farther from
  // the fielder than the glove. With the glove at 7.0 and the ball at 9.5, 9.5 is above 9.0 and
  // the search is made again.
  if (a.found && (a.motion == 872 || a.motion == 881)) {
    const f32 ballD = std::hypot(a.ballPoint.x - b->position[0], a.ballPoint.y - b->position[1]);
    const f32 gloveD = std::hypot(a.glovePoint.x - b->position[0], a.glovePoint.y - b->position[1]);
    if (ballD > gloveD + 2.0f) {
      match(CATCH_TABLE_DIVES_LONG, &a);
      refined = true;
    }
  }
  // Here the glove would be more than 2.0 above the ball, so another table is searched: the short
  // dives after the long-dive search, otherwise the medium ones.
  if (a.found && (a.motion == 586 || a.motion == 587) && a.glovePoint.z > a.ballPoint.z + 2.0f)
    match(refined ? CATCH_TABLE_DIVES_SHORT : CATCH_TABLE_DIVES_MEDIUM, &a);
  match(CATCH_TABLE_LUNGES, &bm);
  const CatchMatch* taken = nullptr;
  // A dive wins when it is the only match or the ball is met below 3.0; a lunge wins when it is
  // the only match or the dive's ball point is above 10.0. In between the smaller miss decides: at
  // height 5.0, misses of 1.2 for the dive and 0.8 for the lunge give the lunge. Equal misses also
  // give the lunge.
  if (a.found && (!bm.found || a.ballPoint.z < 3.0f)) {
    taken = &a;
  } else if (bm.found && (!a.found || a.ballPoint.z > 10.0f)) {
    taken = &bm;
  } else if (a.found && bm.found) {
    taken = a.missDistance < bm.missDistance ? &a : &bm;
  }
  // Without a match the fielder is left as he was and the command has no effect.
  if (!taken) return;
  f->pendingMotion = static_cast<u16>(taken->motion);
  f->catchMissDistance = taken->missDistance;
  f->divePending = 1;
}

// Tests for a frame 0.3 wide around the zone. (1.0, 0.0) lies on it, while (0.0, 0.0) is inside
// and (1.3, 0.0) outside. The second test of each strip cuts it off at the frame's corners.
bool OnBand(f32 u, f32 v) {
  const bool uEdge = (u >= -1.25f && u <= -0.95f) || (u >= 0.95f && u <= 1.25f);
  const bool vEdge = (v >= -1.15f && v <= -0.85f) || (v >= 0.95f && v <= 1.25f);
  return (uEdge && v >= -1.15f && v <= 1.25f) || (vEdge && u >= -1.25f && u <= 1.25f);
}

}  // namespace

int Team_HasWallInFront(const Player* player) {
  if (!player || !player->character) return 0;
  const f32* p = player->character->position;
  const f32 from[3] = {p[0], p[1], p[2] + 3.0f};
  StadiumWallHit hit{};
  // Starts far beyond the 20.0 limit, so a cast that leaves the distance untouched counts as no
  // wall.
  hit.distance = 1.0e9f;
  Stadium_CastWallRay(from, &hit, player->character->facing);
  return hit.distance <= 20.0f ? 1 : 0;
}

void Player_UpdateFieldingControl() {
  GameTeam* team = FieldingTeam;
  if (!team) return;
  const PadInput* pad = Team_GetPad(team);
  if (!pad || !Pad_AnyButtonHeld(team->control ? TeamControl_GetController(team->control) : -1)) sStickHold = false;
  const u8 ps = gGame.playState;
  // The computer's fielding decisions; a person's side gets them too while
  // the ball fielder's assist timer runs or the ball is about to reach him.
  if (Team_IsComputer(team)) {
    // Called before the switch, so that what it decides can be acted on in the same step.
    AI_UpdateFieldingSide();
  } else if (InStates(ps, {17, 18, 24})) {
    Player* f = BallFielder();
    if (f && f->fielder && f->fielder->assistTimer > 0.0f) {
      f->fielder->assistTimer -= kStep;
      AI_UpdateFieldingSide();
    } else if (gBall.state != BALL_STATE_HELD && gAIState.framesToIntercept < 30) {
      // One step's worth of time: this step the computer helps and a reselect command is refused,
      // and the next step still finds the timer above zero and runs it down. After that the
      // distance to the intercept is tested again, so help goes on while the ball is close.
      if (f && f->fielder) f->fielder->assistTimer = kStep;
      AI_UpdateFieldingSide();
    }
  }
  Team_UpdateIdleTimer(team);
  if (ZivAzuz()) UpdateDuelPitcher(team);
  PitchingState* pitching = &team->pitching;
  switch (ps) {
    case PLAYSTATE_PITCHER_SCENE:
      if (FirstStep())
        for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot)
          if (CharBody* b = Body(slot)) Char_SetState(b, FIELDER_STATE_SET_UP);
      [[fallthrough]];
    case PLAYSTATE_RESET:
      // The limit is just above one step of 1/60 s, so a time of 0 or one step passes and two
      // steps, 0.033, do not. A reset that follows the pitcher scene is skipped, because the scene
      // falls through to this same test and has placed the fielders already.
      if (gGame.previousPlayState != PLAYSTATE_PITCHER_SCENE && gGame.timeInState <= 0.01667f) {
        PlayBase_SetInfieldAlignment();
        Fielder_PlaceAtDefaultPositions();
      }
      break;
    case PLAYSTATE_BATTER_READY:
      // A slot of -1 and a menu value of 255 mean that nothing is chosen; the same pair is written
      // wherever the selection is cleared.
      pitching->selectedSlot = -1;
      pitching->menuSelection = 255;
      break;
    case PLAYSTATE_PITCH_SETUP: {
      gPlayState.throwTargetBase = 0;
      if (FirstStep()) {
        pitching->selectedSlot = -1;
        pitching->menuSelection = 255;
        PlayBase_SetInfieldAlignment();
        gPlayState.fielderByHand = 0;
        gPlayState.stealWord = 0;
      } else if (gPlayState.stealWord) {
        // A set stealWord causes one realignment and is then cleared, so the infield isn't
        // realigned on each step.
        PlayBase_SetInfieldAlignment();
        gPlayState.stealWord = 0;
      }
      // In this state the call only zeroes the meter, which is what allows it to start again for
      // the next pitch.
      Player_UpdatePitchMeter();
      if (ActionState(FIELDSLOT_BATTER) == kBatterStateAway) break;
      // The choice and the request are separate branches: the command stores the slot and centres
      // the aim, and the set position is requested on a later step at the earliest, once the
      // pitcher is ready.
      if (pitching->selectedSlot < 0 && team->command == FLDCMD_PITCH) {
        pitching->selectedSlot = team->commandTarget;
        team->aimCursor[0] = team->aimCursor[1] = 0.0f;
      } else if (pitching->selectedSlot >= 0 && PitcherReady()) {
        Game_RequestPlayState(PLAYSTATE_PITCHER_SET);
      }
      break;
    }
    case PLAYSTATE_PITCHER_SET: {
      if (gPlayState.stealWord) {
        PlayBase_SetInfieldAlignment();
        gPlayState.stealWord = 0;
      }
      if (team->command == FLDCMD_METER_START) LatchAim(team);
      Player_UpdatePitchMeter();
      if (ActionState(FIELDSLOT_BATTER) == kBatterStateAway) break;
      bool requested = false;
      const CharBody* p = Body(FIELDSLOT_PITCHER);
      if (p && p->actionState == PITCHER_STATE_SET && (p->actionId == 263 || p->actionId == 267)) {
        TeamControlState* st = Team_GetControlState(team);
        // The delivery starts once the come-set motion ends: at once while
        // the meter runs, else on the confirming command.
        if (st->meterRunning) {
          if (Char_IsAnimDone(p)) {
            Game_RequestPlayState(PLAYSTATE_DELIVERY);
            requested = true;
          }
        } else if (team->command == FLDCMD_CONFIRM && Char_IsAnimDone(p)) {
          // Marks a delivery started by the confirm command, without a running meter.
          st->deliveryConfirmed = 1;
          Game_RequestPlayState(PLAYSTATE_DELIVERY);
          requested = true;
        }
      }
      // A pick-off is refused on a step that has already requested the delivery; otherwise two
      // play states would be requested in the same step.
      if (!requested && Player_HasRunnerOnBase() && team->command == FLDCMD_THROW &&
          Player_IsRunnerAtBase(team->commandArgument))
        Player_PickOff();
      break;
    }
    case PLAYSTATE_PICKOFF:
      // Player_PickOff moves the cover only when nobody was holding the base. This later reset
      // moves it in either case, and sends the catcher too if camera mode 12 has just begun.
      if (gGame.framesInState == 5) {
        Player_ResetInfieldCover();
        if (GameCam_GetMode() == 12 && GameCam_GetTimeInMode() == 0.0f) {
          if (CharBody* c = Body(FIELDSLOT_CATCHER)) Char_SetState(c, FIELDER_STATE_ACTIVE);
          SetMode(FIELDSLOT_CATCHER, 8);
        }
      }
      break;
    case PLAYSTATE_DELIVERY:
      ClearPlayWords();
      // A base left over from the last play would make Player_ContinueThrow throw without a
      // command as soon as a fielder has the ball.
      gAIState.cutoffBase = 0;
      gAIState.cutoff = false;
      Player_SetStealCover();
      if (team->command == FLDCMD_METER_START) LatchAim(team);
      Player_UpdatePitchMeter();
      break;
    case PLAYSTATE_RELEASED:
      Player_SetStealCover();
      if (const CharBody* b = Body(FIELDSLOT_BATTER); b && b->actionId == kActionSquareToBunt) SetBuntDefence();
      break;
    case PLAYSTATE_PITCH_RESULT:
      UndoBuntDefence();
      // The catcher must become the ball fielder before the next call, which acts on whoever holds
      // that role.
      Fielder_SetBallFielder(FIELDSLOT_CATCHER);
      Player_ControlFielder();
      pitching->selectedSlot = -1;
      pitching->menuSelection = 255;
      break;
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR:
    case PLAYSTATE_BALL_LOOSE:
      Player_ControlFielder();
      break;
    case PLAYSTATE_BALL_HELD:
      if (FirstStep()) Fielder_OnPlayState(PLAYSTATE_BALL_HELD);
      Player_ControlFielder();
      break;
    case PLAYSTATE_HOME_RUN:
      if (FirstStep()) {
        Fielder_OnPlayState(PLAYSTATE_HOME_RUN);
        Fielder_OnPlayState(PLAYSTATE_GROUND_RULE_DOUBLE);
      }
      break;
    case PLAYSTATE_GROUND_RULE_DOUBLE:
      if (FirstStep()) Fielder_OnPlayState(PLAYSTATE_GROUND_RULE_DOUBLE);
      break;
    default:
      break;
  }
}

void Player_UpdatePitchMeter() {
  GameTeam* team = FieldingTeam;
  if (!team) return;
  TeamControlState* st = Team_GetControlState(team);
  const u8 ps = gGame.playState;
  if (ps == PLAYSTATE_PITCH_SETUP) {
    st->meterRunning = 0;
    st->meterHeld = 0.0f;
    st->meterResult = 0.0f;
    return;
  }
  if (ps != PLAYSTATE_PITCHER_SET && ps != PLAYSTATE_DELIVERY) return;
  const bool computer = Team_IsComputer(team) != 0;
  // The meter starts only from zero, so after a stop a second start command is ignored until the
  // next pitch setup clears it.
  if (team->command == FLDCMD_METER_START && st->meterHeld == 0.0f) {
    st->meterRunning = 1;
    // The computer's result is its chosen effort. It returns below before the power is worked out,
    // so its effort is not overwritten.
    if (computer) st->meterResult = team->pitching.effort;
  }
  if (st->meterRunning) st->meterHeld += kStep;
  if (team->command == FLDCMD_METER_STOP) st->meterRunning = 0;
  if (computer) return;
  // Power stays 0 for the first 0.15 s and reaches 1 at 0.55 s; holding for 0.35 s gives 0.5.
  f32 power = 2.5f * (st->meterHeld - 0.15f);
  power = power < 0.0f ? 0.0f : power > 1.0f ? 1.0f : power;
  st->meterPower = power;
  const f32 energy = team->pitching.energy;
  // Lower energy makes the same power count for more effort: 0.5 at energy 0.8 gives 0.625, and at
  // energy 0.5 already the full 1. Energy of zero or less gives 1 and avoids the division.
  f32 result = energy > 0.0f ? power / energy : 1.0f;
  result = result < 0.0f ? 0.0f : result > 1.0f ? 1.0f : result;
  st->meterResult = result;
  team->pitching.effort = result;
}

void Player_ResetInfieldCover() {
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_LEFT_FIELD; ++slot)
    if (CharBody* b = Body(slot)) Char_SetState(b, FIELDER_STATE_ACTIVE);
  SetMode(FIELDSLOT_FIRST_BASE, 5);
  // One middle infielder at most is given mode 6. The shortstop gets it if he was in mode 10,
  // which Player_PickOff reads as holding second base; otherwise the second baseman does, and a
  // mode 6 already held by either stays.
  if (Mode(FIELDSLOT_SHORTSTOP) != 6 && Mode(FIELDSLOT_SECOND_BASE) != 6) {
    if (Mode(FIELDSLOT_SHORTSTOP) == 10) {
      SetMode(FIELDSLOT_SHORTSTOP, 6);
    } else {
      SetMode(FIELDSLOT_SECOND_BASE, 6);
    }
  }
  SetMode(FIELDSLOT_THIRD_BASE, 7);
}

void Player_PickOff() {
  GameTeam* team = FieldingTeam;
  if (!team) return;
  const i32 base = team->commandArgument;
  // Only first to third are accepted; home is not a pick-off base.
  if (base < 1 || base > 3) return;
  BaseRunner_ClearForces();
  // Modes 9, 10 and 11 mean that a fielder holds first, second and third. If one already holds the
  // target base the cover is left alone for now.
  bool holding = false;
  if (base == 1) holding = Mode(FIELDSLOT_FIRST_BASE) == 9;
  if (base == 2) holding = Mode(FIELDSLOT_SECOND_BASE) == 10 || Mode(FIELDSLOT_SHORTSTOP) == 10;
  if (base == 3) holding = Mode(FIELDSLOT_THIRD_BASE) == 11;
  if (!holding) Player_ResetInfieldCover();
  gPlayState.throwTargetBase = static_cast<u8>(base);
  gPlayState.throwWord = 0;
  if (CharBody* p = Body(FIELDSLOT_PITCHER)) Char_SetState(p, PITCHER_STATE_PICKOFF);
  Event_Post(EVT_THROW_TO_BASE, static_cast<u32>(base), 0);
  // No one is the ball fielder while the throw is on its way, so BallFielder gives null.
  Fielder_SetBallFielder(-1);
  Replay_StartRecording();
  gGame.settleTimer = 0.0f;
  Game_RequestPlayState(PLAYSTATE_PICKOFF);
}

int Player_IsRunnerAtBase(i32 base) {
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    // Characters in state 0 or in action 15 don't count as runners.
    if (!p || !p->character || !p->runner || p->character->actionState == 0 || p->character->actionId == 15) continue;
    // A runner between bases counts at both: one who left first for second is found for base 1 and
    // for base 2.
    if (p->runner->lastBase == base || p->runner->runningTo == base) return 1;
  }
  return 0;
}

void Player_AutoSelectFielder() {
  // Without a predicted interception the current ball fielder is kept.
  if (gAIState.interceptingFielder < 0) return;
  const i32 slot = PlayBase_FindBestFielder(1, 0, 0, 0);
  if (slot < 0) return;
  Fielder_SetBallFielder(slot);
  gPlayState.fielderByHand = 1;
}

void Player_ControlFielder() {
  GameTeam* team = FieldingTeam;
  Player* fielder = BallFielder();
  if (!team || !fielder || !fielder->fielder) return;
  const u8 ps = gGame.playState;
  // Reselecting is refused while the computer assists the fielder, so he isn't swapped in the
  // middle of its help.
  if (InStates(ps, {17, 18, 24}) && team->command == FLDCMD_RESELECT && fielder->fielder->assistTimer <= 0.0f) {
    const i32 mode = GameCam_GetMode();
    if (mode != 14 && mode != 15) Player_AutoSelectFielder();
    // The selection may have changed the ball fielder, so he is read again; the old pointer would
    // send the move to the former one.
    fielder = BallFielder();
    if (!fielder || !fielder->fielder) return;
  }
  PlayerFielder* f = fielder->fielder;
  if (team->command == FLDCMD_MOVE) {
    for (int i = 0; i < 3; ++i) f->target[i] = team->commandPoint[i];
    // Smart fielding replaces the commanded point only for a person's side and only in these two
    // states; the computer's own points are used as given.
    if ((ps == PLAYSTATE_BALL_IN_FLIGHT || ps == PLAYSTATE_LANDED_FAIR) && !Team_IsComputer(team) &&
        TeamWord(team, TEAMCONTROL_SMART_FIELDING) != 0) {
      Vec3 target;
      PlayBase_GetRunTarget(&target, fielder, Vec3{team->commandPoint[0], team->commandPoint[1], team->commandPoint[2]});
      f->target[0] = target.x;
      f->target[1] = target.y;
      f->target[2] = target.z;
    }
    f->gait = team->commandDetail;
  }
  // Called whatever the command is, because a cutoff base from the computer's state can start a
  // throw without one.
  Player_ContinueThrow();
  // A fielder who has the ball doesn't dive.
  if (team->command == FLDCMD_DIVE && !fielder->ball && fielder->character) ChooseDive(fielder);
}

void Player_ContinueThrow() {
  GameTeam* team = FieldingTeam;
  Player* fielder = BallFielder();
  // A throw already queued is left alone, so a later command can't change its base.
  if (!team || !fielder || !fielder->fielder || !fielder->ball || fielder->fielder->throwQueued) return;
  if (team->command != FLDCMD_THROW && gAIState.cutoffBase == 0) return;
  i32 base = team->commandArgument;
  // A throw command goes before the cutoff base. With smart throwing a nonzero base from
  // PlayBase_GetThrowBase replaces the commanded one, and 0 keeps it.
  if (team->command == FLDCMD_THROW) {
    if (TeamWord(team, TEAMCONTROL_SMART_THROW) != 0) {
      const i32 smart = PlayBase_GetThrowBase();
      if (smart != 0) base = smart;
    }
  } else {
    base = gAIState.cutoffBase;
  }
  // Also keeps the index into kAIBasePoints below within bases 1 to 4.
  if (base < 1 || base > 4) return;
  if (PlayBase_CanThrowTo(base)) {
    fielder->fielder->throwQueued = 1;
    fielder->fielder->queuedBase = static_cast<i8>(base);
  } else if (Team_IsComputer(team)) {
    // A computer fielder who can't make the throw gets a move command to the base instead; for a
    // person nothing is queued.
    team->command = FLDCMD_MOVE;
    team->commandPoint[0] = kAIBasePoints[base].x;
    team->commandPoint[1] = kAIBasePoints[base].y;
    team->commandPoint[2] = kAIBasePoints[base].z;
  }
}

void Player_UpdatePitchAimRumble() {
  GameTeam* team = FieldingTeam;
  if (!team || !FieldSlot_GetPlayer(FIELDSLOT_BATTER)) return;
  TeamControlState* st = Team_GetControlState(team);
  Team_UpdatePitchAim();
  // Must follow Team_UpdatePitchAim, so the target comes from this step's cursor. The vibration
  // setting is tested only afterwards, so the aim works with vibration off.
  Team_ZoneToWorld(team->aimCursor, st->aimTarget, 0.8f, 0.8f, 1.0f);
  if (TeamWord(team, TEAMCONTROL_VIBRATION) == 0) return;
  if (gGame.playState != PLAYSTATE_PITCHER_SET && gGame.playState != PLAYSTATE_DELIVERY) return;
  if (OnBand(team->aimCursor[0], team->aimCursor[1])) {
    const i32 controller = team->control ? TeamControl_GetController(team->control) : -1;
    // The first four steps on the frame rumble at 1.0 and later ones at 0.35. Leaving the frame
    // resets the count, so coming back starts strong again.
    Pad_Rumble(controller, 5, 1.0f, st->rumbleSteps < 4 ? 1.0f : 0.35f);
    st->rumbleSteps += 1;
  } else {
    st->rumbleSteps = 0;
  }
}

i32 Player_SelectPitchByButton() {
  GameTeam* team = FieldingTeam;
  const PadInput* pad = Team_GetPad(team);
  if (!team || !pad) return -1;
  // The position in this list is the pitch slot: cross is slot 0 and R1 slot 4.
  static constexpr i32 kButtons[PITCHING_SLOTS] = {PAD_BUTTON_CROSS, PAD_BUTTON_CIRCLE, PAD_BUTTON_SQUARE,
                                                   PAD_BUTTON_TRIANGLE, PAD_BUTTON_R1};
  i32 slot = -1;
  // The first match in list order wins, so cross and circle pressed together give slot 0.
  for (i32 i = 0; i < PITCHING_SLOTS && slot < 0; ++i)
    if (pad->pressed[kButtons[i]]) slot = i;
  if (slot < 0) return -1;
  // A negative type marks a slot without a pitch. Pressing its button selects nothing and makes
  // the pitcher play action 259 or 268 instead.
  if (team->pitching.slots[slot].type >= 0) return slot;
  Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  CharBody* body = pitcher ? pitcher->character : nullptr;
  // In Ziv Azuz an idle motion in progress is not interrupted.
  if (!body || (ZivAzuz() && Team_IsRandomMotion(body->motionId))) return -1;
  // Neither action is started again while one of them is current, so repeated presses don't
  // restart it.
  if (body->actionId != 259 && body->actionId != 268) Pitcher_PlayAction(Pitcher_IsFromStretch() ? 259 : 268);
  return -1;
}
