// The fielding rules of the collision pass: tags of runners off base, force
// outs at a touched base, and fielding errors (a fumbled batted ball, a
// dropped throw, a passed ball). Errors are game draws, so a replayed game
// repeats them.
#include <cmath>

#include "anim/anim.h"
#include "base/event.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/body_hit.h"
#include "game/coll.h"
#include "game/coll_neighbours.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "play/baserunner.h"
#include "play/batter.h"
#include "play/fielder.h"
#include "play/pitcher.h"
#include "play/play.h"
#include "play/roles.h"
#include "play/tuning.h"

namespace {

constexpr char kFile[] = "Coll";
constexpr i32 LINE_DROPPED_TAG = 1015;
constexpr i32 LINE_PASSED_BALL = 2466;
constexpr i32 LINE_THROW_ERROR = 2571;
constexpr i32 LINE_BATTED_ERROR = 2600;

constexpr f32 TAG_RANGE = 10.0f;          // ft: farther runners are not looked at
constexpr f32 TAG_REACH_FIELDER = 1.25f;  // ft: the fielder playing the ball
constexpr f32 TAG_REACH_OTHER = 0.75f;    // ft: any other holder
constexpr f32 DROP_CHANCE = 0.25f;
constexpr f32 FOOT_IN_AIR = 0.5f;         // ft above the ground
constexpr f32 FLY_ELEVATION = 0.2617994f; // 15 degrees
constexpr f32 ERROR_TIMER = 1.0f;         // s
constexpr f32 PASSED_BALL_TIMER = 0.5f;   // s
constexpr f32 SLOW_THROW = 80.0f;         // ft/s
constexpr i32 DOUBLE_PLAY_CONFIDENCE = 35;

constexpr u16 ACTION_PLATE_BLOCK = 128;
constexpr u16 ACTION_PLATE_CRASH = 204;
constexpr u8 STATE_THROWING = 5;
constexpr u8 STATE_DIVING = 22;
constexpr u8 STATE_BALL_AWAY = 24;

// Error kinds of EVT_FIELDING_ERROR.
constexpr u32 ERROR_BATTED = 2;
constexpr u32 ERROR_THROW = 3;
constexpr u32 ERROR_PASSED_BALL = 6;

// Tuning rows of the error factors.
constexpr i32 TUNING_ERROR_CATCHER = 9;
constexpr i32 TUNING_ERROR_INFIELD = 10;
constexpr i32 TUNING_ERROR_OUTFIELD = 11;

f32 Clamp01(f32 x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

CharBody* ActiveBody(Player* p) {
  CharBody* body = p ? p->character : nullptr;
  return body && body->active ? body : nullptr;
}

i32 ErrorLevel() {
  const TeamControl* control = FieldingTeam ? FieldingTeam->control : nullptr;
  return control ? control->bytes[TEAMCONTROL_ERROR_LEVEL] : 0;
}

// The level's scale: 0 none, 0.5 low, 1.0 normal, 3.0 high; any other
// value counts as normal.
f32 ErrorScale(i32 level) {
  switch (level) {
    case 0: return 0.0f;
    case 1: return 0.5f;
    case 3: return 3.0f;
    default: return 1.0f;
  }
}

bool FieldingIsHuman() {
  const TeamControl* control = FieldingTeam ? FieldingTeam->control : nullptr;
  return control && control->bytes[TEAMCONTROL_CONTROL] != 1;
}

// A catch factor times the fielder's error tuning when a person fields.
f32 TunedFactor(const Player* fielder, f32 factor) {
  if (FieldingIsHuman()) {
    const i32 row = fielder->fieldSlot == FIELDSLOT_CATCHER ? TUNING_ERROR_CATCHER
                    : fielder->fieldSlot < FIELDSLOT_LEFT_FIELD ? TUNING_ERROR_INFIELD
                                                                 : TUNING_ERROR_OUTFIELD;
    factor *= Tuning_GetValue(row);
  }
  return Clamp01(factor);
}

void PostError(const Player* fielder, u32 kind) {
  Event_Post(EVT_FIELDING_ERROR, static_cast<u32>(fielder->lineupPosition), kind);
}

bool IsCutscene() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  return mode == APPDIR_MODE_CUTSCENE2 || mode == APPDIR_MODE_CUTSCENE_EDITOR;
}

// The ball's holder, while he has it in live play.
Player* LiveHolder() {
  if (gGame.playState != PLAYSTATE_BALL_HELD) return nullptr;
  Player* holder = gBall.holder;
  return holder && holder->ball ? holder : nullptr;
}

// A runner is forced to a base while the play forces him there: the
// forced-to base of the contact (kept through play state 17), or, once that
// is cleared as the ball lands or is held, the base after his slot's base
// while every runner behind him down to a live batter is still on the
// bases (a runner who has made that base, or whose force is broken by an
// out behind him, is not). A runner standing on the base has made it,
// though his last base reached still lags: the runners' update credits the
// touch this pass found only on the next step.
bool ForcedTo(const Player* runner, i32 base) {
  if (runner->runner->baseOn == base) return false;
  if (runner->runner->forcedBase == base) return true;
  return BaseRunner_IsForced(runner) && BaseRunner_GetBaseOfSlot(runner) + 1 == base;
}

// Whether the base forces the runner, made or not yet.
bool ForcesHim(const Player* runner, i32 base) {
  const PlayerBaserunner* r = runner->runner;
  if (r->forcedBase == base || r->runTarget == base) return true;
  return BaseRunner_IsForced(runner) && BaseRunner_GetBaseOfSlot(runner) + 1 == base;
}

// The catcher blocking the plate drops the ball: it flies off, the runner
// is safe and the play is loose.
void DropPlateTag(Player* catcher) {
  Ball_SetVelocity(&gBall, Vec3{-20.0f, -20.0f, 10.0f}, 0);
  catcher->ball = nullptr;
  Ball_ClearHolder();
  if (catcher->fielder) catcher->fielder->noCatchTimer = ERROR_TIMER;
  Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  Fielder_SetBallFielder(-1);
  Ball_PredictPath(&gBall, 0);
  if (catcher->character->actionId != ACTION_PLATE_CRASH) Fielder_PlayAction(catcher, ACTION_PLATE_CRASH);
  Ump_SignalAtBase(0);
  Char_SetState(catcher->character, STATE_BALL_AWAY);
  Game_RequestPlayState(PLAYSTATE_BALL_LOOSE);
  PostError(catcher, ERROR_THROW);
}

}  // namespace

void Coll_CheckTags() {
  Player* holder = LiveHolder();
  if (!holder || !holder->character) return;
  const bool playsBall = gPlayState.ballFielder == holder->fieldSlot;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    Player* runner = FieldSlot_GetPlayer(slot);
    CharBody* body = ActiveBody(runner);
    if (!body || !runner->runner) continue;
    const PlayerBaserunner* r = runner->runner;
    if (r->baseOn != 0 || r->destinationBase != 0 || r->out || r->lastBase >= 4) continue;
    if (slot == FIELDSLOT_BATTER && r->lastBase == 0 && r->runningTo == 0) continue;
    const f32 dx = gBall.position.x - body->position[0];
    const f32 dy = gBall.position.y - body->position[1];
    const f32 h = std::sqrt(dx * dx + dy * dy);
    if (h > TAG_RANGE) continue;
    const f32 b = Body_DistanceToBall(gBall.position, body);
    const bool tagged = playsBall ? (b <= TAG_REACH_FIELDER || h <= TAG_REACH_FIELDER) : b <= TAG_REACH_OTHER;
    if (!tagged) continue;
    const u16 action = holder->character->actionId;
    if (holder->fieldSlot == FIELDSLOT_CATCHER && (action == ACTION_PLATE_BLOCK || action == ACTION_PLATE_CRASH) &&
        Game_RandomFloat(kFile, LINE_DROPPED_TAG) < DROP_CHANCE) {
      DropPlateTag(holder);
      return;
    }
    const u32 base = r->runningTo == 5 ? 0u : r->runningTo;
    Event_Post(EVT_OUT_AT_BASE, base, static_cast<u32>(static_cast<u8>(holder->fieldSlot)));
    Player_MakeOut(runner, OUT_TAGGED);
    Ump_SignalOut(runner, 1);
  }
}

int Coll_TagAtBase(Player* runner, i32 base) {
  Player* holder = LiveHolder();
  if (!holder || !holder->character || !runner || !runner->runner || base < 1 || base > 3) return 0;
  const PlayerBaserunner* r = runner->runner;
  if (r->out || r->destinationBase != 0 || r->runningTo != base || ForcesHim(runner, base)) return 0;
  if (!Coll_IsTouchingBase(holder, base, 0, 0.75f, 1.0f)) return 0;
  Event_Post(EVT_OUT_AT_BASE, static_cast<u32>(base), static_cast<u32>(static_cast<u8>(holder->fieldSlot)));
  Player_MakeOut(runner, OUT_TAGGED);
  Ump_SignalOut(runner, 1);
  return 1;
}

void Coll_CheckForceOuts() {
  Player* holder = LiveHolder();
  if (!holder) return;
  for (i32 base = 1; base <= 4; ++base) Coll_CheckForceAtBase(holder, base);
}

void Coll_CheckForceAtBase(Player* holder, i32 base) {
  CharBody* body = holder ? holder->character : nullptr;
  if (!body) return;
  f32 left[3], right[3];
  Char_GetBonePosition(body, CHAR_BONE_LEFT_FOOT, left);
  Char_GetBonePosition(body, CHAR_BONE_RIGHT_FOOT, right);
  // Both feet off the ground: only the bones can touch the base.
  const int feetOnly = left[2] - body->position[2] >= FOOT_IN_AIR && right[2] - body->position[2] >= FOOT_IN_AIR;
  if (!holder->ball || !Coll_IsTouchingBase(holder, base, feetOnly, 0.75f, 1.0f)) return;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    Player* runner = FieldSlot_GetPlayer(slot);
    if (!ActiveBody(runner) || !runner->runner || runner->runner->out || !ForcedTo(runner, base)) continue;
    Event_Post(EVT_OUT_AT_BASE, static_cast<u32>(base), static_cast<u32>(static_cast<u8>(holder->fieldSlot)));
    Player_MakeOut(runner, OUT_FORCED);
    for (i32 s = FIELDSLOT_FIRST_BASE; s <= FIELDSLOT_THIRD_BASE; ++s) {
      Player* infielder = FieldSlot_GetPlayer(s);
      const CharBody* ib = infielder ? infielder->character : nullptr;
      if (ib && infielder->record && ib->actionState == STATE_THROWING && ib->previousActionState == STATE_DIVING)
        GStats_AdjustConfidence(infielder->record, DOUBLE_PLAY_CONFIDENCE, 0);
    }
    Ump_SignalOut(runner, 0);
  }
}

void Coll_CheckFieldingError(Player* fielder) {
  if (!fielder || !fielder->fielder || ErrorLevel() == 0 || IsCutscene()) return;
  switch (gGame.playState) {
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR: Coll_CheckBattedBallError(fielder); break;
    case PLAYSTATE_THROW: Coll_CheckThrowError(fielder); break;
    case PLAYSTATE_RELEASED: Coll_CheckPassedBall(fielder); break;
    default: break;
  }
}

void Coll_CheckBattedBallError(Player* fielder) {
  // Drawn first and every time, so the draw sequence does not depend on
  // whether the ball could be fumbled.
  const f32 r = Game_RandomFloat(kFile, LINE_BATTED_ERROR);
  if (gGame.playState == PLAYSTATE_BALL_IN_FLIGHT && gBall.launchElevation > FLY_ELEVATION) return;
  PlayerFielder* f = fielder->fielder;
  const f32 p = TunedFactor(fielder, f->catchFactorA);
  const f32 hard = Clamp01((gBall.horizontalSpeed - 20.0f) / 80.0f);
  const f32 p1 = 1.0f - hard * (1.0f - p);
  const f32 p2 = 1.0f - ErrorScale(ErrorLevel()) * (1.0f - p1);
  if (!(r > p2)) return;
  f->noCatchTimer = ERROR_TIMER;
  f->readyToCatch = 0;
  f->committed = 0;
  Ball_DeflectOffBody(&gBall, fielder);
  gPlayState.bobble = 1;
  if (fielder->character) Char_SetState(fielder->character, STATE_BALL_AWAY);
  PostError(fielder, ERROR_BATTED);
}

void Coll_CheckThrowError(Player* fielder) {
  if (!(gGame.settleTimer < 1.0f)) return;
  f32 s = ErrorScale(ErrorLevel());
  if (gBall.horizontalSpeed < SLOW_THROW) s *= 0.25f;
  const f32 p = TunedFactor(fielder, fielder->fielder->catchFactorB);
  if (!(Game_RandomFloat(kFile, LINE_THROW_ERROR) > 1.0f - s * (1.0f - p))) return;
  fielder->fielder->noCatchTimer = ERROR_TIMER;
  Ball_RandomDeflect(&gBall);
  if (fielder->character) Char_SetState(fielder->character, STATE_BALL_AWAY);
  PostError(fielder, ERROR_THROW);
}

void Coll_CheckPassedBall(Player* catcher) {
  if (!Player_HasRunnerOnBase() || !FieldingTeam || FieldingTeam->pitching.beanBall || gGame.strikes == 2) return;
  const f32* aim = FieldingTeam->pitchAimPoint;
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(Vec3{aim[0], aim[1], aim[2]}, &u, &v);
  if (std::fabs(u) <= 1.2f && std::fabs(v) <= 1.2f) return;
  const f32 m = std::fmax(std::fabs(u), std::fabs(v)) - 1.25f;
  if (m <= 0.0f) return;
  PlayerFielder* f = catcher->fielder;
  f32 p = f->catchFactorB;
  if (FieldingIsHuman()) p *= Tuning_GetValue(TUNING_ERROR_CATCHER);
  p = Clamp01(p);
  f32 k = 1.0f + 3.0f * m;
  switch (ErrorLevel()) {
    case 0: k = 0.0f; break;
    case 1: k *= 0.5f; break;
    case 3: k *= 3.0f; break;
    default: break;
  }
  const f32 pass = 1.0f - k * (1.0f - p);
  if (!(Game_RandomFloat(kFile, LINE_PASSED_BALL) > pass)) return;
  f->noCatchTimer = PASSED_BALL_TIMER;
  Ball_RandomDeflect(&gBall);
  if (catcher->character) Char_SetState(catcher->character, STATE_BALL_AWAY);
  PostError(catcher, ERROR_PASSED_BALL);
  if (Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER); pitcher && pitcher->record)
    GStats_AdjustConfidence(pitcher->record, -5, 0);
  if (catcher->record) GStats_AdjustConfidence(catcher->record, -20, 0);
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const bool offered = batter && batter->batter && batter->batter->offered;
  if (!Ball_TouchedStrikeZone() && !offered) {
    Game_CallBall();
  } else {
    Game_CallStrike(1);
  }
  Batter_RecordPitch(0);
}
