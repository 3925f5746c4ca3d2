// The base runner: the geometry of the base paths and the per-step
// machine of one runner: leading off between pitches, starting a steal,
// running the bases with its turns, stops, slides and dives back, and
// walking off the field when he is out or the half-inning is over. Where
// he goes is written into his part's base fields by the forces and awards,
// the human's commands and the running AI; this file carries it out on
// the character.
#include <cmath>
#include <initializer_list>

#include "anim/motion.h"
#include "base/event.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/coll.h"
#include "game/game.h"
#include "league/playerrecord.h"
#include "play/cover.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/baserunner_local.h"
#include "play/batter.h"
#include "play/playbase_neighbours.h"
#include "play/tuning.h"
#include "render/databody.h"
#include "render/stadium.h"

using namespace baserunner;

const f32 kBaseRunnerBasePoints[5][2] = {
    {0.0f, 0.0f}, {89.375f, 0.625f}, {90.0f, 90.0f}, {0.625f, 89.375f}, {0.625f, 0.625f}};

namespace {
constexpr f32 PI = 3.14159265f;
constexpr f32 DEG = 0.017453292f;
constexpr f32 SEVEN_FRAMES = 0.11666667f;
constexpr f32 STRIDE = 12.064f;
constexpr i32 SPEED_KIND = 2;

// The outward bow of each base path, ft, 20 samples over the leg.
constexpr f32 kCurves[4][20] = {
    {0, 0, 0, 0, 1, 2, 3.5f, 4.5f, 5.5f, 6.25f, 7.25f, 8, 8.5f, 9, 8.5f, 7.75f, 6.75f, 5, 3.75f, -0.625f},
    {0, 3.75f, 6, 7.75f, 9, 10, 11, 11.5f, 12, 12, 12, 12, 11.5f, 11, 10, 9, 7.75f, 6, 3.75f, 0},
    {0, 3.75f, 6.5f, 8, 9.5f, 10.5f, 11, 11.5f, 12, 12, 12, 12, 11.5f, 10.75f, 9.5f, 8, 6.75f, 5.5f, 3.75f, -0.625f},
    {0, 3.75f, 6, 7.75f, 9, 10, 11, 10.25f, 9.5f, 7.75f, 6.75f, 5.5f, 4.5f, 3.75f, 3, 2.25f, 1.5f, 0.75f, 0, -0.625f},
};

// Lead distances (ft) of lead levels 0-6.
constexpr f32 kLeadDistance[7] = {9, 12, 15, 18, 21, 24, 27};

Player* Batter() { return FieldSlot_GetPlayer(FIELDSLOT_BATTER); }
CharBody* Body(Player* p) { return p ? p->character : nullptr; }
i32 Mirror(const Player* p) { return p && p->batter && p->batter->batsLeftNow ? 1 : 0; }
f32 Frac(f32 progress) { return progress - std::floor(progress); }
// Ordered back to the base behind him while the runner ahead stands on his
// base too (two runners on one base): he makes way, so the order stands
// and the runner ahead on his own base is nothing to stop for.
bool SentBackOffCrowdedBase(const Player* p) {
  const PlayerBaserunner* r = p->runner;
  return r->orderedBase != 0 && r->orderedBase < r->baseOn && BaseRunner_IsCrowdedOffBase(p);
}
bool InAction(const Player* p, std::initializer_list<u16> set) {
  const u16 a = ActionOf(p);
  for (u16 s : set)
    if (a == s) return true;
  return false;
}
bool StealOn(const PlayerBaserunner* r) { return r->stealFlags[0] || r->stealFlags[1] || BaseRunner_FindStealer(); }

void SetState(Player* p, u8 state) {
  if (CharBody* c = Body(p)) Char_SetState(c, state);
}
void Face(Player* p, i32 base) {
  if (CharBody* c = Body(p)) Char_SetFacing(c, BaseRunner_GetBaseFacing(base, c->facing));
}
// A runner coming back to his last base has his order cleared in the step
// his leading foot touches it; the hold he then plays stops his body short
// of the bag, and once his feet are under him he stands on no base with
// nothing left to send him there: the play would never settle. Held with no
// running-to base, off every base and within a stride of the one he last
// reached (ft from its point; a foot touches the bag from about 2.5 ft), he
// steps onto it once the hold action has ended.
constexpr f32 LAST_BASE_REACH = 3.0f;
bool StepsOntoLastBase(const Player* p) {
  const PlayerBaserunner* r = p->runner;
  const CharBody* c = p->character;
  if (r->runningTo || r->baseOn || r->out || r->lastBase < 1 || r->lastBase > 3) return false;
  if (!(c->actionId == 11 || (c->actionId == 8 && Char_IsAnimDone(c)))) return false;
  return DistanceTo(p, r->lastBase) <= LAST_BASE_REACH;
}

// The stand-up, stop and slide windows measure the distance to the base
// the runner is running to.
f32 DistanceToBase(const Player* p, i32 base) { return DistanceTo(p, base); }

void SteerAlongPath(Player* p) {
  PlayerBaserunner* r = p->runner;
  if (!r->runningTo || !p->character) return;
  f32 ahead = r->progress + 0.0415f;
  if (r->runningTo < r->lastBase || r->runningTo == r->lastBase) {
    BaseRunner_SteerTo(p, r->runningTo, 180.0f);
    return;
  }
  if (ahead > static_cast<f32>(r->runningTo)) ahead = static_cast<f32>(r->runningTo);
  f32 point[3];
  BaseRunner_GetPathPoint(p, point, 0, ahead);
  Player_TurnToward(p, point, PI);
}

// Raises the play rate of the motion playing by step a game step, up to
// the limit (figures without animation data have no rate to raise).
void RampAnimSpeed(Player* p, f32 step, f32 limit) {
  CharBody* c = Body(p);
  AnimCtrl* ctrl = c ? c->modelData.sequencer.current : nullptr;
  if (!ctrl || ctrl->speed >= limit) return;
  AnimCtrl_SetSpeed(ctrl, ctrl->speed + step < limit ? ctrl->speed + step : limit);
}

void UpdateLeaving(Player* p);
void UpdateRunning(Player* p);
void UpdateStart(Player* p);
void UpdateLeadOff(Player* p);
void UpdateMode(Player* p);
void UpdateCollision(Player* p);
void RunBases(Player* p);
void RunToFirst(Player* p);
}  // namespace

// ---- Helpers shared with the other runner files ----
namespace baserunner {
i32 ReachFrames(const Player* p, i32 base) { return p && base >= 1 && base <= 4 ? p->framesToBase[base - 1] : AI_FAR_FRAMES; }
i32 BallFrames(i32 base) { return base >= 1 && base <= 4 ? gAIState.ballAtBaseFrames[base - 1] : AI_FAR_FRAMES; }
f32 DistanceTo(const Player* p, i32 base) {
  if (!p || !p->character || base < 0 || base > 4) return 0.0f;
  const f32 dx = p->character->position[0] - kBaseRunnerBasePoints[base][0];
  const f32 dy = p->character->position[1] - kBaseRunnerBasePoints[base][1];
  return std::sqrt(dx * dx + dy * dy);
}
f32 BallDistanceTo(i32 base) {
  if (base < 0 || base > 4) return 0.0f;
  const f32 dx = gBall.position.x - kBaseRunnerBasePoints[base][0];
  const f32 dy = gBall.position.y - kBaseRunnerBasePoints[base][1];
  return std::sqrt(dx * dx + dy * dy);
}
void PlaceOnBase(Player* p, i32 base) {
  CharBody* c = Body(p);
  if (!c || base < 0 || base > 4) return;
  Char_PlaceAt(c, kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f, c->facing);
}
void PlaySpeed(Player* p, i32 action, f32 speed) {
  if (CharBody* c = Body(p)) Char_PlayAction(c, action, 0, speed);
}
void PlayMotionAt(Player* p, i32 motion, f32 speed) {
  if (CharBody* c = Body(p)) Char_PlayMotion(c, motion, 0, speed);
}
bool AnimDoneWithin(const Player* p, i32 frames) {
  return p && p->character && Char_IsAnimDoneWithin(p->character, static_cast<f32>(frames) / 60.0f);
}
f32 AnimFraction(const Player* p) {
  if (!p || !p->character) return 0.0f;
  const f32 length = DataBody_GetMotionDuration(p->character->motionId);
  const f32 t = Char_GetAnimTime(p->character);
  return length > 0.0f ? t / length : t;
}
bool IsHumanSide(const GameTeam* team) {
  return team && team->control && team->control->bytes[TEAMCONTROL_CONTROL] == 0;
}
}  // namespace baserunner

// ---- Geometry ----
f32 BaseRunner_GetCurveOffset(i32 path, f32 t) {
  if (path < 1 || path > 4) return 0.0f;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const f32* s = kCurves[path - 1];
  const i32 i = static_cast<i32>(19.0f * t);
  const f32 a = s[i];
  const f32 b = i + 1 < 20 ? s[i + 1] : 0.0f;  // past the last sample: 0
  return a + (b - a) * (19.0f * t - static_cast<f32>(i));
}

void BaseRunner_GetPathPoint(const Player* player, f32 out[3], int straight, f32 p) {
  const PlayerBaserunner* r = Part(player);
  const f32 scale = r ? 1.0f - r->decisionProgress : 1.0f;
  out[2] = 0.0f;
  i32 segment = p <= 1.0f ? 1 : p <= 2.0f ? 2 : p <= 3.0f ? 3 : 4;
  if (straight) {
    out[0] = kBaseRunnerBasePoints[segment][0];
    out[1] = kBaseRunnerBasePoints[segment][1];
    return;
  }
  const f32 t = p - static_cast<f32>(segment - 1);
  const f32 c = BaseRunner_GetCurveOffset(segment, t) * scale;
  switch (segment) {
    case 1:
      out[0] = 89.375f * t;
      out[1] = -c;
      break;
    case 2:
      out[0] = 90.0f + c;
      out[1] = 90.0f * t;
      break;
    case 3:
      out[0] = 89.375f - 89.375f * t;
      out[1] = 89.375f + c;
      break;
    default:
      out[0] = -c;
      out[1] = 90.0f - 89.375f * t;
      break;
  }
}

f32 BaseRunner_ComputeProgress(const Player* player, int onLine) {
  const PlayerBaserunner* r = Part(player);
  if (!r || !player->character) return 0.0f;
  i32 b = r->lastBase;
  if (b >= 4) return 4.0f;
  f32 x = player->character->position[0];
  f32 y = player->character->position[1];
  if (onLine) {
    switch (b) {
      case 0: y = kBaseRunnerBasePoints[1][1]; break;
      case 1: x = kBaseRunnerBasePoints[2][0]; break;
      case 2: y = kBaseRunnerBasePoints[3][1]; break;
      default: x = kBaseRunnerBasePoints[4][0]; break;
    }
  }
  const f32 d0 = std::hypot(x - kBaseRunnerBasePoints[b][0], y - kBaseRunnerBasePoints[b][1]);
  const f32 d1 = std::hypot(x - kBaseRunnerBasePoints[b + 1][0], y - kBaseRunnerBasePoints[b + 1][1]);
  f32 f = d0 + d1 > 0.0f ? d0 / (d0 + d1) : 0.0f;
  if (f > 0.99f) f = 0.99f;
  return static_cast<f32>(b) + f;
}

f32 BaseRunner_GetBaseFacing(i32 base, f32 own) {
  switch (base) {
    case 1: return PI;
    case 2: return -PI / 2.0f;
    case 3: return 0.0f;
    default: return own;
  }
}

// ---- The part ----
void BaseRunner_Init(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  r->speedRating = player->record ? StatsDB_GetNormalizedRating(player->record, SPEED_KIND, 1, 1, 1) : 0.0f;
  r->speedFactor = 1.0f + 0.15f * r->speedRating;
  if (IsHumanSide(player->team)) r->speedFactor *= Tuning_GetValue(1);
  BaseRunner_ResetPart(player, 1);
}

void BaseRunner_ResetPart(Player* player, i32 clearDestination) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  r->progress = 0.0f;
  r->out = 0;
  r->baseOn = 0;
  r->timeOnBase = 0.0f;
  r->lastBase = 0;
  r->gaveUpBase = 0;
  r->targetBase = 0;
  r->runningTo = 0;
  r->turnAroundBase = 0;
  r->committedBase = 0;
  r->forcedBase = 0;
  r->runTarget = 0;
  r->secondTarget = 0;
  r->orderedBase = 0;
  r->holdFlag = 0;
  r->stopFlag = 0;
  r->rundown = 0;
  r->turns = 0;
  for (i32& w : r->decision) w = 0;
  // The award belongs to one turn at bat: left set, the player's next turn
  // would be filed off the plate at the pitch set-up.
  r->awarded = 0;
  if (clearDestination) r->destinationBase = 0;
}

void BaseRunner_UpdateProgress(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  if (StateOf(player) == 0) {
    r->progress = 0.0f;
    return;
  }
  if (!r->out) r->progress = BaseRunner_ComputeProgress(player, 0);
}

void BaseRunner_SetMode(Player* player, i32 mode) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  r->runningState = static_cast<u8>(mode);
  if (mode == BASERUNNER_MODE_RUNNING || mode == BASERUNNER_MODE_TURNING) r->committedBase = r->runningTo;
}

void BaseRunner_SteerTo(Player* player, i32 base, f32 maxTurnDegrees) {
  PlayerBaserunner* r = Part(player);
  if (!r || !player->character || base < 1 || base > 4) return;
  f32 ahead = r->progress + 0.0415f;
  if (ahead > static_cast<f32>(base)) ahead = static_cast<f32>(base);
  const bool deciding = BaseRunnerAI_CheckRunningDecision(player) != 0;
  f32 point[3];
  if (deciding) {
    BaseRunner_GetPathPoint(player, point, 0, ahead);
  } else {
    point[0] = kBaseRunnerBasePoints[base][0];
    point[1] = kBaseRunnerBasePoints[base][1];
    point[2] = 0.0f;
  }
  Player_TurnToward(player, point, maxTurnDegrees * DEG);
}

void BaseRunner_RunToNextBase(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  if (r->runningTo) BaseRunner_SteerTo(player, r->runningTo, 180.0f);
  PlaySpeed(player, 22, BaseRunner_GetRunningSpeed(player));
  BaseRunner_SetMode(player, BASERUNNER_MODE_RUNNING);
}

f32 BaseRunner_GetRunningSpeed(Player* player) {
  const PlayerBaserunner* r = Part(player);
  if (!r) return 1.0f;
  f32 speed = r->speedFactor;
  if (SlotOf(player) == FIELDSLOT_BATTER && r->lastBase == 0) speed *= 0.95f;
  if (r->turns >= 3) speed -= 0.0625f * static_cast<f32>(r->turns);
  return speed < 0.75f ? 0.75f : speed;
}

f32 BaseRunner_GetSpeedFraction(const Player* player) {
  const PlayerBaserunner* r = Part(player);
  if (!r) return 0.0f;
  const f32 f = (r->speedFactor - 1.09f) / 0.06f;
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

i32 BaseRunner_GetSpeedClass(const Player* player) {
  const PlayerBaserunner* r = Part(player);
  const f32 s = r ? r->speedRating : 0.0f;
  return s >= 0.8f ? 0 : s >= 0.7f ? 1 : s >= 0.5f ? 2 : 3;
}

int BaseRunner_IsPivotRunnerClose(f32 limit) {
  const Player* p = Slot(FIELDSLOT_RUNNER_FIRST);
  return Active(p) && !p->runner->out && p->runner->progress > limit ? 1 : 0;
}

int BaseRunner_IsInRundown(const Player* player, f32 limit) {
  const PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  for (i32 slot : {FIELDSLOT_SECOND_BASE, FIELDSLOT_SHORTSTOP}) {
    const Player* f = FieldSlot_GetPlayer(slot);
    if (!f || !f->fielder || f->fielder->mode != 6) continue;
    const u8 task = f->fielder->task;
    if (task == 11 || task == 12 || task == 13) return r->progress > limit ? 1 : 0;
    const u16 m = f->character ? f->character->motionId : 0;
    for (u16 tag : {471, 474, 477, 480, 483, 907, 910, 913, 916, 919})
      if (m == tag) return 1;
  }
  return 0;
}

int BaseRunner_CheckInfieldFly(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  const Player* first = Slot(FIELDSLOT_RUNNER_FIRST);
  const Player* second = Slot(FIELDSLOT_RUNNER_SECOND);
  if (!BaseRunner_IsActiveRunner(const_cast<Player*>(first)) || !BaseRunner_IsActiveRunner(const_cast<Player*>(second)))
    return 0;
  if (r->out || PlayStateNow() != PLAYSTATE_BALL_IN_FLIGHT || gGame.outs >= 2) return 0;
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  if (landing.state == BALL_EVENT_EMPTY) return 0;
  const f32 x = landing.point.x, y = landing.point.y;
  if (x < 0.0f || x >= 125.0f || y < 0.0f || y >= 125.0f) return 0;
  if (Ball_GetFramesToEvent(BALL_EVENT_LANDING) < 160) return 0;
  Event_Post(EVT_FLY_CAUGHT, static_cast<u32>(FIELDSLOT_BATTER), 4);
  Player_MakeOut(player, OUT_INFIELD_FLY);
  return 1;
}

void BaseRunner_StartBatterRunning(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  BaseRunner_ResetPart(player, 0);
  r->runTarget = r->destinationBase ? 0 : 1;
  r->runningTo = r->targetBase = 1;
  CharBody* c = Body(player);
  if (c) {
    const i32 mirror = Mirror(player);
    const bool left = mirror != 0;
    if (c->actionId == 82) {
      i32 motion;
      if (Coll_IsFlyBallOutOfPark(40.0f)) {
        const PlayerRecord* rec = player->record;
        const i32 id = rec ? static_cast<i16>(ReadLE16(rec->bytes + 198)) : -1;
        if (id == 1096 && rec->bytes[318] == 0) {
          motion = 258;
        } else {
          static constexpr i32 kLeft[4] = {259, 261, 263, 265};
          static constexpr i32 kRight[4] = {260, 262, 264, 266};
          const i32 k = Game_RandomInt("BaseRunner", 4634) & 3;
          motion = left ? kLeft[k] : kRight[k];
        }
        r->homeRunTrot = 1;
      } else if (Ball_IsPredictedFoul()) {
        Batter_PlayMotionWithBatAtSpeed(c, left ? 55 : 56, mirror, &gGameBats[0], 1.0f);
        Char_SetState(c, 2);
        return;
      } else {
        motion = left ? 256 : 257;
      }
      Batter_PlayMotionWithBatAtSpeed(c, motion, mirror, &gGameBats[0], r->speedFactor);
    } else if (c->actionId == 56) {
      if (left) {
        Batter_PlayMotionWithBatAtSpeed(c, 17, mirror, &gGameBats[0], r->speedFactor);
      } else {
        Batter_PlayMotionWithBatAtSpeed(c, 16, mirror, &gGameBats[0], 0.5f * r->speedFactor);
      }
    }
    Char_SetState(c, ST_START);
  }
  BaseRunner_SetMode(player, BASERUNNER_MODE_RUNNING);
}

void BaseRunner_SetLeadOffset(Player* player, f32 leadDistance) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  const f32 g = leadDistance - DistanceTo(player, r->lastBase);
  r->leadOffset[0] = r->lastBase == 2 ? g : 0.0f;
  r->leadOffset[1] = r->lastBase == 2 ? 0.0f : g;
}

void BaseRunner_WalkBack(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  const i32 level = r->leadLevel > 6 ? 6 : r->leadLevel;
  i32 motion;
  switch (level) {
    case 0: motion = 331; break;
    case 1: motion = 332; break;
    case 2: motion = 333; break;
    case 3: motion = 334; break;
    case 4: {
      static constexpr i32 kFour[4] = {335, 336, 338, 339};
      motion = kFour[Game_RandomInt("BaseRunner", 849) & 3];
      break;
    }
    case 5: motion = 341; break;
    default: motion = 342; break;
  }
  const bool inLeadStep = ActionOf(player) == 19;
  PlayMotionAt(player, motion, r->speedFactor);
  if (inLeadStep) {
    BaseRunner_SetLeadOffset(player, kLeadDistance[level]);
  } else {
    r->leadOffset[0] = r->leadOffset[1] = 0.0f;
  }
  r->leadOffsetStart[0] = r->leadOffset[0];
  r->leadOffsetStart[1] = r->leadOffset[1];
  if (StealOn(r) || In(PlayStateNow(), {PLAYSTATE_PICKOFF, PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) {
    SetState(player, ST_RUN);
    BaseRunner_SetMode(player, BASERUNNER_MODE_ARRIVING);
  }
}

namespace {
// Frames over which a lead correction is spread, by the motion playing.
f32 LeadDivisor(u16 motion) {
  switch (motion) {
    case 292: case 331: return 30.0f;
    case 293: case 332: return 35.0f;
    case 294: case 333: return 40.0f;
    case 295: case 334: return 45.0f;
    case 341: return 55.0f;
    case 342: return 60.0f;
    default: return 50.0f;  // 296 and 335-340
  }
}

void ApplyLeadOffset(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = Body(p);
  if (!c || c->framesInState < 20) return;
  const f32 d = LeadDivisor(c->motionId);
  const f32 sign = SlotOf(p) == FIELDSLOT_RUNNER_FIRST ? 1.0f : -1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    const f32 step = r->leadOffsetStart[axis] / d;
    if (std::fabs(r->leadOffset[axis]) < std::fabs(step) || step == 0.0f) continue;
    r->leadOffset[axis] -= step;
    c->position[axis] += sign * step;
  }
}

// Dive back to the base from a lead-off, for a play likely there.
void DiveBack(Player* p) {
  PlayerBaserunner* r = p->runner;
  const i32 level = r->leadLevel > 4 ? 4 : r->leadLevel;
  PlayMotionAt(p, 292 + level, r->speedFactor);
  BaseRunner_SetLeadOffset(p, kLeadDistance[level]);
  r->leadOffsetStart[0] = r->leadOffset[0];
  r->leadOffsetStart[1] = r->leadOffset[1];
  SetState(p, ST_RUN);
  BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
}
}  // namespace

void BaseRunner_StartSteal(Player* player) {
  PlayerBaserunner* r = Part(player);
  CharBody* c = Body(player);
  if (!r || !c) return;
  if (InAction(player, {14, 15, 16, 19, 27})) {
    PlaySpeed(player, 17, r->speedFactor);
    r->stealClock = gGame.clock;
  } else {
    BaseRunner_SteerTo(player, r->lastBase, 180.0f);
    PlaySpeed(player, 10, r->speedFactor);
  }
  r->committedBase = static_cast<u8>(r->lastBase + 1);
  r->runningState = BASERUNNER_MODE_RUNNING;
  Char_SetState(c, ST_RUN);
  u32 code = 0;
  switch (r->orderedBase) {
    case 4: code = 4; break;
    case 3:
      Fielder_SetAlignment(FieldSlot_GetPlayer(FIELDSLOT_THIRD_BASE), 7);
      code = 3;
      break;
    case 2: {
      const Player* batter = Batter();
      const bool left = batter && batter->batter && batter->batter->batsLeftNow;
      Player* cover = FieldSlot_GetPlayer(left ? FIELDSLOT_SHORTSTOP : FIELDSLOT_SECOND_BASE);
      Player* other = FieldSlot_GetPlayer(left ? FIELDSLOT_SECOND_BASE : FIELDSLOT_SHORTSTOP);
      Fielder_SetAlignment(cover, 6);
      if (other && other->character) Char_SetState(other->character, 12);
      code = 2;
      break;
    }
    default: code = 0; break;
  }
  Event_Post(EVT_STEAL_START, static_cast<u32>(player->lineupPosition), code);
  r->stealFlags[0] = r->stealFlags[1] = 1;
  r->stealBase = r->orderedBase;
}

i32 BaseRunner_ChooseSlide(Player* player) {
  const i32 draw = Game_RandomInt("BaseRunner", 2753);
  if (BaseRunner_IsInRundown(player, 1.5f)) return 321;
  const Player* cover = Cover_FindCoverer(player && player->runner ? player->runner->runningTo : 0);
  const f32 r = Game_RandomFloat("BaseRunner", 2763);
  if (r >= BaseRunner_GetSpeedFraction(player)) return (draw & 1) ? 322 : 325;
  const i32 coverCode = cover && cover->fielder ? cover->fielder->mode - 4 : 0;
  return coverCode == 1 ? 327 : coverCode == 2 ? 326 : 319;
}

void BaseRunner_ClearStealRequests() {
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (Player* p = Slot(slot); Active(p)) p->runner->stealRequested = 0;
}

void BaseRunner_StartRequestedSteals(int fromAI) {
  if (PlayStateNow() != PLAYSTATE_DELIVERY || gGame.framesInState != 30) return;
  bool going = false;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!Active(p)) {
      continue;
    }
    if (p->runner->stealRequested || going) {
      going = true;
      BaseRunner_SetOrderedBase(p, p->runner->lastBase + 1);
      p->runner->stealRequested = 0;
      if (!fromAI) Team_SetRunnerGo(p);
    }
  }
}

// ---- One step ----
void BaseRunner_Update(Player* player) {
  PlayerBaserunner* r = Part(player);
  CharBody* c = Body(player);
  if (!r || !c) return;
  const u8 play = PlayStateNow();
  if (c->actionState == ST_RUN && In(play, {17, 18, 22, 23, 24})) BaseRunnerAI_UpdateRunning(player);

  // Common update.
  if (gGame.outs >= 3 && c->actionState != ST_LEAVE && !BaseRunner_IsInRundown(player, 1.5f)) {
    Char_SetState(c, ST_LEAVE);
    const i32 delay = 30 + Game_RandomInt("BaseRunner", 354) % 30;
    if (player->fielder) player->fielder->idleCycle = delay;
  }
  if (In(c->actionState, {ST_START, ST_LEAD, ST_RUN})) {
    const u8 on = r->baseOn;
    if (on) {
      if (r->destinationBase == on) r->destinationBase = 0;
      if (r->runTarget == on) r->runTarget = 0;
      if (r->secondTarget == on) r->secondTarget = 0;
      if (r->orderedBase == on) r->orderedBase = 0;
    }
    if (SlotOf(player) == FIELDSLOT_BATTER && on == 1 && r->destinationBase == 1 && r->orderedBase)
      r->destinationBase = 0;
    if (r->runningState == BASERUNNER_MODE_ARRIVING && !InAction(player, {31, 32}) && on == 0 &&
        r->orderedBase != r->committedBase)
      r->orderedBase = 0;
    if (play == PLAYSTATE_PITCHER_SET && r->orderedBase) {
      const i32 slot = SlotOf(player);
      const bool third = Active(Slot(FIELDSLOT_RUNNER_THIRD));
      const bool second = Active(Slot(FIELDSLOT_RUNNER_SECOND));
      if (slot == FIELDSLOT_RUNNER_THIRD || (slot == FIELDSLOT_RUNNER_SECOND && third) ||
          (slot == FIELDSLOT_RUNNER_FIRST && second && third))
        r->orderedBase = 0;
    }
    u8 target = r->destinationBase ? r->destinationBase : r->runTarget ? r->runTarget : r->secondTarget;
    if (!target && !r->stopFlag) {
      if (r->orderedBase && r->orderedBase < on && play != PLAYSTATE_BALL_IN_FLIGHT && !SentBackOffCrowdedBase(player)) {
        r->orderedBase = 0;
      }
      target = r->orderedBase;
    }
    r->targetBase = target;
  } else {
    r->targetBase = 0;
  }
  if (r->baseOn) {
    r->lastBase = r->baseOn;
    if (r->targetBase && r->targetBase < r->baseOn) {
      r->lastBase = static_cast<u8>(r->baseOn - 1);
      // Sent back off a base a teammate ahead holds: his touch of it may
      // already be posted as reached (a slide into the base with no order
      // yet), so reaching the base behind is posted anew, as for the runner
      // the crowded-base rule sends back.
      if (!r->gaveUpBase && BaseRunner_IsCrowdedOffBase(player)) r->gaveUpBase = r->baseOn;
    }
    if (!r->decision[BASERUNNER_WORD_STOP]) r->decision[BASERUNNER_WORD_ACTIVE] = 0;
  }
  {
    const f32 f = Frac(r->progress);
    // Mid-leg the running-to base holds (orders that flip while he runs do
    // not turn him round), except an order straight back to the base he
    // left: sent round a base and then called back (the running decision's
    // hold and retreat come between 0.2 and 0.4 of the leg), he would else
    // run on into the fielder waiting with the ball at the next base.
    const bool sentBackHome = r->targetBase != 0 && r->targetBase == r->lastBase && r->runningTo == r->lastBase + 1;
    const bool midLeg = r->baseOn == 0 && f > 0.11f && f < 0.89f && r->runningTo != 0 && !sentBackHome;
    if (!midLeg) {
      if (!r->targetBase) {
        r->runningTo = 0;
      } else {
        r->runningTo = r->targetBase > r->lastBase ? static_cast<u8>(r->lastBase + 1) : r->lastBase;
      }
    }
  }
  r->timeOnBase = r->baseOn ? r->timeOnBase + 1.0f / 60.0f : 0.0f;

  switch (c->actionState) {
    case ST_LEAVE: UpdateLeaving(player); break;
    case ST_RUN: UpdateRunning(player); break;
    case ST_START: UpdateStart(player); break;
    case ST_LEAD: UpdateLeadOff(player); break;
    case ST_RESET:
      r->leadLevel = SlotOf(player) == FIELDSLOT_RUNNER_SECOND ? 2 : 0;
      if (play == PLAYSTATE_PITCH_SETUP) Char_SetState(c, ST_LEAD);
      r->stealFlags[0] = r->stealFlags[1] = 0;
      r->stealBase = 0;
      r->leadBoosted = 0;
      r->leadOffset[0] = r->leadOffset[1] = 0.0f;
      r->leadOffsetStart[0] = r->leadOffsetStart[1] = 0.0f;
      break;
    default: break;
  }
}

namespace {

void UpdateStart(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  if (c->motionId == 16) RampAnimSpeed(p, 0.006f, r->speedFactor);  // the bunt run
  if (!Char_IsAnimDoneWithin(c, SEVEN_FRAMES) || gBall.hitByPitch) return;
  if (SlotOf(p) == FIELDSLOT_BATTER && r->destinationBase == 0 && c->actionId != 105) {
    if (BaseRunner_CheckInfieldFly(p)) return;
    PlaySpeed(p, 22, BaseRunner_GetRunningSpeed(p));
  } else {
    PlaySpeed(p, 12, r->speedFactor);
  }
  Char_SetState(c, ST_RUN);
  BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
}

void UpdateLeadOff(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  const u8 play = PlayStateNow();
  // 1. A new pitch: back on the base, stepping off.
  if (play == PLAYSTATE_PITCH_SETUP && gGame.framesInState == 0) {
    r->committedBase = r->runningTo = r->destinationBase = 0;
    r->runTarget = r->secondTarget = r->orderedBase = 0;
    const i32 base = r->lastBase;
    if (base >= 1 && base <= 3)
      Char_PlaceAt(c, kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f,
                   BaseRunner_GetBaseFacing(base, c->facing));
    if (base == 2) {
      PlayMotionAt(p, 291, 1.25f);
      r->leadLevel = 2;
    } else {
      PlayMotionAt(p, 290, 1.0f);
      r->leadLevel = 0;
    }
    r->leadOffset[0] = r->leadOffset[1] = r->leadOffsetStart[0] = r->leadOffsetStart[1] = 0.0f;
    r->stealFlags[0] = r->stealFlags[1] = 0;
    r->stealBase = 0;
    r->pendingLeadSteps = 0;
    r->leadBoosted = 0;
    return;
  }
  // 2. The step-off or a lead step ends.
  if (InAction(p, {15, 19}) && Char_IsAnimDone(c)) {
    const bool stepOff = c->actionId == 15;
    PlaySpeed(p, 16, r->speedFactor);
    if (stepOff) {
      r->runningState = BASERUNNER_MODE_RUNNING;
      r->committedBase = static_cast<u8>(r->lastBase + 1);
    }
  }
  // 3. A steal starts.
  if (r->orderedBase > r->lastBase) {
    BaseRunner_StartSteal(p);
    return;
  }
  // 4. The play goes on around the lead.
  if (InAction(p, {14, 15, 16, 19, 27})) {
    const bool stealOn = BaseRunner_FindStealer() != nullptr;
    const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
    bool back = false;
    if (play == PLAYSTATE_PICKOFF) back = ActionOf(pitcher) == 254;
    else if (play == PLAYSTATE_PITCHER_SET) back = gGame.previousPlayState == PLAYSTATE_PICKOFF || stealOn;
    else back = play == PLAYSTATE_THROW || stealOn;
    if (back) {
      if (!r->orderedBase) r->orderedBase = r->lastBase;
      if (gPlayState.throwTargetBase != r->lastBase) {
        if (c->actionId != 32) BaseRunner_WalkBack(p);
      } else if (c->actionId == 19) {
        PlayMotionAt(p, 331, 1.2f);
        Char_SetState(c, ST_RUN);
        BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
      } else {
        DiveBack(p);
      }
      return;
    }
    if (In(play, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_HELD})) {
      Char_SetState(c, ST_RUN);
      return;
    }
    if (In(play, {PLAYSTATE_BATTER_READY, PLAYSTATE_PITCH_RESULT}) && gGame.timeInState >= 1.0f) {
      if (Char_IsAnimDone(c) || c->actionId == 14) {
        BaseRunner_WalkBack(p);
        Char_SetState(c, ST_RESET);
      }
      return;
    }
    if (play == PLAYSTATE_BALL_LOOSE) {
      Char_SetState(c, ST_RUN);
      if (!r->orderedBase) r->orderedBase = static_cast<u8>(r->lastBase + 1);
      return;
    }
    if (play == PLAYSTATE_PITCH_RESULT) {
      if (c->actionId != 32) BaseRunner_WalkBack(p);
      return;
    }
    if (play == PLAYSTATE_DELIVERY && !r->stealFlags[0] && !r->stealFlags[1] && !r->stealRequested &&
        c->actionId != 27 && !r->leadBoosted && Char_IsAnimDone(c)) {
      r->leadLevel = static_cast<u8>(r->leadLevel + 2);
      r->leadBoosted = 1;
      PlayMotionAt(p, 343, r->speedFactor);
      return;
    }
  }
  // A runner walking back to his base (action 32) when the ball is live
  // again (a pick-off throw to another base caught or got away, a pitch hit)
  // goes on as the walk-back started in live play does: running, arriving
  // at the base he was sent back to. Left leading, he stood off his bag
  // unseen by the running decisions: a teammate was sent on to the base
  // he held, and the re-filing of the runners after the play dropped one
  // of the two.
  if (c->actionId == 32 && In(play, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_HELD,
                                     PLAYSTATE_BALL_LOOSE})) {
    if (!r->orderedBase) r->orderedBase = r->lastBase;
    Char_SetState(c, ST_RUN);
    BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
    return;
  }
  // 5. Lead-off commands of the batting side.
  if (BattingTeam && (BattingTeam->command == 11 || BattingTeam->command == 12)) {
    const i32 base = BattingTeam->commandArgument;
    if (base == 0 || base == r->lastBase) {
      const i32 low = r->lastBase == 2 ? 2 : 0;
      const i32 high = r->lastBase == 2 ? 4 : 2;
      if (BattingTeam->command == 11 && r->leadLevel + r->pendingLeadSteps < high) ++r->pendingLeadSteps;
      if (BattingTeam->command == 12 && r->leadLevel + r->pendingLeadSteps > low) --r->pendingLeadSteps;
    }
  }
  // 6. Lead steps.
  if (InAction(p, {14, 16})) {
    if (r->pendingLeadSteps > 0) {
      PlayMotionAt(p, 297, 1.5f);
      r->leadLevel = static_cast<u8>(r->leadLevel + 1);
      --r->pendingLeadSteps;
    } else if (r->pendingLeadSteps < 0) {
      PlayMotionAt(p, 298, 1.5f);
      if (r->leadLevel) r->leadLevel = static_cast<u8>(r->leadLevel - 1);
      ++r->pendingLeadSteps;
    } else if (c->actionId == 16 && Char_IsAnimDone(c)) {
      PlaySpeed(p, 14, 1.0f);
    }
  }
}

// The stop flag says what this check found on this step: once the
// teammate ahead has moved on (or scored and left) the runner is free to
// go on to his ordered base. A flag kept from an earlier step held him for
// good with that base still ordered, and the play never settled.
void CheckTeammateAhead(Player* p) {
  PlayerBaserunner* r = p->runner;
  r->stopFlag = 0;
  if (r->destinationBase || r->runTarget || r->secondTarget || SentBackOffCrowdedBase(p)) return;
  const i32 own = SlotOf(p);
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    if (slot == own) continue;
    const Player* a = Slot(slot);
    if (!Active(a) || a->runner->out || StateOf(a) == ST_LEAVE) continue;
    if (own == FIELDSLOT_RUNNER_FIRST && slot == FIELDSLOT_BATTER &&
        !(a->runner->orderedBase == 1 && BaseRunner_IsBatterRunnerLive()))
      continue;
    const f32 diff = a->runner->progress - r->progress;
    if (std::floor(a->runner->progress) == std::floor(r->progress) && diff > 0.0f && diff <= 0.11f) {
      BaseRunner_Stop(p);
      return;
    }
  }
}

void UpdateRunning(Player* p) {
  PlayerBaserunner* r = p->runner;
  p->character->active = 1;
  CheckTeammateAhead(p);
  if (r->lastBase && !InAction(p, {246, 33, 24, 21})) {
    UpdateMode(p);
  } else {
    RunToFirst(p);
  }
}

void SetOff(Player* p) {
  if (gBall.hitByPitch) {
    PlaySpeed(p, 12, p->runner->speedFactor);
    BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
  } else {
    BaseRunner_RunToNextBase(p);
  }
}

void UpdateMode(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  const u8 play = PlayStateNow();
  const f32 speed = BaseRunner_GetRunningSpeed(p);
  if (BaseRunner_IsInRundown(p, 1.5f) && r->progress > 1.5f && r->progress < 1.9f) r->rundown = 1;
  if (In(play, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_BALL_LOOSE}) || r->baseOn) {
    r->stealFlags[1] = 0;
    r->stealBase = 0;
  }
  const u8 mode = r->runningState;
  if (mode != BASERUNNER_MODE_JOGGING && mode != BASERUNNER_MODE_STANDING && r->stopFlag) {
    PlaySpeed(p, 11, speed);
    if (r->committedBase) BaseRunner_SteerTo(p, r->committedBase, 180.0f);
    BaseRunner_SetMode(p, BASERUNNER_MODE_JOGGING);
    return;
  }
  switch (mode) {
    case BASERUNNER_MODE_RUNNING: RunBases(p); break;
    case BASERUNNER_MODE_HOLDING:
      if (StepsOntoLastBase(p)) {
        PlaceOnBase(p, r->lastBase);
        Face(p, r->lastBase);
        PlaySpeed(p, 30, 1.0f);
        BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
      } else if (InAction(p, {14, 16, 19, 27})) {
        if (r->committedBase == r->runningTo && r->runningTo) {
          PlaySpeed(p, 17, 1.33f * speed);
        } else {
          BaseRunner_WalkBack(p);
        }
      } else if (c->actionId == 8 && Char_IsAnimDone(c) && !r->runningTo) {
        PlaySpeed(p, 11, speed);
      } else if (InAction(p, {8, 11}) && r->runningTo) {
        PlaySpeed(p, r->committedBase == r->runningTo ? 9 : 10, 1.33f * speed);
        ++r->turns;
        BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
      }
      break;
    case BASERUNNER_MODE_JOGGING:
      if (c->actionId == 11) {
        if (r->runningTo) {
          PlaySpeed(p, r->committedBase == r->runningTo ? 9 : 10, 1.33f * speed);
          ++r->turns;
          BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
        }
      } else {
        BaseRunner_RunToNextBase(p);
      }
      break;
    case BASERUNNER_MODE_TURNING:
      if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
        if (!r->runningTo) {
          PlaySpeed(p, 8, 1.33f * speed);
          BaseRunner_SetMode(p, BASERUNNER_MODE_HOLDING);
          r->turnAroundBase = 0;
        } else if (r->runningTo == r->committedBase) {
          if (Ball_IsPredictedFoul() && GameCam_IsFoulIntoStands() && r->runningTo == r->lastBase) {
            PlaySpeed(p, 12, r->speedFactor);
          } else {
            PlaySpeed(p, 22, speed);
          }
          BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
          r->turnAroundBase = 0;
        } else {
          PlaySpeed(p, 5, 1.33f * speed);
          ++r->turns;
          r->committedBase = r->turnAroundBase = r->runningTo;
        }
      }
      break;
    case BASERUNNER_MODE_ARRIVING: {
      if (r->stealFlags[0] && r->baseOn) r->orderedBase = 0;
      if (r->out) {
        Char_SetState(c, ST_LEAVE);
        return;
      }
      if (InAction(p, {18, 32}) && (r->leadOffset[0] != 0.0f || r->leadOffset[1] != 0.0f)) ApplyLeadOffset(p);
      if (Char_IsAnimDone(c)) {
        if (r->baseOn != 4 && r->lastBase != 4) {
          Face(p, r->baseOn);
          if (r->runningTo > r->baseOn && r->baseOn) {
            PlaySpeed(p, 23, 1.33f * speed);
            BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
          } else if (r->runningTo) {
            BaseRunner_RunToNextBase(p);
          } else {
            PlaySpeed(p, 30, 1.0f);
            BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
          }
        } else if (!In(play, {PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_FOUL})) {
          Char_SetState(c, ST_LEAVE);
        } else {
          BaseRunner_SetMode(p, BASERUNNER_MODE_PAST_PLATE);
        }
        break;
      }
      if (c->actionId == 32 && r->runningTo > r->lastBase) {
        BaseRunner_SteerTo(p, r->runningTo, 180.0f);
        PlaySpeed(p, 9, r->speedFactor);
        BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
        break;
      }
      const f32 f = AnimFraction(p);
      if (r->runningTo && r->runningTo != r->baseOn &&
          ((InAction(p, {29, 13, 7}) && f > 0.7f) || (c->actionId == 18 && f > 0.7f) || c->actionId == 31)) {
        SetOff(p);
        break;
      }
      if (c->actionId == 28 && f > 0.5f && r->runningTo) BaseRunner_RunToNextBase(p);
      break;
    }
    case BASERUNNER_MODE_STANDING:
      if (r->runningTo > r->baseOn && r->baseOn) {
        PlaySpeed(p, 23, 1.33f * speed);
        BaseRunner_SetMode(p, BASERUNNER_MODE_RUNNING);
      } else if (r->runningTo) {
        BaseRunner_RunToNextBase(p);
      }
      break;
    case BASERUNNER_MODE_COLLISION:
      UpdateCollision(p);
      break;
    case BASERUNNER_MODE_PAST_PLATE:
      if (play == PLAYSTATE_BALL_HELD) {
        BaseRunner_RunToNextBase(p);
      } else if (play == PLAYSTATE_FOUL) {
        if (c->actionId == 12) Char_SetState(c, ST_LEAVE);
        else PlaySpeed(p, 12, r->speedFactor);
      } else if (play == PLAYSTATE_BALL_IN_FLIGHT) {
        if (c->actionId == 25 && Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) PlaySpeed(p, 13, r->speedFactor);
        else if (c->actionId == 13 && Char_IsAnimDone(c)) PlaySpeed(p, 30, 1.0f);
        if (c->actionId == 12 && r->targetBase) BaseRunner_SteerTo(p, r->targetBase, 2.5f);
      } else {
        Char_SetState(c, ST_LEAVE);
      }
      break;
    default: break;
  }
  if (r->lastBase == 4 && play != PLAYSTATE_BALL_IN_FLIGHT && !r->runTarget && c->actionState != ST_LEAVE)
    Char_SetState(c, ST_LEAVE);
}

// The plate collision is a tag play at the plate. While the runner crashes
// into the catcher (whose collision runner he is), the catcher holding the
// ball in live play tags him out. A collision that plays out with the ball
// not in the catcher's hands ends with the runner on the plate, where the
// collision pass credits his run as any other touch of home; then he
// leaves.
void UpdateCollision(Player* p) {
  CharBody* c = p->character;
  Player* catcher = Slot(FIELDSLOT_CATCHER);
  PlayerFielder* f = catcher ? catcher->fielder : nullptr;
  const bool his = f && f->collisionRunner == p;
  if (his && catcher->ball && gBall.holder == catcher && PlayStateNow() == PLAYSTATE_BALL_HELD) {
    f->collisionRunner = nullptr;
    Event_Post(EVT_OUT_AT_BASE, 4, static_cast<u32>(static_cast<u8>(catcher->fieldSlot)));
    Player_MakeOut(p, OUT_TAGGED);
    Ump_SignalOut(p, 1);
    return;
  }
  if (!Char_IsAnimDone(c)) return;
  if (his) f->collisionRunner = nullptr;
  PlaceOnBase(p, 4);
  Char_SetState(c, ST_LEAVE);
}

// Another running teammate, not out, heading for or standing on the base
// and within 25 ft of it.
bool TeammateAtBase(const Player* p, i32 base) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* a = Slot(slot);
    if (!a || a == p || !Running(a) || a->runner->out) continue;
    if ((a->runner->runningTo == base || a->runner->baseOn == base) && DistanceTo(a, base) <= 25.0f) return true;
  }
  return false;
}

void PostSlides(Player* p, i32 base) {
  if (const Player* cover = Cover_FindCoverer(base))
    Event_Post(EVT_RUNNER_SLIDES, static_cast<u32>(SlotOf(p)), static_cast<u32>(SlotOf(cover)));
}

void RunBases(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  const u16 a = c->actionId;
  const f32 speed = BaseRunner_GetRunningSpeed(p);
  if (InAction(p, {16, 19, 14, 27})) {
    if (r->stealFlags[1] || BaseRunner_FindStealer()) {
      UpdateLeadOff(p);
      return;
    }
    if (r->runningTo) {
      if (r->runningTo != r->lastBase) {
        PlaySpeed(p, 17, r->speedFactor);
        r->stealClock = gGame.clock;
      } else if (BaseRunnerAI_IsPlayLikelyAtBase(p, r->lastBase)) {
        DiveBack(p);
      } else {
        BaseRunner_WalkBack(p);
        BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
      }
      r->committedBase = r->runningTo;
    }
    return;
  }
  if (a == 17) {
    if (!Char_IsAnimDone(c)) {
      if (r->runningTo == r->lastBase + 1) {
        if (AnimFraction(p) < 0.55f) {
          PlaySpeed(p, 9, r->speedFactor);
          BaseRunner_SteerTo(p, r->runningTo, 180.0f);
          r->committedBase = r->runningTo;
        }
      } else if (r->runningTo && gPlayState.throwTargetBase == r->lastBase &&
                 ReachFrames(p, r->lastBase) > BallFrames(r->lastBase) + 5) {
        BaseRunner_RunToNextBase(p);
      }
    } else {
      Face(p, r->lastBase);
      PlaySpeed(p, 30, 1.0f);
      BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
    }
    return;
  }
  if (a == 7) {
    BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
    return;
  }
  if (r->baseOn && r->runningTo && r->runningTo < r->committedBase) {
    BaseRunner_RunToNextBase(p);
    return;
  }
  if (a == 9 || a == 10) {
    if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) PlaySpeed(p, 22, speed);
    return;
  }
  // The start from a standing stand (action 23) plays out in this mode, as
  // the reach estimate reckons it, and then he runs; with no running-to base
  // left he stands. Sent back to the standing mode at once, which starts the
  // action anew, the start never played: the runner stood on his base for
  // ever with his ordered base ahead (game 2695).
  if (a == 23) {
    if (!r->runningTo) {
      BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
    } else if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
      BaseRunner_RunToNextBase(p);
    }
    return;
  }
  if (a == 30 && r->baseOn) {
    if (r->runningTo) {
      const f32 point[3] = {c->position[0], c->position[1], 0.0f};
      if (r->runningTo != r->committedBase && Coll_IsPointOnBase(point, r->baseOn, 0.5f))
        r->committedBase = r->runningTo;
    } else if (r->baseOn == 4) {
      PlaySpeed(p, 25, r->speedFactor);
      if (PlayStateNow() == PLAYSTATE_BALL_IN_FLIGHT) BaseRunner_SetMode(p, BASERUNNER_MODE_PAST_PLATE);
      else Char_SetState(c, ST_LEAVE);
    } else {
      PlaceOnBase(p, r->baseOn);
      Face(p, r->baseOn);
      BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
    }
    return;
  }
  if (a == 22) {
    if (r->stealFlags[0] || r->stealFlags[1]) {
      if (gBall.hitByPitch) PlaySpeed(p, 25, r->speedFactor);
      else RampAnimSpeed(p, 0.002f, r->speedFactor);
    }
    // Near the next base, an ordered base beyond it takes him on, unless a
    // destination or run target sends him back to his last base (a tag-up
    // return): turned ahead here and back by his target, he would turn
    // round for good.
    const bool sentBack = r->targetBase != 0 && r->targetBase <= r->lastBase;
    if (!sentBack && r->lastBase < r->orderedBase && r->committedBase == r->lastBase &&
        DistanceTo(p, r->lastBase + 1) <= 7.5f) {
      r->runningTo = static_cast<u8>(r->lastBase + 1);
    }
    // 1. A new running-to base: turn around.
    if (r->runningTo && r->runningTo != r->committedBase) {
      ++r->turns;
      PlaySpeed(p, 5, 1.33f * speed);
      r->runningState = BASERUNNER_MODE_TURNING;
      r->committedBase = r->turnAroundBase = r->runningTo;
      return;
    }
    // 2. Arriving at the base he is running to.
    if (r->runningTo && (r->runningTo == r->targetBase || r->stealFlags[1])) {
      const i32 base = r->runningTo;
      const f32 d = DistanceToBase(p, base);
      if (d > 20.948f && d <= 21.948f) {
        const bool likely = BaseRunnerAI_IsPlayLikelyAtBase(p, base) != 0;
        if (!TeammateAtBase(p, base) && likely) {
          if (base == r->lastBase) {
            PlayMotionAt(p, 320, speed);
            BaseRunner_SteerTo(p, base, 180.0f);
            BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
            PostSlides(p, base);
            return;
          }
          if (base == 4 && !r->runTarget && Cover_IsCatcherSetToTag()) {
            Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
            if (catcher && catcher->fielder) catcher->fielder->collisionRunner = p;
            PlayMotionAt(p, 280, speed);
            Event_Post(EVT_PLATE_COLLISION, 0, 0);
            Event_Post(EVT_COLLISION_INFO, 1, static_cast<u32>(SlotOf(p)));
            BaseRunner_SetMode(p, BASERUNNER_MODE_COLLISION);
            Ump_StepAside();
            return;
          }
          if (base != 4) {
            PostSlides(p, base);
            PlayMotionAt(p, BaseRunner_ChooseSlide(p), speed);
            BaseRunner_SteerTo(p, base, 180.0f);
            BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
            return;
          }
        }
        if (base == 4) {
          if (r->runTarget != 4 && likely) {
            PlayMotionAt(p, (Game_RandomInt("BaseRunner", 2535) & 1) == 0 ? 317 : 316, speed);
            BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
          } else {
            Event_Post(EVT_RUNNER_NO_SLIDE_HOME, 0, 0);
          }
          return;
        }
      } else if (d > 7.5f && d <= 8.5f && base != 4) {
        const bool beyond = base > r->destinationBase && (base != r->orderedBase || base > r->lastBase);
        if (!beyond) {
          const bool atOrBehind = base <= r->lastBase || base == r->baseOn;
          PlayMotionAt(p, atOrBehind ? 330 : 329, r->speedFactor);
          BaseRunner_SteerTo(p, base, 180.0f);
          BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
          return;
        }
      }
    }
    // 3. Otherwise keep running.
    if (r->runningTo) {
      SteerAlongPath(p);
    } else {
      PlaySpeed(p, 8, speed);
      BaseRunner_SetMode(p, BASERUNNER_MODE_HOLDING);
    }
    return;
  }
  if (a == 25) {
    if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
      PlaySpeed(p, 12, r->speedFactor);
      // A hit batsman makes the ball dead: only the runners the award forces
      // on (those it gave a destination) move up. One who was stealing
      // unforced goes back to his base with the others placed for the next
      // pitch, as the re-filing keeps him there.
      if (gBall.hitByPitch && r->runningTo && r->destinationBase != 0)
        r->destinationBase = r->runningTo > r->secondTarget ? r->runningTo : r->secondTarget;
    }
    if (r->runningTo) SteerAlongPath(p);
    return;
  }
  if (a == 30 && !r->runningTo) {
    Face(p, r->baseOn);
    BaseRunner_SetMode(p, BASERUNNER_MODE_STANDING);
    return;
  }
  if (a == 12) {
    if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
      f32 s = speed;
      if (r->decision[BASERUNNER_WORD_STOP]) s *= 0.75f;
      PlaySpeed(p, Coll_IsFlyBallOutOfPark(40.0f) ? 12 : 22, s);
    }
    if (r->runningTo) SteerAlongPath(p);
    return;
  }
  if (r->runningTo) SteerAlongPath(p);
}

void RunToFirst(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  const u16 a = c->actionId;
  const f32 speed = BaseRunner_GetRunningSpeed(p);
  const bool deciding = BaseRunnerAI_CheckRunningDecision(p) != 0;
  // 1. Steering along the first-base line.
  if (!deciding) {
    if ((a == 22 || a == 12) && c->position[0] < 75.0f) {
      const f32 point[3] = {c->position[0] + 15.0f, -0.25f, 0.0f};
      Player_TurnToward(p, point, DEG);
    } else if (c->position[0] >= 75.0f && r->decision[BASERUNNER_WORD_ACTIVE]) {
      BaseRunner_SteerTo(p, 1, 180.0f);
    }
  } else {
    SteerAlongPath(p);
  }
  // 2. Stride lock: the run cycle's phase matches the distance to first.
  if (a == 22) {
    f32 root[3] = {c->position[0], c->position[1], c->position[2]};
    Char_GetBonePosition(c, CHAR_BONE_ROOT, root);
    const f32 x = root[0];
    const f32 range = x <= 68.936f ? 68.936f : 81.0f;
    const f32 q = (range - x) / STRIDE;
    const f32 phase = 1.0f - (q - std::floor(q));
    const f32 length = DataBody_GetMotionDuration(c->motionId);
    const f32 animPhase = length > 0.0f ? Char_GetAnimTime(c) / length : 0.0f;
    f32 correction = animPhase - phase;
    correction -= std::floor(correction + 0.5f);  // wrapped into [-0.5, 0.5]
    correction *= STRIDE;
    if (correction > 0.05f) correction = 0.05f;
    if (correction < -0.05f) correction = -0.05f;
    if (x < 81.0f) {
      const f32 at[3] = {c->position[0] + correction, c->position[1], c->position[2]};
      Char_SetPosition(c, at);
    } else if (std::fabs(std::remainder(c->facing, 2.0f * PI)) > DEG) {
      // Rounding first: stay on the arc of one stride around the point 81 ft out.
      const f32 dx = c->position[0] - 81.0f, dy = c->position[1];
      const f32 rad = std::hypot(dx, dy);
      if (rad > 0.0f) {
        f32 fix = STRIDE - rad;
        if (fix > 0.05f) fix = 0.05f;
        if (fix < -0.05f) fix = -0.05f;
        const f32 at[3] = {c->position[0] + dx / rad * fix, c->position[1] + dy / rad * fix, c->position[2]};
        Char_SetPosition(c, at);
      }
    }
  }
  // 3. Rounding first.
  if (a == 22 && c->position[0] >= 81.0f && c->position[0] < 81.75f && !deciding &&
      !r->decision[BASERUNNER_WORD_ACTIVE] && std::fabs(std::remainder(c->facing, 2.0f * PI)) <= DEG) {
    PlayMotionAt(p, 312, speed);
  }
  // 4. On first with a base beyond: on to second.
  if (r->lastBase == 1 && r->runningTo > 1 && !r->out && !InAction(p, {24, 21, 246})) {
    BaseRunner_RunToNextBase(p);
    r->committedBase = 2;
  }
  // 5. Stomping on first.
  if (a == 24) {
    if (r->baseOn == 1) r->committedBase = 2;
    if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
      if (r->out) {
        PlayMotionAt(p, 315, 1.0f);
      } else {
        i32 motion = Motion_GetFirstMotionOfAction(21);
        if (motion == 306) motion = 307;
        PlayMotionAt(p, motion, r->speedFactor);
        r->committedBase = 2;
      }
    }
  }
  // 6. Turning back to first and walking back to the bag.
  if (a == 21 && Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) PlaySpeed(p, 246, r->speedFactor);
  if (c->actionId == 246) {
    BaseRunner_SteerTo(p, 1, 180.0f);
    if (c->position[0] < kBaseRunnerBasePoints[1][0]) {
      PlaySpeed(p, 30, r->speedFactor);
      BaseRunner_SteerTo(p, 4, 180.0f);
      PlaceOnBase(p, 1);
    }
  }
  // 7. A jogging runner at first.
  if (c->actionId == 12 && c->position[0] >= 81.392f) {
    PlaySpeed(p, 13, r->speedFactor);
    BaseRunner_SetMode(p, BASERUNNER_MODE_ARRIVING);
  }
  // 8. The destination of a runner on first.
  if (r->lastBase == 1) {
    if (!r->destinationBase) r->destinationBase = 1;
    if (r->destinationBase == 1 && r->runningTo == 2) r->destinationBase = 0;
  }
}

void UpdateLeaving(Player* p) {
  PlayerBaserunner* r = p->runner;
  CharBody* c = p->character;
  const GameTeam* team = p->team;
  const i32 marker = team && team->side == 1 ? STADIUM_MARKER_DUGOUTSTEPS_HOME : STADIUM_MARKER_DUGOUTSTEPS_AWAY;
  const f32* m = Stadium_GetMarkerPosition(marker);
  const f32 target[3] = {m ? m[0] : 0.0f, m ? m[1] : 0.0f, 0.0f};
  const f32 d = std::hypot(c->position[0] - target[0], c->position[1] - target[1]);
  const u16 a = c->actionId;
  const i32 slot = SlotOf(p);
  if (a == 235) return;
  if (a == 82 || a == 88 || a == 89 || a == 99) {
    if (Char_IsAnimDone(c)) Batter_PlayStrikeoutWalkOff(p);
    return;
  }
  if (a == 42 || a == 48 || a == 45 || a == 35 || a == 92) {
    Batter_FinishBuntForHit(p);
    return;
  }
  const bool nearLine = std::fabs(std::remainder(c->facing, 2.0f * PI)) <= PI / 4.0f;
  if (slot == FIELDSLOT_BATTER && r->lastBase == 0 && a == 22 && c->position[0] > 70.0f && nearLine) {
    if (r->decision[BASERUNNER_WORD_ACTIVE]) PlayMotionAt(p, 315, 1.0f);
    if (c->position[0] >= 81.0f && c->position[0] < 81.75f) PlaySpeed(p, 24, BaseRunner_GetRunningSpeed(p));
    return;
  }
  if (slot == FIELDSLOT_RUNNER_FIRST && r->rundown && a == 22 && gGame.outs < 3 && r->committedBase == 2) {
    const f32 d2 = DistanceTo(p, 2);
    if (d2 > 20.948f && d2 <= 21.948f) {
      PlayMotionAt(p, 321, BaseRunner_GetRunningSpeed(p));
      return;
    }
  }
  if (a == 22) {
    if ((slot == FIELDSLOT_BATTER && r->lastBase == 0 && gGame.outs < 3) || d < 75.0f) PlayMotionAt(p, 315, 1.0f);
    else PlaySpeed(p, 25, r->speedFactor);
  } else if ((a == 104 || a == 39 || a == 17 || a == 5) && Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
    PlaySpeed(p, 25, r->speedFactor);
  } else if (a == 24 && Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) {
    PlayMotionAt(p, 315, 1.0f);
  } else if (a == 91 && Char_IsAnimDone(c)) {
    PlaySpeed(p, 92, 1.0f);
  } else if (a == 63 && Char_IsAnimDone(c)) {
    PlaySpeed(p, 91, 1.0f);
  } else if (a != 12 && a != 246) {
    static constexpr u16 kFinishing[] = {28, 29, 25, 7, 18, 107, 73, 101, 37, 55, 104, 39, 6};
    bool finishing = false;
    for (u16 f : kFinishing) finishing |= a == f;
    if (finishing) {
      if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) PlaySpeed(p, gGame.outs < 3 && d < 75.0f ? 246 : 12, 1.0f);
    } else if (a == 26) {
      if (Char_IsAnimDoneWithin(c, SEVEN_FRAMES)) PlaySpeed(p, 246, 1.0f);
    } else if (gGame.outs < 3) {
      PlaySpeed(p, 12, 1.0f);
    } else if (a == 16 || a == 14 || a == 19) {
      const i32 delay = p->fielder ? p->fielder->idleCycle : 0;
      if (gGame.framesInState >= delay) PlaySpeed(p, 239, 1.0f);
    } else if (a == 239) {
      if (Char_IsAnimDone(c)) PlaySpeed(p, 246, 1.0f);
    } else {
      PlaySpeed(p, 12, 1.0f);
    }
  }
  // Walking off: stop short of the bench.
  if (c->actionId == 12 || c->actionId == 246) {
    const f32 stop = slot == FIELDSLOT_BATTER ? 14.0f : 5.0f + 3.0f * static_cast<f32>(12 - slot);
    if (d <= stop) {
      PlaySpeed(p, 235, 1.0f);
      return;
    }
    Player_TurnToward(p, target, 0.04363323f);
  }
}

}  // namespace
