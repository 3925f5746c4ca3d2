// The batter at the plate: set-up at game start and for each new batter,
// the box, the batting order, and the per-step machine that moves his
// character through the pitch. Every batter action and motion is played
// mirrored when he bats left, with the active bat re-attached to his hands.
#include <initializer_list>
#include <utility>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "anim/animtables.h"
#include "base/event.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/batter.h"
#include "play/batter_local.h"
#include "play/batter_neighbours.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "render/stadium.h"

namespace {
// Character action states of the batter.
constexpr i32 ST_BOX = 2;
constexpr i32 ST_READY = 6;
constexpr i32 ST_SWING = 7;
constexpr i32 ST_BUNT = 8;
constexpr i32 ST_CHECK = 9;
constexpr i32 ST_AFTER = 10;
constexpr i32 ST_TO_FIRST = 11;
constexpr i32 ST_RUNNING = 19;
constexpr i32 ST_BETWEEN = 25;
constexpr i32 ST_AVOID = 26;
constexpr i32 ST_LEAVING = 31;
constexpr i32 ST_RESET = 34;

// Batting commands (the batting team's control command).
constexpr u8 CMD_BATTER_READY = 17;
constexpr u8 CMD_SWING = 18;
constexpr u8 CMD_SWING_RELEASED = 19;
// Unlike the commands above, this one is looked for in the fielding team's command.
constexpr u8 CMD_PITCHER_STEPS_OFF = 7;

// The box points (ft) and facings (rad) of a right- and a left-handed batter.
constexpr f32 BOX_RIGHT[2] = {-1.9f, 2.2f};
// This is the right-hander's point with x and y exchanged, which lets Batter_IsInBox test both
// sides against one range.
constexpr f32 BOX_LEFT[2] = {2.2f, -1.9f};
// In degrees the two facings are -40 and 130.
constexpr f32 FACING_RIGHT = -0.6981317f;
constexpr f32 FACING_LEFT = 2.268928f;

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 ONLINE_GAME_MODE = 6;

// The shared head look-at target (one for the game).
f32 sLookTarget[3];

u8 CurrentPlayState() { return gGame.playState; }
i32 Frames() { return gGame.framesInState; }
bool InStates(u8 p, std::initializer_list<u8> states) {
  for (u8 s : states)
    if (p == s) return true;
  return false;
}
bool IsZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

BatObject* ActiveBat() { return &gGameBats[0]; }

const PadInput* BattingPad() {
  // Without a batting team, a control or a controller index from 0 to 3 there is no pad. The three
  // button tests below then answer false, so their callers need no check of their own.
  if (!BattingTeam || !BattingTeam->control) return nullptr;
  const i32 index = TeamControl_GetController(BattingTeam->control);
  if (index < 0 || index > 3) return nullptr;
  const PadSlot* slot = Pad_GetSlot(index);
  return slot ? &slot->latched : nullptr;
}
bool Pressed(i32 button) {
  const PadInput* pad = BattingPad();
  return pad && pad->pressed[button];
}
bool Released(i32 button) {
  const PadInput* pad = BattingPad();
  return pad && pad->released[button];
}
bool Held(i32 button) {
  const PadInput* pad = BattingPad();
  return pad && pad->held[button];
}

u8 Command() { return BattingTeam ? BattingTeam->command : 0; }
u8 CommandSwingKind() { return BattingTeam ? BattingTeam->commandArgument2 : 0; }

// A destination base, as the awards in bases.cpp set it, is what marks a walk here.
// Batter_UpdateInBox zeroes it early in the pitch set-up so that an old award is not taken for a
// new one.
bool WalkAwarded(const Player* p) { return p->runner && p->runner->destinationBase != 0; }
bool Settled() { return BaseRunner_IsPlaySettled() != 0; }

// Distance of the ball down the pitching line.
f32 BallDownLine() { return 0.7071f * (gBall.position.x + gBall.position.y); }

i32 Mirror(const Player* p) { return p->batter->batsLeftNow ? 1 : 0; }

void PlayActionOn(Player* p, i32 action, f32 speed = 1.0f) {
  if (p->character) Batter_PlayActionWithBatAtSpeed(p->character, action, Mirror(p), ActiveBat(), speed);
}
void PlayMotionOn(Player* p, i32 motion, f32 speed = 1.0f) {
  if (p->character) Batter_PlayMotionWithBatAtSpeed(p->character, motion, Mirror(p), ActiveBat(), speed);
}
// The chosen motion still goes through PlayMotionOn, so a left-handed batter's motion is played
// with the mirror flag as well.
void ForSide(Player* p, i32 right, i32 left) { PlayMotionOn(p, p->batter->batsLeftNow ? left : right); }

void SetState(Player* p, i32 state) {
  if (p->character) Char_SetState(p->character, state);
}
i32 Action(const Player* p) { return p->character ? p->character->actionId : 0; }
bool Done(const Player* p) { return p->character && Char_IsAnimDone(p->character); }

// The zone units of the aim point (u mirrored for a left-handed batter
// when asked).
void AimZone(const PlayerBatter* b, f32* u, f32* v) {
  Pitcher_WorldToZone(Vec3{b->aimPoint[0], b->aimPoint[1], b->aimPoint[2]}, u, v);
}

// lookAtActive pairs the calls: the look is started once when the pitcher is set and stopped once,
// however many steps the state lasts. In between only the shared target point is rewritten.
void UpdateLookAt(Player* p) {
  PlayerBatter* b = p->batter;
  CharBody* c = p->character;
  if (!c) return;
  const u8 state = CurrentPlayState();
  if (InStates(state, {PLAYSTATE_PITCHER_SET, PLAYSTATE_DELIVERY, PLAYSTATE_RELEASED})) {
    f32 z = 5.0f;
    // The height follows the released ball but is kept between 2.5 and 5.0: a ball at 1 gives 2.5
    // and one at 6 gives 5.0.
    if (state == PLAYSTATE_RELEASED) z = gBall.position.z < 2.5f ? 2.5f : (gBall.position.z > 5.0f ? 5.0f : gBall.position.z);
    // Taking a twentieth of the ball's position keeps the target close to the plate: a ball at x
    // 40 puts it at x 3.0.
    sLookTarget[0] = 0.05f * gBall.position.x + 1.0f;
    sLookTarget[1] = 0.05f * gBall.position.y + 1.0f;
    sLookTarget[2] = z;
  }
  // Ending a look left over from the last pitch clears the flag, without which the start below
  // would not fire for the next one.
  if (state == PLAYSTATE_PITCH_SETUP && b->lookAtActive) {
    Char_StopLookAt(c, 0.0f);
    b->lookAtActive = 0;
  }
  if (state == PLAYSTATE_PITCHER_SET && !b->lookAtActive) {
    Char_StartLookAt(c, sLookTarget, 1.0f);
    b->lookAtActive = 1;
  }
  if (!b->lookAtActive) return;
  if (InStates(state, {12, 15, 17, 18, 20, 22, 23, 24})) {
    Char_StopLookAt(c, b->struckOut ? 0.0f : 0.5f);
    b->lookAtActive = 0;
  } else {
    const i32 s = c->actionState;
    // Swinging, bunting, checking, running to first, stepping out or avoiding ends the look,
    // whatever the play state says.
    if ((s >= ST_SWING && s <= ST_TO_FIRST) || s == ST_BETWEEN || s == ST_AVOID) {
      Char_StopLookAt(c, 0.5f);
      b->lookAtActive = 0;
    }
  }
}

void StepOut(Player* p) {
  // A practice waggle is not cut off. The play state is requested at once, but the change to
  // ST_BETWEEN is then left to Batter_UpdateInBox, which makes it when the waggle is done.
  if (!Batter_IsPracticeWaggle(Action(p))) {
    SetState(p, ST_BETWEEN);
    if (!Batter_PlayReturnToHighStance(p)) Batter_PlayAction(70);
  }
  Game_RequestPlayState(PLAYSTATE_BATTER_READY);
  Event_Post(EVT_BATTER_STEPS_OUT, 0, 0);
}

bool RunnerOffBase() {
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* r = FieldSlot_GetPlayer(slot);
    if (!r || !r->character || !r->runner) continue;
    // The base is compared with the runner's own slot: one from first who is still in the running
    // state counts as off base even while he stands on second, as 2 is not 1.
    if (r->character->actionState == ST_RUNNING && r->runner->baseOn != slot - FIELDSLOT_BATTER) return true;
  }
  return false;
}

void UpdateAfterPitch(Player* p) {
  PlayerBatter* b = p->batter;
  const u8 state = CurrentPlayState();
  const i32 a = Action(p);
  bool settle = true;
  // Action 92 is held until the reset or the next pitch set-up, even if its animation has ended;
  // the other actions may move on sooner.
  if (a == 92) {
    settle = state == PLAYSTATE_RESET || state == PLAYSTATE_PITCH_SETUP;
  } else if (a == 42 || a == 45 || a == 48) {
    if (state == PLAYSTATE_RESET || (state == PLAYSTATE_PITCHER_SET && Frames() < 2) || Done(p)) {
      Batter_PlaceInBox();
      Batter_PlayStance(p, 1);
      SetState(p, ST_BOX);
    }
  } else if (state >= PLAYSTATE_BALL_HELD && state <= PLAYSTATE_BALL_LOOSE) {
    // Action 88 is what Batter_UpdateBunt plays when a bunt is pulled back during the pitch. That
    // pitch can still be ball four or strike three, hence the two cases here.
    if (a == 88) {
      if (WalkAwarded(p)) {
        ForSide(p, 193, 192);
        SetState(p, ST_TO_FIRST);
      } else if (b->struckOut) {
        // The out is made before the play is tested: BaseRunner_IsPlaySettled answers yes at three
        // outs, so an out counted by this call can decide which action follows.
        Batter_StrikeOut(p);
        if (Settled()) {
          Batter_PlayAction(73);
        } else {
          Batter_PlayAction(91);
          SetState(p, ST_BOX);
        }
      }
    } else {
      Batter_PlayAction(91);
      SetState(p, ST_BOX);
    }
    return;
  }
  if (!settle) return;
  if (Done(p)) {
    // 50 to 54 are the actions Batter_UpdateBunt plays when a bunt is given up outside the
    // delivery; they lead straight back to the stance motion.
    if (a >= 50 && a <= 54) {
      PlayMotionOn(p, b->stanceMotion);
      SetState(p, ST_BOX);
    } else if (a == 88) {
      // Having pulled the bunt back, he returns to the ready state and not to the box, so he can
      // still swing at this pitch.
      Batter_PlayAction(89);
      SetState(p, ST_READY);
      return;
    } else {
      Batter_PlayStance(p, 0);
      SetState(p, ST_BOX);
    }
  } else if (state == PLAYSTATE_RESET || (a == 35 && state == PLAYSTATE_PITCHER_SET)) {
    Batter_PlaceInBox();
    Batter_PlayStance(p, 1);
    SetState(p, ST_BOX);
  }
  if (b->struckOut) Batter_StrikeOut(p);
}
}  // namespace

// ---- The stance table ----
const BattingStance& Batter_GetStanceRow(i32 stanceByte) {
  // A stance byte outside the table falls back to row 0 instead of reading past the end.
  return MOTION_STANCES[stanceByte >= 0 && stanceByte < MOTION_STANCE_COUNT ? stanceByte : 0];
}

// ---- Set-up ----
void Batter_LoadRatings(Player* player) {
  if (!player || !player->batter || !player->record) return;
  static constexpr i32 KINDS[4] = {0, 10, 6, 7};
  PlayerBatter* b = player->batter;
  const bool computer = Batter_IsComputerTeam(player->team);
  for (int i = 0; i < 4; ++i) {
    b->ratingsVsRight[i] = StatsDB_GetNormalizedRating(player->record, KINDS[i], 1, 1, 1);
    b->ratingsVsLeft[i] = StatsDB_GetNormalizedRating(player->record, KINDS[i], 0, 1, 1);
  }
  if (computer) {
    const f32 factor = Tuning_GetValue(14);
    // Only the first rating of each table gets the computer's factor; the other three stay as
    // read. The product is held between 0 and 1, so a rating of 0.8 with a factor of 1.5 becomes
    // 1.0 and not 1.2.
    for (f32* r : {&b->ratingsVsRight[0], &b->ratingsVsLeft[0]}) {
      f32 x = *r * factor;
      *r = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    }
  }
}

void Batter_Init(Player* player) {
  if (!player || !player->batter) return;
  PlayerBatter* b = player->batter;
  const PlayerRecord* r = player->record;
  if (r) {
    const char hand = PR_GetChar(r, PR_BATS);
    // 0 bats right, 1 left and 2 both ways. A letter other than R or S counts as left, while a
    // player without a record counts as right.
    b->side = hand == 'R' ? 0 : (hand == 'S' ? 2 : 1);
  } else {
    b->side = 0;
  }
  Batter_LoadRatings(player);
  const BattingStance& stance = Batter_GetStanceRow(r ? PR_GetI8(r, PR_BATTING_STANCE) : 0);
  b->stanceMotion = stance.motion;
  b->stanceKind = static_cast<u8>(stance.waggleKind);
  // The strike zone grows with the body: a scale of 1.1 puts both edges 10 percent higher. Without
  // a record the character's own scale is used, and 1.0 if there is no character either.
  const f32 scale = r ? Player_GetBodyScale(PR_GetI8(r, PR_HEIGHT)) : (player->character ? player->character->scale : 1.0f);
  b->zoneTop = BATTER_ZONE_TOP * scale;
  b->zoneBottom = BATTER_ZONE_BOTTOM * scale;
  b->pitches = BatterPitchRecord{};
  b->buntTiming = BATTER_NO_BUNT_TIMING;
  b->swingKind = SWING_NORMAL;
  if (b->stanceMotion > 0) Anim_MakeResident(b->stanceMotion);
  // The base fields start at 0 because the walk test here and the runner tests in bases.cpp read
  // them, and values from earlier play would look like a base reached or awarded.
  if (PlayerBaserunner* run = player->runner) {
    run->destinationBase = 0;
    run->runTarget = 0;
    run->lastBase = 0;
    run->targetBase = 0;
    run->runningTo = 0;
    run->baseOn = 0;
  }
}

void Batter_UpdateBattingSide(Player* player) {
  if (!player || !player->batter) return;
  PlayerBatter* b = player->batter;
  // A switch hitter takes the side opposite the pitcher's arm: 0 against a left-hander, 1
  // otherwise. The mirror flag, the box point and the inside test read this value, so it has to be
  // current before a motion is played.
  b->batsLeftNow = b->side == 1 ? 1 : (b->side == 2 ? (Batter_PitcherThrowsLeft() ? 0 : 1) : 0);
}

namespace {
void SetUpBatter(Player* player, bool newTurn) {
  if (!player || !player->batter) return;
  PlayerBatter* b = player->batter;
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, player);
  if (player->character) Char_SetState(player->character, ST_RESET);
  // Comes before the first action and before the placing in the box, since both depend on the side
  // he bats from.
  Batter_UpdateBattingSide(player);
  Batter_PlayAction(90);
  // keepCount saves the count for one set-up. It is cleared right after, so the next batter starts
  // at no balls and no strikes unless it is set again.
  if (!gGame.keepCount) {
    gGame.balls = 0;
    gGame.strikes = 0;
  }
  gGame.keepCount = 0;
  b->offered = 0;
  b->contact = 0;
  b->struckOut = 0;
  // The old number of pitches has to be saved before the next line zeroes it.
  b->pitches.previousCount = b->pitches.count;
  b->pitches.count = 0;
  b->presentationShown = 0;
  Batter_PlaceInBox();
  // The heights were worked out in Batter_Init, so that must have run for this player before he is
  // set up.
  Ball_SetStrikeZoneHeights(b->zoneTop, b->zoneBottom);
  BaseRunner_ResetPart(player, 1);
  if (newTurn)
    Event_Post(EVT_NEW_BATTER, player->team ? static_cast<u32>(player->team->side == 1) : 0,
               static_cast<u32>(player->lineupPosition));
  Batter_ClearContactFlags();
  BaseRunner_ResetPart(player, 1);
  if (player->character && player->character->model) Look_ApplyPlayer(player->character->model, player);
}
}  // namespace

void Batter_Setup(Player* player) { SetUpBatter(player, true); }
// Does the same work but posts no EVT_NEW_BATTER, for a set-up that is not a new turn at bat.
void Batter_SetupAgain(Player* player) { SetUpBatter(player, false); }

// Works on Batter_GetCurrent() and takes no player, so the handlers that call it rely on their
// player being the current batter.
void Batter_PlaceInBox() {
  Player* p = Batter_GetCurrent();
  if (!p || !p->character) return;
  const bool left = p->batter->batsLeftNow != 0;
  const f32* box = left ? BOX_LEFT : BOX_RIGHT;
  u8 surface = 0;
  const f32 ground = Stadium_GetGroundHeight(BOX_RIGHT, &surface);
  const f32 point[3] = {box[0], box[1], ground};
  Char_Teleport(p->character, point);
  Char_SetFacing(p->character, left ? FACING_LEFT : FACING_RIGHT);
  if (p->character->model) Bat_PlaceAt(ActiveBat(), &p->character->model->drawSkin);
}

int Batter_IsInBox() {
  const Player* p = Batter_GetCurrent();
  if (!p || !p->character) return 0;
  f32 x = p->character->position[0];
  f32 y = p->character->position[1];
  // Exchanging the axes folds the left box onto the right one: (2.2, -1.9) becomes (-1.9, 2.2).
  // The test below then allows 0.1 ft either way.
  if (p->batter->batsLeftNow) std::swap(x, y);
  return x >= -2.0f && x <= -1.8f && y >= 2.1f && y <= 2.3f ? 1 : 0;
}

void Batter_StrikeOut(Player* player) {
  // Null stands for the current batter.
  Player* p = player ? player : Batter_GetCurrent();
  if (!p) return;
  // Several states of the same pitch ask again (a struck-out batter the
  // ready, check-swing or avoiding state sends on to the after-pitch
  // state): once out he only goes on leaving the field, neither a second
  // out nor a second turn of the batting order.
  if (p->runner && p->runner->out) {
    SetState(p, ST_LEAVING);
    return;
  }
  // The out and the step of the batting order belong together. The runner->out test above guards
  // both, so they must stay behind it.
  Player_MakeOut(p, OUT_STRIKEOUT);
  Batter_AdvanceBattingOrder();
}

void Batter_AdvanceBattingOrder() {
  if (!BattingTeam || IsZivAzuz()) return;
  // Nine places, counted from 0: after 8 comes 0. The order stands still in the game mode that
  // IsZivAzuz tests for.
  BattingTeam->battingOrderIndex = (BattingTeam->battingOrderIndex + 1) % 9;
}
void Batter_StepBackBattingOrder() {
  if (!BattingTeam || IsZivAzuz()) return;
  // Adding 8 steps back by one without going below zero: 0 gives 8, and 5 gives 13 % 9 = 4.
  BattingTeam->battingOrderIndex = (BattingTeam->battingOrderIndex + 8) % 9;
}

// ---- Playing ----
void Batter_PlayActionWithBatAtSpeed(CharBody* character, i32 action, i32 mirror, BatObject* bat, f32 speed) {
  if (!character) return;
  Char_PlayAction(character, action, mirror, speed);
  // A null bat plays the action and leaves the bat's attachment as it is.
  if (bat) Bat_AttachToCharacter(bat, character, mirror);
}
void Batter_PlayMotionWithBatAtSpeed(CharBody* character, i32 motion, i32 mirror, BatObject* bat, f32 speed) {
  if (!character) return;
  Char_PlayMotion(character, motion, mirror, speed);
  if (bat) Bat_AttachToCharacter(bat, character, mirror);
}
void Batter_PlayActionWithBat(CharBody* character, i32 action, i32 mirror, BatObject* bat) {
  Batter_PlayActionWithBatAtSpeed(character, action, mirror, bat, 1.0f);
}
void Batter_PlayMotionWithBat(CharBody* character, i32 motion, i32 mirror, BatObject* bat) {
  Batter_PlayMotionWithBatAtSpeed(character, motion, mirror, bat, 1.0f);
}
void Batter_PlayAction(i32 action) {
  if (Player* p = Batter_GetCurrent()) PlayActionOn(p, action);
}
void Batter_PlayMotion(i32 motion) {
  if (Player* p = Batter_GetCurrent()) PlayMotionOn(p, motion);
}
void Batter_PlayMotionForSide(i32 rightMotion, i32 leftMotion) {
  if (Player* p = Batter_GetCurrent()) ForSide(p, rightMotion, leftMotion);
}

// Can be called while the stance is running: the early return on the current motion, or on actions
// 59 to 62, keeps it from being started over.
void Batter_PlayStance(Player* player, int noBlend) {
  if (!player || !player->batter || !player->character) return;
  const PlayerBatter* b = player->batter;
  const i32 a = Action(player);
  if ((a >= 59 && a <= 62) || player->character->motionId == static_cast<u16>(b->stanceMotion)) return;
  static constexpr i32 BY_KIND[5] = {0, 53, 52, 54, 51};
  // The high stance and kinds beyond the table play the batter's own motion, so the 0 at the head
  // of the table is a filler and not a motion.
  const i32 motion = b->stanceKind == STANCE_HIGH || b->stanceKind > STANCE_CLOSED ? b->stanceMotion : BY_KIND[b->stanceKind];
  // The no-blend wish travels as a flag inside the motion number, not as an argument of its own.
  PlayMotionOn(player, motion | (noBlend ? BATTER_NO_BLEND : 0));
}

// Returns 1 when a way back was started. 0 means there is none to play, and the callers then play
// action 70 directly; after a started one, Batter_UpdateBetweenPitches plays 70 when it ends.
int Batter_PlayReturnToHighStance(Player* player) {
  if (!player || !player->batter) return 0;
  static constexpr i32 BY_KIND[5] = {0, 110, 109, 111, 108};
  const u8 kind = player->batter->stanceKind;
  if (kind == STANCE_HIGH || kind > STANCE_CLOSED) return 0;
  PlayActionOn(player, BY_KIND[kind]);
  return 1;
}

// 83 to 87 are the actions Batter_UpdateInBox plays for a swing made before the delivery, one for
// each stance kind.
int Batter_IsPracticeWaggle(i32 action) { return action >= 83 && action <= 87 ? 1 : 0; }

void Batter_PlayStrikeoutWalkOff(Player* player) {
  if (!player || !player->batter) return;
  const bool home = player->team && player->team->side == 1;
  const f32* marker = Stadium_GetMarkerPosition(home ? STADIUM_MARKER_DUGOUTSTEPS_HOME : STADIUM_MARKER_DUGOUTSTEPS_AWAY);
  // First base lies along x and third along y, so a marker with the smaller x is on the third-base
  // side. A missing marker counts as the first-base side.
  const bool towardThird = marker && marker[0] < marker[1];
  const bool left = player->batter->batsLeftNow != 0;
  // Side and handedness decide together: a left-hander toward third and a right-hander toward
  // first play 270, the other two pairings 269.
  PlayMotionOn(player, (towardThird && left) || (!towardThird && !left) ? 270 : 269);
}

// ---- The per-step machine ----
void Batter_SquareToBunt(Player* player) {
  static constexpr i32 BY_KIND[5] = {65, 67, 66, 68, 64};
  const u8 kind = player->batter->stanceKind <= STANCE_CLOSED ? player->batter->stanceKind : 0;
  PlayActionOn(player, BY_KIND[kind], 1.5f);
  // Both callers come here on a sacrifice-bunt command, so that is the kind recorded. A bunt for a
  // hit takes its own branch in Batter_UpdateReady.
  player->batter->swingKind = CommandSwingKind();
  SetState(player, ST_BUNT);
}

void Batter_UpdateInBox(Player* player) {
  PlayerBatter* b = player->batter;
  const u8 state = CurrentPlayState();
  const i32 a = Action(player);
  b->contact = 0;
  if (state == PLAYSTATE_BATTER_READY) {
    if (Batter_IsPracticeWaggle(a)) {
      if (Done(player)) {
        SetState(player, ST_BETWEEN);
        if (!Batter_PlayReturnToHighStance(player)) Batter_PlayAction(70);
      }
    } else {
      SetState(player, ST_BETWEEN);
    }
  }
  bool stepOut = false;
  // Both teams have to be idle for 10 as well as the state lasting that long, so activity on
  // either side keeps the batter in the box. The play must be settled too, or time would be called
  // with runners still moving.
  if ((state == PLAYSTATE_PITCH_SETUP || state == PLAYSTATE_PITCHER_SET) && gGame.timeInState >= 10.0f &&
      HomeTeam && VisitorTeam && HomeTeam->idleTimer >= 10.0f && VisitorTeam->idleTimer >= 10.0f && Settled()) {
    stepOut = true;
    if (gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == ONLINE_GAME_MODE) Sportsmanship_ExtendDeliveryTime();
  }
  if (state == PLAYSTATE_PITCHER_SET && Settled()) {
    const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
    if (!(pitcher && pitcher->character && pitcher->character->actionState == 4) && RunnerOffBase()) stepOut = true;
  }
  if (FieldingTeam && FieldingTeam->command == CMD_PITCHER_STEPS_OFF && Settled()) stepOut = true;
  // Time is not granted once the pitcher has thrown over this step: the
  // step-out's play state would replace the pick-off's, and a throw that got
  // away would lie among fielders standing at rest.
  if (gGame.requestedPlayState == PLAYSTATE_PICKOFF) stepOut = false;
  if (stepOut) {
    StepOut(player);
    return;
  }
  if ((a == 63 && Done(player)) || (state == PLAYSTATE_BALL_HELD && a != 91)) {
    Batter_PlayAction(91);
    return;
  }
  // A held ball leads from action 91 to 92 and into ST_AFTER, where UpdateAfterPitch holds 92
  // until the reset or the next pitch set-up.
  if (a == 91 && Done(player)) {
    Batter_PlayAction(92);
    SetState(player, ST_AFTER);
    return;
  }
  // The frame limit confines this to the start of the set-up, so it does not put him back in place
  // over and over while he waits.
  if (state == PLAYSTATE_PITCH_SETUP && Frames() < 2) {
    Batter_PlaceInBox();
    static constexpr i32 WAGGLES[] = {58, 59, 60, 61, 62, 69, 71, 72, 75};
    bool waggle = false;
    // These actions are left to play on; anything else is replaced by the stance without a blend.
    for (i32 w : WAGGLES) waggle = waggle || a == w;
    if (!waggle) Batter_PlayStance(player, 1);
    if (PlayerBaserunner* r = player->runner) {
      // An award left standing from the last play would make WalkAwarded send this batter to first
      // at the next pitch result.
      r->destinationBase = 0;
      r->runTarget = 0;
    }
    b->swingPressStep = b->swingStartStep = b->contactStep = 0;
  }
  const u8 cmd = Command();
  const u8 kind = CommandSwingKind();
  // Before the delivery a swing command gives a practice swing: the state stays ST_BOX and nothing
  // is marked as offered.
  if (cmd == CMD_SWING && (kind == SWING_NORMAL || kind == SWING_POWER) &&
      (state == PLAYSTATE_PITCH_SETUP || state == PLAYSTATE_PITCHER_SET) && !Batter_IsPracticeWaggle(a)) {
    static constexpr i32 BY_KIND[5] = {84, 86, 85, 87, 83};
    PlayActionOn(player, BY_KIND[b->stanceKind <= STANCE_CLOSED ? b->stanceKind : 0] | BATTER_NO_BLEND);
    return;
  }
  // From the box a bunt needs a fresh press of the button as well as the command;
  // Batter_UpdateReady goes by the command alone.
  if (cmd == CMD_SWING && kind == SWING_SACRIFICE_BUNT && Pressed(PAD_BUTTON_TRIANGLE)) {
    Batter_SquareToBunt(player);
    return;
  }
  if (a >= 59 && a <= 62) {
    if (Done(player)) PlayMotionOn(player, b->stanceMotion);
    return;
  }
  if (Batter_IsPracticeWaggle(a)) {
    // Once the delivery has begun, a waggle whose animation time is below 0.5 gives way to the
    // stance; a later one is played to its end.
    if (Done(player) || (state == PLAYSTATE_DELIVERY && player->character && Char_GetAnimTime(player->character) < 0.5f))
      PlayMotionOn(player, b->stanceMotion);
    return;
  }
  // The ball coming within 45 ft readies him even without a command, so a batter who gets no input
  // is still in the ready state for the pitch.
  if ((state == PLAYSTATE_DELIVERY || state == PLAYSTATE_RELEASED) && (cmd == CMD_BATTER_READY || BallDownLine() < 45.0f)) {
    static constexpr i32 BY_KIND[5] = {227, 229, 228, 230, 226};
    PlayMotionOn(player, BY_KIND[b->stanceKind <= STANCE_CLOSED ? b->stanceKind : 0]);
    SetState(player, ST_READY);
    // A button already held down gives no new press in the ready state, so the press is dated to
    // this step.
    if (Held(PAD_BUTTON_CROSS) || Held(PAD_BUTTON_CIRCLE)) b->swingPressStep = gGame.stepCounter;
  }
}

void Batter_UpdateReady(Player* player) {
  PlayerBatter* b = player->batter;
  const u8 state = CurrentPlayState();
  const i32 a = Action(player);
  if (Pressed(PAD_BUTTON_CROSS) || Pressed(PAD_BUTTON_CIRCLE)) b->swingPressStep = gGame.stepCounter;
  if (a == 91 && Done(player)) Batter_PlayAction(92);
  if (InStates(state, {PLAYSTATE_PITCH_RESULT, PLAYSTATE_BALL_HELD, PLAYSTATE_THROW, PLAYSTATE_BALL_LOOSE})) {
    // The walk is asked for before the strikeout and leaves at once, so an awarded batter never
    // reaches the out below.
    if (WalkAwarded(player)) {
      ForSide(player, 193, 192);
      SetState(player, ST_TO_FIRST);
      return;
    }
    if (b->struckOut) {
      Batter_StrikeOut(player);
      Batter_PlayAction(Settled() ? 73 : 91);
    } else {
      Batter_PlayAction(a >= 77 && a <= 81 ? 76 : 93);
    }
    SetState(player, ST_AFTER);
    return;
  }
  const u8 cmd = Command();
  const u8 kind = CommandSwingKind();
  if (cmd == CMD_SWING && (kind == SWING_NORMAL || kind == SWING_POWER) && state == PLAYSTATE_RELEASED) {
    PlayMotionOn(player, Batter_ChooseSwingMotion(player));
    b->offered = 1;
    b->swingKind = kind;
    // The action is read anew, because the local copy dates from before the swing motion was
    // started. Action 99 skips the swing state and its trail recording.
    SetState(player, Action(player) == 99 ? ST_AFTER : ST_SWING);
    // Batter_RecordSwingTrail sets one bit per recorded frame, so samples of the previous swing
    // stop counting once the mask is 0.
    b->swingTrailMask = 0;
    b->swingStartStep = gGame.stepCounter;
    Event_Post(EVT_BATTER_OFFERS, 1, 0);
    return;
  }
  if (cmd == CMD_SWING && kind == SWING_SACRIFICE_BUNT && (state == PLAYSTATE_DELIVERY || state == PLAYSTATE_RELEASED)) {
    Batter_SquareToBunt(player);
    Event_Post(EVT_BATTER_OFFERS, 3, 0);
  } else if (cmd == CMD_SWING && kind == SWING_BUNT_FOR_HIT && state == PLAYSTATE_RELEASED) {
    f32 u = 0.0f, v = 0.0f;
    AimZone(b, &u, &v);
    // The aim height picks the motion: v 0.8 plays 18, v 0 plays 28 and v -0.8 plays 23.
    PlayMotionOn(player, v > 0.5f ? 18 : (v > -0.5f ? 28 : 23));
    b->swingKind = SWING_BUNT_FOR_HIT;
    SetState(player, ST_BUNT);
    Event_Post(EVT_BATTER_OFFERS, 3, 0);
    return;
  }
  if (state != PLAYSTATE_RELEASED) return;
  const f32 d = gBall.distanceFromHome;
  // The pitch is judged for avoiding only while it is between 12 and 15 ft from home.
  if (d < 12.0f || d > 15.0f) return;
  // Carries the ball straight on along its direction to 1.417 short of its full distance: from
  // 13.417 the point lies 12.0 further on. The curve of the remaining flight is not taken into
  // account.
  const f32 ahead = d - 1.417f;
  const Vec3 point{gBall.position.x + gBall.direction.x * ahead, gBall.position.y + gBall.direction.y * ahead,
                   gBall.position.z + gBall.direction.z * ahead};
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(point, &u, &v);
  // A bean ball is handled before the test for an inside pitch, so neither the count nor the side
  // of the plate matters for it; only the height chooses the motion.
  if (FieldingTeam && FieldingTeam->pitching.beanBall) {
    if (v > 1.5f) {
      ForSide(player, 8, 7);
    } else if (v > 0.75f) {
      ForSide(player, 2, 1);
    } else if (v >= -0.75f) {
      ForSide(player, 6, 5);
    } else {
      ForSide(player, 4, 3);
    }
    SetState(player, ST_TO_FIRST);
    return;
  }
  // Each batter stands on his own side of the plate, so inside is negative u for a right-hander
  // and positive u for a left-hander. With three balls he holds his ground.
  const bool inside = b->batsLeftNow ? u >= 1.6f : u <= -1.6f;
  if (gGame.balls < 3 && inside) {
    PlayMotionOn(player, v > 0.75f ? 9 : (v >= -0.75f ? 11 : 10));
    SetState(player, ST_AVOID);
    Event_Post(EVT_BATTER_AVOIDS_PITCH, 0, 0);
  }
}

void Batter_UpdateSwing(Player* player) {
  PlayerBatter* b = player->batter;
  const u8 state = CurrentPlayState();
  Batter_RecordBatPath(0);
  Batter_RecordSwingTrail(player);
  // A swing can be taken back during its first 13 frames, 0 to 12, while the ball is still at
  // least 5 ft down the line. Clearing offered withdraws the offer made in Batter_UpdateReady.
  if (state == PLAYSTATE_RELEASED && BallDownLine() >= 5.0f && Command() == CMD_SWING_RELEASED && player->character &&
      player->character->framesInState < 13) {
    Batter_PlayAction(100);
    SetState(player, ST_CHECK);
    b->offered = 0;
    return;
  }
  const i32 a = Action(player);
  if (a == 91 && Done(player)) Batter_PlayAction(92);
  if ((state == PLAYSTATE_PITCH_RESULT || state == PLAYSTATE_BALL_HELD || state == PLAYSTATE_BALL_LOOSE) &&
      Frames() >= 2 && b->struckOut) {
    Batter_StrikeOut(player);
    if (Done(player)) {
      if (Settled()) {
        Batter_PlayStrikeoutWalkOff(player);
      } else {
        Batter_PlayAction(91);
      }
    }
  }
  // Read again, since the strikeout branch above may have started another action in this step.
  const i32 now = Action(player);
  if ((now == 82 || now == 99) && Done(player)) {
    // A miss waits for the pitch result to have stood two frames. After contact he starts running
    // as soon as the swing animation has ended.
    if (!b->contact) {
      if (InStates(state, {10, 11, 15, 22, 24}) && Frames() >= 2) {
        if (now != 99) Batter_PlayAction(106);
        SetState(player, ST_AFTER);
      }
    } else if (IsZivAzuz()) {
      if (now != 99) Batter_PlayAction(106);
      SetState(player, ST_AFTER);
    } else {
      BaseRunner_StartBatterRunning(player);
    }
  }
}

void Batter_RecordSwingTrail(Player* player) {
  PlayerBatter* b = player->batter;
  const CharBody* c = player->character;
  if (!b || !c || c->actionState != ST_SWING) return;
  const i32 n = c->framesInState;
  // The bat's bone 1 as the last matrix build left it (the bats are built
  // after the roles in a step): the pose of the recorded frame n.
  const DrawSkin* skin = ActiveBat()->drawSkin;
  const AnimSeq* seq = skin ? skin->sequencer : nullptr;
  // Matrix 1 is read below, so a skeleton of one bone is refused, and n must fit both the sample
  // array and the mask.
  if (n < 0 || n >= BATTER_SWING_TRAIL || !seq || !seq->matrices || seq->boneCount <= 1) return;
  const Mat4& m = seq->matrices[1];
  Vec3 axis{m.m[0], m.m[1], m.m[2]};
  // Normalised so that the stored axis is a pure direction, whatever scale the matrix carries.
  Vec3_Normalize(&axis);
  BatterSwingSample& sample = b->swingTrail[n];
  sample = BatterSwingSample{{m.m[12], m.m[13], m.m[14]}, {axis.x, axis.y, axis.z}};
  // Bit n says that frame n was recorded, so a skipped frame stays visible as a gap: frames 0, 1
  // and 3 give the mask 11.
  b->swingTrailMask |= 1u << n;
}

// Returns 1 also while the motion is still running. Batter_UpdateBunt then stops for this step and
// does not start something else over it.
int Batter_FinishBuntForHit(Player* player) {
  const i32 a = Action(player);
  if (a != 40 && a != 43 && a != 46) return 0;
  if (!Done(player)) return 1;
  Batter_RecordBatPath(1);
  PlayerBatter* b = player->batter;
  // Each height has four motions in a row: left and right with the ball in play, then left and
  // right without. Action 43 and a right-hander give 25 in play and 27 otherwise.
  const i32 base = a == 40 ? 19 : (a == 43 ? 24 : 29);
  const u8 state = CurrentPlayState();
  i32 motion;
  if (state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR) {
    motion = b->batsLeftNow ? base : base + 1;  // (left, right) pairs
    BaseRunner_StartBatterRunning(player);
  } else {
    motion = b->batsLeftNow ? base + 2 : base + 3;
    // A batter who is already leaving the field must not be pulled back into the after-pitch
    // state.
    if (player->character && player->character->actionState != ST_LEAVING) SetState(player, ST_AFTER);
  }
  if (b->struckOut) Batter_StrikeOut(player);
  PlayMotionOn(player, motion | BATTER_NO_BLEND, BaseRunner_GetRunningSpeed(player));
  return 1;
}

void Batter_UpdateBunt(Player* player) {
  PlayerBatter* b = player->batter;
  const u8 state = CurrentPlayState();
  const i32 a = Action(player);
  if (a == 92) return;
  // When the squaring action has ended he waits in action 57, the pose from which the tests below
  // start the bunt or pull it back.
  if (a >= 64 && a <= 68 && Done(player)) {
    Batter_PlayAction(57);
    b->buntTiming = BATTER_NO_BUNT_TIMING;
  }
  b->offered = 1;
  const f32 divisor = gBall.horizontalSpeed * gGame.timeScale;
  // A ball without horizontal speed would divide by zero, so it gets the no-timing value, the same
  // one that marks a bunt not yet timed.
  const f32 r = divisor != 0.0f ? (0.7071f * gBall.position.x + gBall.position.y - 1.0f) / divisor : BATTER_NO_BUNT_TIMING;
  // Dropping the swing command in the waiting pose pulls the bunt back, and the offer set just
  // above is withdrawn with it.
  if (Command() != CMD_SWING && Action(player) == 57) {
    if (state == PLAYSTATE_DELIVERY || state == PLAYSTATE_RELEASED) {
      PlayActionOn(player, 88, 2.0f);
    } else {
      static constexpr i32 BY_KIND[5] = {51, 53, 52, 54, 50};
      PlayActionOn(player, BY_KIND[b->stanceKind <= STANCE_CLOSED ? b->stanceKind : 0]);
    }
    SetState(player, ST_AFTER);
    b->offered = 0;
    return;
  }
  if (state == PLAYSTATE_RELEASED && Action(player) == 57 && r <= 0.15f) {
    f32 u = 0.0f, v = 0.0f;
    AimZone(b, &u, &v);
    // Mirrored so that a column means the same side as seen from the batter, whichever way he
    // bats.
    if (b->batsLeftNow) u = -u;
    const i32 row = v > 0.5f ? 0 : (v >= -0.5f ? 1 : 2);
    const i32 column = u < -0.5f ? 0 : (u < 0.5f ? 1 : 2);
    // The nine motions 40 to 48 lie in three rows by height and three columns by side: v 0 and u
    // 0.8 give row 1, column 2 and so 40 + 3 + 2 = 45.
    PlayMotionOn(player, 40 + 3 * row + column);
    return;
  }
  if (Batter_FinishBuntForHit(player)) return;
  if (Released(PAD_BUTTON_TRIANGLE) && Action(player) == 56) b->buntTiming = r;
  // With the ball in play the batter becomes a runner, except in the mode without base running,
  // where he goes to the after-pitch state.
  if (state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR) {
    if (IsZivAzuz()) {
      if (Action(player) != 49) Batter_PlayAction(49);
      SetState(player, ST_AFTER);
    } else {
      BaseRunner_StartBatterRunning(player);
    }
    return;
  }
  const i32 now = Action(player);
  if (now == 56 || (now >= 64 && now <= 68)) {
    Batter_RecordBatPath(1);
    if (state == PLAYSTATE_PITCH_RESULT || state == PLAYSTATE_BALL_LOOSE) {
      if (b->struckOut) {
        Batter_StrikeOut(player);
        if (Settled()) {
          PlayMotionOn(player, 39);
        } else {
          Batter_PlayAction(91);
        }
      } else {
        Batter_PlayAction(49);
        SetState(player, ST_AFTER);
      }
    }
  }
}

void Batter_UpdateCheckSwing(Player* player) {
  PlayerBatter* b = player->batter;
  if (!InStates(CurrentPlayState(), {10, 11, 15, 22, 24}) || Frames() < 2) return;
  // Action 100 is the checked swing that Batter_UpdateSwing started. It stays up until the pitch
  // result has stood two frames.
  if (Action(player) == 100) {
    if (WalkAwarded(player)) {
      ForSide(player, 255, 254);
      SetState(player, ST_TO_FIRST);
    } else if (b->struckOut) {
      Batter_StrikeOut(player);
      if (Settled()) {
        ForSide(player, 252, 251);
      } else {
        Batter_PlayAction(91);
      }
    } else {
      Batter_PlayAction(102);
      SetState(player, ST_AFTER);
    }
    return;
  }
  // Reached with another action than 100, for example the 91 started here in an earlier step while
  // the play was still open.
  if (WalkAwarded(player) || !b->struckOut) {
    Batter_PlayAction(38);
    SetState(player, ST_AFTER);
    return;
  }
  Batter_StrikeOut(player);
  if (Settled()) {
    Batter_PlayAction(38);
    SetState(player, ST_AFTER);
  } else {
    Batter_PlayAction(91);
  }
}

void Batter_UpdateBetweenPitches(Player* player) {
  PlayerBatter* b = player->batter;
  CharBody* c = player->character;
  const i32 a = Action(player);
  const bool isStance = c && c->motionId == static_cast<u16>(b->stanceMotion);
  bool ready = false;
  // One timer at 0 is enough to end the wait at once, whereas the step-out for idleness needed
  // both teams' timers at 10 or more.
  if ((HomeTeam && HomeTeam->idleTimer == 0.0f) || (VisitorTeam && VisitorTeam->idleTimer == 0.0f)) {
    ready = true;
    Batter_PlayStance(player, 1);
  }
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  const bool pitcherIdleDone = pitcher && pitcher->character && pitcher->character->actionId == 253 &&
                               Char_IsAnimDone(pitcher->character);
  // Otherwise both men have to be through: the batter back in a stance or at the end of action 70,
  // and the pitcher at the end of his action 253.
  if (((a == 70 && Done(player)) || (a >= 59 && a <= 62) || isStance) && pitcherIdleDone) ready = true;
  if (a == 70 && Done(player)) Batter_PlayStance(player, 0);
  if (a >= 59 && a <= 62 && Done(player)) PlayMotionOn(player, b->stanceMotion);
  if (ready) {
    SetState(player, ST_BOX);
    // Leads the play out of the batter-ready state that StepOut asked for. He is in the box state
    // already, so the next pitch can be set up from there.
    if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2) Game_RequestPlayState(PLAYSTATE_RESET);
    return;
  }
  // 108 to 111 are the ways back to the high stance started by Batter_PlayReturnToHighStance; 70
  // follows them, as it would have from a high stance.
  if (a >= 108 && a <= 111 && Done(player)) Batter_PlayAction(70);
  // presentationShown limits this to once per set-up, as SetUpBatter clears it.
  if (!Game_ShouldSkipPresentation() && !b->presentationShown && c && c->timeInState >= 2.0f) {
    // Returning here leaves presentationShown at 0, so the question is put again in the next step.
    if (IsZivAzuz() && Duel_OnBatterWaiting() != 0) return;
    Cutscene_SetPending(62);
    Game_RequestPlayState(PLAYSTATE_CATCHER_BALL);
    Bat_ClearInHand(&gGameBats[1]);
    b->presentationShown = 1;
  }
}

void Batter_Update(Player* player) {
  if (!player || !player->batter || !player->character) return;
  PlayerBatter* b = player->batter;
  CharBody* c = player->character;
  UpdateLookAt(player);
  if (c->actionState == ST_BOX || c->actionState == ST_AFTER) b->swingKind = SWING_NORMAL;
  Batter_UpdateContactSize(b);
  // A reset overrides whatever the batter was doing. It is set before the switch reads the state,
  // so ST_RESET is handled in this same step and he ends it in the box state.
  if (CurrentPlayState() == PLAYSTATE_RESET) Char_SetState(c, ST_RESET);
  switch (c->actionState) {
    case ST_BOX:
      Batter_UpdateInBox(player);
      break;
    case ST_READY:
      Batter_UpdateReady(player);
      break;
    case ST_SWING:
      Batter_UpdateSwing(player);
      break;
    case ST_BUNT:
      Batter_UpdateBunt(player);
      break;
    case ST_CHECK:
      Batter_UpdateCheckSwing(player);
      break;
    case ST_AFTER:
      UpdateAfterPitch(player);
      break;
    case ST_BETWEEN:
      Batter_UpdateBetweenPitches(player);
      break;
    case ST_AVOID:
      if (InStates(CurrentPlayState(), {10, 11, 15, 22, 24}) && b->struckOut) {
        Batter_StrikeOut(player);
        if (Done(player)) {
          if (Settled()) {
            Batter_PlayStrikeoutWalkOff(player);
          } else {
            Batter_PlayAction(91);
          }
        }
      }
      // The avoiding state lasts one step; UpdateAfterPitch then waits for the motion itself to
      // end.
      Char_SetState(c, ST_AFTER);
      break;
    case ST_RESET: {
      b->struckOut = 0;
      b->pinchHit = 0;
      const i32 a = Action(player);
      const bool stance = (a >= 59 && a <= 62) || c->motionId == static_cast<u16>(b->stanceMotion);
      // The box test has to come before Batter_PlaceInBox, which moves him there anyway. A batter
      // already standing in his stance in the box keeps his motion running.
      if (!(stance && Batter_IsInBox())) Batter_PlayStance(player, 1);
      Batter_PlaceInBox();
      Char_SetState(c, ST_BOX);
      break;
    }
    case ST_TO_FIRST:
    case ST_RUNNING:
    case ST_LEAVING:
      // From here on the runner code moves him. While the ball is marked as having hit a batter,
      // that update is held back.
      if (!gBall.hitByPitch) BaseRunner_Update(player);
      break;
    default:
      break;
  }
}
