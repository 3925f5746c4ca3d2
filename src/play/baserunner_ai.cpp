// The base-running AI: before the pitch, whether the computer's runners
// steal, start on a full count, squeeze and how far they lead off; during a
// play, for every running runner, whether to go on, hold or go back. It
// writes only the runners' orders, the steal requests, the batting side's
// lead-off command and the sacrifice-bunt flag; the runner's machine
// carries them out.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "game/ball.h"
#include "game/game.h"
#include "league/gstats.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/baserunner_local.h"
#include "play/batter_local.h"
#include "play/pitching_ai.h"
#include "play/tuning.h"
#include "render/databody.h"

using namespace baserunner;

namespace {
// Steal table [runner 0 first, 1 second][speed class][balls x 3 + strikes], percent.
constexpr u8 kSteal[2][6][12] = {
    {{15, 8, 4, 10, 13, 8, 15, 20, 10, 5, 5, 40},
     {11, 5, 2, 8, 10, 4, 12, 15, 8, 4, 4, 25},
     {8, 3, 1, 5, 8, 2, 5, 6, 3, 2, 2, 15},
     {7, 2, 0, 2, 3, 1, 4, 5, 2, 1, 1, 7},
     {2, 1, 0, 1, 1, 0, 2, 3, 1, 1, 2, 2},
     {1, 0, 0, 0, 0, 0, 2, 3, 0, 0, 3, 2}},
    {{5, 3, 2, 4, 4, 2, 6, 8, 3, 2, 4, 4},
     {6, 2, 1, 5, 5, 1, 7, 6, 4, 1, 5, 5},
     {4, 2, 1, 3, 3, 1, 5, 4, 2, 1, 3, 3},
     {},
     {},
     {}},
};
// Steal factor [power][lead class][outs].
constexpr f32 kStealFactor[2][5][3] = {
    {{0, 0.25f, 0.25f}, {0.5f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.25f}, {0.5f, 1.0f, 1.5f}, {1.0f, 1.0f, 0.5f}},
    {{0, 0.25f, 0.5f}, {1.0f, 1.0f, 1.5f}, {0.5f, 1.0f, 1.5f}, {1.0f, 1.5f, 2.0f}, {1.0f, 1.0f, 0.5f}},
};
// Run-and-hit [outs][balls x 3 + strikes].
constexpr u8 kRunAndHit[3][12] = {
    {5, 0, 0, 10, 10, 5, 15, 20, 10, 5, 15, 40},
    {10, 0, 5, 15, 15, 5, 20, 30, 15, 0, 20, 65},
    {0, 0, 0, 5, 5, 0, 10, 10, 10, 0, 5, 100},
};
// Squeeze [outs][run lead + 3].
constexpr u8 kSqueeze[2][7] = {{5, 10, 10, 20, 20, 20, 15}, {10, 15, 15, 30, 20, 20, 15}};
// Lead-off before and after the pitcher is set [speed class][pitcher role].
constexpr u8 kLeadBefore[4][4] = {{100, 100, 100, 80}, {100, 100, 75, 50}, {50, 30, 0, 0}, {20, 0, 0, 0}};
constexpr u8 kLeadAfter[4][4] = {{20, 15, 10, 5}, {15, 10, 5, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

constexpr i32 SPEED_KIND = 2;
constexpr f32 QUARTER_PI = 0.7853982f;

// A roll modulo 100 is at most 99, so a chance capped at 100 is certain to pass and tuning above
// that changes nothing.
i32 Clamp100(i32 v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }
// With no batting side the lead counts as 0, which the chance tables treat as a tied game.
i32 RunLead() { return BattingTeam ? GStats_GetRunDifference(BattingTeam->side) : 0; }
// Each ball moves three columns and each strike one: 2-1 gives 7 and a full count gives 11, the
// last column. A count outside the normal range would index past the tables.
i32 CountColumn() { return gGame.balls * 3 + gGame.strikes; }
// Guards the table lookups: outs index up to 2 and the count column up to 11.
bool CountInRange() { return gGame.outs < 3 && gGame.balls < 4 && gGame.strikes < 3; }
Player* Batter() { return FieldSlot_GetPlayer(FIELDSLOT_BATTER); }
// A missing batter rates 0, which fails the minimum ratings of the run-and-hit and the squeeze and
// picks the lower power row for steals.
f32 BatterRating(i32 index) {
  const Player* b = Batter();
  if (!b || !b->batter) return 0.0f;
  return Batter_PitcherThrowsLeft() ? b->batter->ratingsVsLeft[index] : b->batter->ratingsVsRight[index];
}
// Without a record the speed is 0, under the 41 needed for an ordinary steal roll. The full-count
// starts do not ask for it.
i32 AdjustedSpeed(const Player* p) {
  return p && p->record ? StatsDB_GetAdjustedRating(p->record, SPEED_KIND, 1, 1, 1) : 0;
}
void RequestSteal(Player* p) {
  if (p && p->runner) p->runner->stealRequested = 1;
}
bool ComputerBatting() { return BattingTeam && !IsHumanSide(BattingTeam); }
bool AssistedRunning() {
  return BattingTeam && BattingTeam->control && ReadLE32(BattingTeam->control->bytes + TEAMCONTROL_ASSISTED_RUNNING) != 0;
}
bool AutoRound() {
  return BattingTeam && BattingTeam->control && ReadLE32(BattingTeam->control->bytes + TEAMCONTROL_AUTO_ROUND) != 0;
}
// The whole part of progress counts the legs completed and the rest is the share of the current
// leg, so 1.25 gives 0.25: a quarter of the way from first to second.
f32 Frac(f32 progress) { return progress - std::floor(progress); }
f32 LandingDistanceFromHome() {
  const Vec3& p = gBallEvents[BALL_EVENT_LANDING].point;
  return std::sqrt(p.x * p.x + p.y * p.y);
}
bool HeadingWithinFirstQuarter() { return gBall.launchHeading >= 0.0f && gBall.launchHeading <= QUARTER_PI; }
// The test for base 0 matters because baseOn is also 0 for a runner off the bases; without it the
// two zeros would match. The runner part is read unchecked, so callers must have one.
bool OnSlotBase(const Player* p) {
  const i32 base = BaseRunner_GetBaseOfSlot(p);
  return base != 0 && p->runner->baseOn == base;
}
// Still at his slot's base with two outs: standing on it or off it in his
// lead (no further base reached, not standing on another). A runner leads
// off before nearly every pitch, so asking for him standing on the bag
// would keep him from running on contact with two outs at all.
bool AtSlotBase(const Player* p) {
  const i32 base = BaseRunner_GetBaseOfSlot(p);
  const PlayerBaserunner* r = p->runner;
  return base != 0 && r->lastBase == base && (r->baseOn == base || r->baseOn == 0);
}
// On his slot's base, or just off it on his way to the next one (turned
// toward it, no further base reached).
bool OnOrLeavingSlotBase(const Player* p) {
  const i32 base = BaseRunner_GetBaseOfSlot(p);
  const PlayerBaserunner* r = p->runner;
  return OnSlotBase(p) || (base != 0 && r->baseOn == 0 && r->lastBase == base && r->committedBase == base + 1);
}
bool BallFielderIsOutfielder() { return gPlayState.ballFielder >= FIELDSLOT_LEFT_FIELD && gPlayState.ballFielder <= 8; }
// A motion's frames for this runner: 60 x its duration / his speed factor.
i32 MotionFrames(const Player* p, i32 motion) {
  // A speed factor of zero or less counts as 1, which avoids the division by zero. For example, a
  // 0.5 second motion at factor 1.25 takes 24 frames.
  const f32 sf = p->runner->speedFactor > 0.0f ? p->runner->speedFactor : 1.0f;
  return static_cast<i32>(60.0f * DataBody_GetMotionDuration(motion) / sf);
}
Vec3 BasePoint(i32 base) { return Vec3{kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f}; }
// Time for one whole leg between two base points, not from where the runner is now. It reads the
// point of from + 1, so callers keep from at 3 or lower.
i32 LegFrames(Player* p, i32 from, f32 radius) {
  return AI_EstimateFramesToReach(p, AI_MOVE_RUN, BasePoint(from), BasePoint(from + 1), from + 1, 0, 1.0f, radius, 0.0f);
}
bool InLeadAction(const Player* p) {
  const u16 a = ActionOf(p);
  return a == 14 || a == 16 || a == 19 || a == 27;
}
// The rule of the runner on second with the ball flying to the first-base
// side close in, first and third empty.
bool SecondRunnerShortRight(const Player* p) {
  return SlotOf(p) == FIELDSLOT_RUNNER_SECOND && !Active(Slot(FIELDSLOT_RUNNER_FIRST)) &&
         !Active(Slot(FIELDSLOT_RUNNER_THIRD)) && HeadingWithinFirstQuarter() && p->runner->lastBase == 2 &&
         LandingDistanceFromHome() < 60.0f;
}
// Lets a computer runner go on when the ball is at least 225 from the base ahead, without
// comparing arrival times. The range check on that base comes before the distance is asked for.
bool FarBallRule(Player* p) {
  const i32 ahead = p->runner->baseAhead;
  return BaseRunnerAI_IsPathClear(p) && ahead >= 1 && ahead <= 4 && ComputerBatting() && BallDistanceTo(ahead) >= 225.0f;
}
// A runner off the bases whose last base is occupied has nowhere to return to, so he goes on if
// the way is clear. As his own baseOn is 0, the one standing there is somebody else. While the
// ball is in flight the rule is off.
bool TeammateOnLastBaseRule(Player* p) {
  const PlayerBaserunner* r = p->runner;
  return PlayStateNow() != PLAYSTATE_BALL_IN_FLIGHT && !r->runTarget && r->baseOn == 0 &&
         BaseRunner_IsRunnerStandingOn(r->lastBase) && BaseRunnerAI_IsPathClear(p);
}
// No other runner (not out) stands on the base or runs to it.
bool BaseFree(const Player* p, i32 base) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* a = Slot(slot);
    if (!a || a == p || !Active(a) || a->runner->out) continue;
    // A runner standing on a base blocks that base alone, even if he is about to leave it; his
    // running target counts once he is off it.
    if (a->runner->baseOn == base || (a->runner->baseOn == 0 && a->runner->runningTo == base)) return false;
  }
  return true;
}
bool OrderedBackToLast(const PlayerBaserunner* r) { return r->orderedBase != 0 && r->orderedBase == r->lastBase; }

// The cautious rule set, used while a fielder holds or throws the ball and for a fly likely to
// drop. The first rule that matches decides, so their order is part of the behaviour, and a runner
// matching none is sent back.
void GeneralRulesA(Player* p) {
  PlayerBaserunner* r = p->runner;
  // Two outs: a runner still at his base when the ball was fielded goes.
  // Once he has stepped off it toward the next base the rule keeps him
  // going: asked only of a runner standing on the base, it sent him on,
  // then (off the base) the last rule below sent him back, and he turned
  // round at the base for good.
  if (gGame.outs >= 2 && GStats_GetOutsOnPlay() == 0 && gGame.previousPlayState == PLAYSTATE_LANDED_FAIR &&
      OnOrLeavingSlotBase(p))
    return BaseRunnerAI_Advance(p);
  // Asked before the return rules, since a forced runner must give up his base. The next test also
  // matches a runner with no target and no base reached, both values being 0.
  if (BaseRunner_IsForced(p)) return BaseRunnerAI_Advance(p);
  if (r->runTarget == r->lastBase) return BaseRunnerAI_Retreat(p, 0);
  if (BaseRunnerAI_ShouldAdvance(p)) {
    // A runner of a human side who stands on a base is left to the player's orders. With assisted
    // running he is sent on here as well, unless the play came from a pickoff.
    if (IsHumanSide(p->team) && r->baseOn && (!AssistedRunning() || gGame.previousPlayState == PLAYSTATE_PICKOFF))
      return;
    return BaseRunnerAI_Advance(p);
  }
  if (FarBallRule(p)) return BaseRunnerAI_Advance(p);
  if (gGame.previousPlayState == PLAYSTATE_LANDED_FAIR && SecondRunnerShortRight(p)) return BaseRunnerAI_Advance(p);
  if (TeammateOnLastBaseRule(p)) return BaseRunnerAI_Advance(p);
  // Going back is the default, but a runner already committed to the next base keeps going; his
  // return is decided in BaseRunnerAI_UpdateRunning.
  if (!r->decision[BASERUNNER_WORD_SENT]) BaseRunnerAI_Retreat(p, 0);
}

// The bold rule set for a loose ball or one that landed fair. Unlike GeneralRulesA it ends in an
// advance, so each test after the first group looks for a reason not to go.
void GeneralRulesB(Player* p) {
  PlayerBaserunner* r = p->runner;
  if (BaseRunner_IsForced(p) || BaseRunnerAI_ShouldAdvance(p) || FarBallRule(p) || TeammateOnLastBaseRule(p))
    return BaseRunnerAI_Advance(p);
  if (r->decision[BASERUNNER_WORD_SENT]) return;
  const PlayBaseRelayPlan* plan = PlayBase_GetRelayPlan();
  if (gBall.horizontalSpeed < 30.0f && gGame.previousPlayState != PLAYSTATE_RELEASED) return BaseRunnerAI_Retreat(p, 0);
  // An infielder is under 50 frames from the ball and a throw to the last base would come less
  // than 15 frames after the runner gets back. With 40 frames to return, a ball due in 54 sends
  // him back and one due in 55 does not.
  if (!BallFielderIsOutfielder() && plan->relayFrames < 50 && BallFrames(r->lastBase) < ReachFrames(p, r->lastBase) + 15)
    return BaseRunnerAI_Retreat(p, 0);
  // The ball will be picked up within 30 of the runner, close enough for the fielder to threaten
  // him directly.
  if (plan->relayFielder >= 0 && p->character &&
      std::hypot(plan->relayPoint[0] - p->character->position[0], plan->relayPoint[1] - p->character->position[1]) < 30.0f)
    return BaseRunnerAI_Retreat(p, 0);
  if (!BallFielderIsOutfielder() && gBall.distanceFromHome < 150.0f && PlayStateNow() == PLAYSTATE_LANDED_FAIR) {
    // A runner already told to return keeps that order instead of having it replaced by a hold.
    if (!OrderedBackToLast(r)) BaseRunner_Hold(p, 0);
    return;
  }
  BaseRunnerAI_Advance(p);
}

// Sorts the fly into three cases: dead for the runners (batter out or foul), likely to be caught,
// or likely to drop. The forced returns come first, so that even with two outs nobody runs on a
// foul.
void BallInFlight(Player* p) {
  PlayerBaserunner* r = p->runner;
  const Player* batter = Batter();
  if (batter && batter->runner && batter->runner->out) return BaseRunnerAI_Retreat(p, 1);
  if (Ball_IsPredictedFoul()) return BaseRunnerAI_Retreat(p, 1);
  // With two outs a catch ends the inning, so there is nothing to gain by waiting near the base.
  if (gGame.outs >= 2 && (AtSlotBase(p) || BaseRunnerAI_ShouldAdvance(p))) return BaseRunnerAI_Advance(p);
  // For the first 0.2 seconds a runner still in his lead waits before he commits himself either
  // way.
  if (gGame.timeInState < 0.2f && InLeadAction(p)) return BaseRunner_Hold(p, 0);
  const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
  const PlayBaseRelayPlan* plan = PlayBase_GetRelayPlan();
  const i32 last = r->lastBase;
  // True when a fielder gets to the ball no later than it lands, so this branch handles a probable
  // catch, where a runner may have to return and tag up.
  if (BaseRunnerAI_IsBallLate(landing)) {
    // The batter has no earlier base to return to, so he runs if the way is clear and is otherwise
    // left with his present order.
    if (SlotOf(p) == FIELDSLOT_BATTER) {
      if (BaseRunnerAI_IsPathClear(p)) BaseRunnerAI_Advance(p);
      return;
    }
    if (last == 2 || last == 3) {
      const i32 homeRun = Ball_GetFramesToEvent(BALL_EVENT_HOME_RUN);
      const bool overTheFence = homeRun >= 0 && homeRun <= landing;
      // Tagging up: the leg can start only at the catch, so the landing frames come off the time a
      // throw needs. With landing 200 and the ball due at the next base in 420, the limit is 420 +
      // 35 - 200 = 255; a leg of 240 frames sends him back to tag. A ball that clears the fence
      // cannot be caught, so it is left out.
      if (!overTheFence && LegFrames(p, last, 3.0f) < BallFrames(last + 1) + 35 - landing)
        return BaseRunnerAI_Retreat(p, 1);
    }
    // The fielder will take the ball within 90 of the last base and in under 150 frames, so a
    // throw behind the runner would be short.
    if (plan->relayFielder >= 0 && last >= 0 && last <= 4 &&
        std::hypot(plan->relayPoint[0] - kBaseRunnerBasePoints[last][0], plan->relayPoint[1] - kBaseRunnerBasePoints[last][1]) <
            90.0f &&
        plan->relayFrames < 150)
      return BaseRunnerAI_Retreat(p, 0);
    if (last >= 1 && BallFrames(last) < ReachFrames(p, last) + 20) {
      // The lead over the ball decides: up to 15 frames he goes back, 16 to 19 he holds where he
      // is, and from 20 the later rules apply. An order back that is already given stands.
      if (BallFrames(last) <= ReachFrames(p, last) + 15 || OrderedBackToLast(r)) return BaseRunnerAI_Retreat(p, 0);
      return BaseRunner_Hold(p, 0);
    }
    const Player* fielder = gPlayState.ballFielder >= 0 ? FieldSlot_GetPlayer(gPlayState.ballFielder) : nullptr;
    if ((LandingDistanceFromHome() < 175.0f && gBall.position.z >= 20.0f) ||
        (fielder && fielder->fielder && fielder->fielder->catchKind == 2))
      return BaseRunnerAI_Retreat(p, 0);
    if (gBall.distanceFromHome < 170.0f && !BallFielderIsOutfielder()) {
      if (!OrderedBackToLast(r)) BaseRunner_Hold(p, 0);
      return;
    }
    if (OrderedBackToLast(r)) return;
    // Spare frames: how much later than the runner the ball would reach his last base. The steps
    // below spend them on how far off the base he may wander and still get back.
    i32 t = last >= 1 ? BallFrames(last) - ReachFrames(p, last) : 0;
    if (r->runningState == BASERUNNER_MODE_HOLDING || !r->runningTo) {
      // A runner standing still must first start and later turn round, so both motions and 10 more
      // frames come off. The next case does the same with its own turning motion.
      t -= MotionFrames(p, 279) + MotionFrames(p, 285) + 10;
    } else if (ActionOf(p) == 14 || ActionOf(p) == 27) {
      t -= MotionFrames(p, 279) + MotionFrames(p, 304) + 10;
    }
    // He goes out and comes back, so only half the spare time is usable. Integer division makes 17
    // the smallest t that passes: (17 - 15) / 2 is 1, while 16 gives 0. Past 0.7 of the leg he
    // holds regardless.
    if ((t - 15) / 2 > 0 && Frac(r->progress) < 0.7f) return BaseRunnerAI_Advance(p);
    return BaseRunner_Hold(p, 0);
  }
  // The ball lands more than 5 frames before the fielder can arrive, so the runner on second need
  // not wait for a catch.
  if (landing + 5 < plan->relayFrames && SecondRunnerShortRight(p)) return BaseRunnerAI_Advance(p);
  GeneralRulesA(p);
}
}  // namespace

// ---- Before the pitch ----
void BaseRunnerAI_DecideSteals() {
  // Runners are judged from the lead one back, because the runner on first may go only if second
  // is empty or its runner goes too. The flag blocked carries that answer from one pass to the
  // next.
  if (!CountInRange()) return;
  bool blocked = Active(Slot(FIELDSLOT_RUNNER_THIRD));
  const i32 d = RunLead();
  for (i32 slot : {FIELDSLOT_RUNNER_SECOND, FIELDSLOT_RUNNER_FIRST}) {
    Player* p = Slot(slot);
    if (!Active(p)) {
      // An empty second base frees the runner on first even when third is occupied, since the flag
      // started out true in that case.
      blocked = false;
      continue;
    }
    // The next pitch cannot leave these runners worse off: strike three ends the inning and ball
    // four forces them along. So they start without a roll. The runner on second goes only with
    // first occupied, and third joins when the bases are full.
    if (gGame.outs == 2 && gGame.balls == 3 && gGame.strikes == 2) {
      if (slot == FIELDSLOT_RUNNER_FIRST) {
        RequestSteal(p);
      } else if (Active(Slot(FIELDSLOT_RUNNER_FIRST))) {
        RequestSteal(p);
        if (Player* third = Slot(FIELDSLOT_RUNNER_THIRD); Active(third)) RequestSteal(third);
      }
      continue;
    }
    // A game six or more runs apart stops all steal rolls, and a blocked base ends the search.
    if (std::abs(d) >= 6 || blocked) return;
    const i32 speed = AdjustedSpeed(p);
    if (speed < 41) {
      // A slow lead runner stays put and so holds the runner behind him.
      blocked = true;
      continue;
    }
    const i32 cls = speed >= 91 ? 0 : speed >= 81 ? 1 : speed >= 71 ? 2 : speed >= 61 ? 3 : speed >= 51 ? 4 : 5;
    const i32 runner = slot == FIELDSLOT_RUNNER_FIRST ? 0 : 1;
    const i32 power = BatterRating(1) > 0.75f ? 1 : 0;
    const i32 lead = d < -2 ? 0 : d <= -1 ? 1 : d == 0 ? 2 : d <= 2 ? 3 : 4;
    // Both products drop their fractions. For a runner on first of speed 85, a 2-1 count, a tied
    // game, one out and the lower power row: 15 x 0.5 = 7.5, so base is 7, and a tuning value of 1
    // leaves a 7 percent chance.
    const i32 base = static_cast<i32>(static_cast<f32>(kSteal[runner][cls][CountColumn()]) * kStealFactor[power][lead][gGame.outs]);
    const i32 chance = Clamp100(static_cast<i32>(static_cast<f32>(base) * Tuning_GetValue(runner == 0 ? 24 : 25)));
    if (Game_RandomInt("BaseRunnerAI", 262) % 100 < chance) {
      RequestSteal(p);
    } else {
      blocked = true;
    }
  }
}

// Starts runners with a batter rated at least 0.8, in a game from two runs behind to four ahead. A
// lone runner on first uses the count table; with second occupied too, just the full count
// qualifies.
void BaseRunnerAI_DecideRunAndHit() {
  if (!CountInRange()) return;
  Player* first = Slot(FIELDSLOT_RUNNER_FIRST);
  if (!Active(first) || BatterRating(0) < 0.8f) return;
  const i32 d = RunLead();
  if (d < -2 || d >= 5) return;
  Player* second = Slot(FIELDSLOT_RUNNER_SECOND);
  if (!Active(second)) {
    const Player* batter = Batter();
    const f32 batterSpeed = batter && batter->runner ? batter->runner->speedRating : 0.0f;
    const f32 s = first->runner->speedRating;
    // A start is meant for middling runners, strictly between 0.4 and 0.7, and is skipped when the
    // batter himself is fast.
    if (s > 0.4f && s < 0.7f && batterSpeed < 0.8f) {
      const i32 chance =
          Clamp100(static_cast<i32>(static_cast<f32>(kRunAndHit[gGame.outs][CountColumn()]) * Tuning_GetValue(26)));
      if (Game_RandomInt("BaseRunnerAI", 309) % 100 < chance) RequestSteal(first);
    }
  } else if (gGame.balls == 3 && gGame.strikes == 2) {
    // One roll covers both runners, so they go together or not at all. The 20 percent is fixed and
    // takes no tuning value.
    if (Game_RandomInt("BaseRunnerAI", 317) % 100 < 20) {
      RequestSteal(first);
      RequestSteal(second);
    }
  }
}

void BaseRunnerAI_DecideSqueeze() {
  Player* third = Slot(FIELDSLOT_RUNNER_THIRD);
  if (!Active(third)) return;
  // With the bases full the squeeze is off.
  if (Active(Slot(FIELDSLOT_RUNNER_FIRST)) && Active(Slot(FIELDSLOT_RUNNER_SECOND))) return;
  if (gGame.outs >= 2 || gGame.balls < 1 || gGame.strikes == 2) return;
  if (AI_GetNormalizedInning() < 4 || BatterRating(2) < 0.6f) return;
  const i32 d = RunLead();
  // This limit also keeps the table index d + 3 between 0 and 6. With one out and a tied game the
  // entry is 30 percent before tuning.
  if (d < -3 || d > 3) return;
  const i32 chance = Clamp100(static_cast<i32>(static_cast<f32>(kSqueeze[gGame.outs][d + 3]) * Tuning_GetValue(28)));
  if (Game_RandomInt("BaseRunnerAI", 366) % 100 < chance) {
    // The runner's start and the bunt belong together: one without the other would leave him
    // running home with nobody bunting, or a bunt with no runner going.
    RequestSteal(third);
    gAIState.sacrificeBunt = true;
  }
}

// One command serves the whole side, so the foremost runner alone sets the odds, by his speed
// class and the pitcher's role.
void BaseRunnerAI_DecideLeadOff(int afterSet) {
  Player* lead = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_RUNNER_FIRST && !lead; --slot)
    if (Active(Slot(slot))) lead = Slot(slot);
  if (!lead) return;
  const i32 cls = BaseRunner_GetSpeedClass(lead);
  i32 role = PitchingAI_GetPitcherRoleClass();
  // An unknown role falls back to column 0. The speed class is not checked here and must already
  // lie between 0 and 3.
  if (role < 0 || role > 3) role = 0;
  i32 chance = (afterSet ? kLeadAfter : kLeadBefore)[cls][role];
  // The bonus applies to zero entries too, so a slow runner asked to steal still has a 10 percent
  // chance of the larger lead.
  if (lead->runner->stealRequested) chance += 10;
  if (Game_RandomInt("BaseRunnerAI", 1424) % 100 < chance && BattingTeam) BattingTeam->command = 11;
}

// ---- Orders ----
void BaseRunnerAI_Advance(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  // Nobody is sent on while another runner stands on the base after his last one; he keeps the
  // order he has.
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* a = Slot(slot);
    if (a && a != player && Active(a) && a->runner->baseOn != 0 && a->runner->baseOn == r->lastBase + 1) return;
  }
  const i32 to = r->runningTo;
  // A computer runner may be ordered two bases at once if he beats the throw to the further one
  // with more than 20 frames in hand. Reaching the first in 60 and running the next leg in 230
  // needs the ball to take over 310.
  if (ComputerBatting() && to >= 1 && to <= 3 &&
      ReachFrames(player, to) + LegFrames(player, to, 2.0f) + 20 < BallFrames(to + 1)) {
    BaseRunner_SetOrderedBase(player, to + 1);
    return;
  }
  BaseRunner_OrderAdvance(player);
}

// A forced return skips both checks below, as needed after a catch or a foul. Otherwise the call
// may leave the runner's order unchanged.
void BaseRunnerAI_Retreat(Player* player, int force) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  if (force) return BaseRunner_OrderReturn(player);
  const Player* batter = Batter();
  // A stealing runner keeps going toward his steal base while the batter has not yet started to
  // run and is not out.
  if (batter && batter->runner && StateOf(batter) != ST_RUN && !batter->runner->out && r->stealFlags[0] &&
      r->runningTo == r->stealBase)
    return;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* a = Slot(slot);
    if (!a || a == player || !Active(a) || a->runner->baseOn == 0 || a->runner->baseOn != r->lastBase) continue;
    // The batter on that base does not block the return while a fielder can reach the fly before
    // it lands: the likely catch puts him out and frees the base.
    const bool batterException = slot == FIELDSLOT_BATTER && PlayStateNow() == PLAYSTATE_BALL_IN_FLIGHT &&
                                 PlayBase_GetRelayPlan()->relayFrames < Ball_GetFramesToEvent(BALL_EVENT_LANDING);
    if (!batterException) return;
  }
  BaseRunner_OrderReturn(player);
}

// ---- Questions ----
int BaseRunnerAI_IsPlayLikelyAtBase(Player* player, i32 base) {
  if (base < 1 || base > 4) return 0;
  const f32 d = BallDistanceTo(base);
  const u8 play = PlayStateNow();
  if (In(play, {10, 11, 13, 14, 15, 22, 23}) && d < 90.0f) return 1;
  if (play == PLAYSTATE_THROW && gPlayState.throwTargetBase == base) return 1;
  if (!player) return 0;
  // Outside a fly or fair ball the margin is 30 frames instead of 15. With the ball due in 100 and
  // the runner in 75, 70 < 75 says yes here, while 85 < 75 says no below.
  if (play != PLAYSTATE_BALL_IN_FLIGHT && play != PLAYSTATE_LANDED_FAIR)
    return BallFrames(base) - 30 < ReachFrames(player, base) ? 1 : 0;
  return d < 40.0f || BallFrames(base) - 15 < ReachFrames(player, base) ? 1 : 0;
}

// Checks the runners in higher slots, who started further along, so that nobody is sent into a
// base a teammate still needs. Those not in the running state are ignored.
int BaseRunnerAI_IsPathClear(Player* player) {
  const PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  for (i32 slot = SlotOf(player) + 1; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* a = Slot(slot);
    if (!a || !Running(a)) continue;
    const PlayerBaserunner* ar = a->runner;
    const f32 diff = ar->progress - r->progress;
    // A teammate more than a full leg ahead is no obstacle, and neither is anyone once this runner
    // is heading home.
    if (diff > 1.0f || r->runningTo >= 4) continue;
    if (r->baseOn && ar->orderedBase == r->baseOn + 1) return 0;
    // The teammate stands on a base that this runner's order would take him to or past, and is no
    // more than 0.9 of a leg ahead. One already home does not count.
    if (ar->baseOn && ar->baseOn != 4 && r->orderedBase < 4 && diff <= 0.9f && r->orderedBase >= ar->baseOn) return 0;
    if (r->baseAhead == ar->runningTo || (r->baseAhead == ar->baseOn && ar->runningTo == 0)) return 0;
  }
  return 1;
}

// Compares the runner's time to the next base with the ball's, keeping a margin. Off the bases it
// also says yes when going back is already lost.
int BaseRunnerAI_ShouldAdvance(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  i32 margin = 10 + static_cast<i32>(10.0f * Tuning_GetValue(23));
  if (!BaseRunnerAI_IsPathClear(player)) return 0;
  const i32 b = r->destinationBase ? r->destinationBase : r->baseOn;
  if (b == 4) return 1;
  i32 next, behind = 0;
  if (b) {
    next = b + 1;
    if (gBall.state == BALL_STATE_HELD && player->character &&
        std::hypot(gBall.position.x - player->character->position[0], gBall.position.y - player->character->position[1]) < 30.0f)
      return 0;
  } else {
    const f32 p = r->progress;
    if (p >= 4.0f) return 0;
    // Progress 1.4 gives next 2 and behind 1. On the first leg the base behind is home, which the
    // frame tables keep as 4.
    next = static_cast<i32>(p) + 1;
    behind = next == 1 ? 4 : next - 1;
  }
  // A ball held or thrown within 130 of home can be played quickly, so a runner on a base needs 30
  // frames more than usual.
  if (b && In(PlayStateNow(), {PLAYSTATE_BALL_HELD, PLAYSTATE_THROW}) && gBall.distanceFromHome < 130.0f)
    margin = static_cast<i32>(10.0f * Tuning_GetValue(23)) + 40;
  // The constants leave a net need of margin less 10. With margin 20 and 200 frames to run, the
  // ball must take more than 210.
  if (margin + ReachFrames(player, next) + 5 < BallFrames(next) + 15) return 1;
  // The ball would beat him back by more than 25 frames, so running on is the better chance. A
  // committed runner is left out, since his return has its own rule.
  if (!b && BallFrames(behind) + 25 < ReachFrames(player, behind) && !r->decision[BASERUNNER_WORD_SENT]) return 1;
  return 0;
}

// Picks runners off the bases with nothing chosen whom a throw could still catch. One due in 50
// frames qualifies against a ball due in 60, but not against one due in 61.
int BaseRunnerAI_IsThrowTarget(Player* player) {
  const PlayerBaserunner* r = Part(player);
  if (!r || r->baseOn || r->out || r->progress >= 4.0f || r->destinationBase || r->runTarget) return 0;
  if (!r->runningTo) return 1;
  return ReachFrames(player, r->runningTo) - BallFrames(r->runningTo) >= -10 ? 1 : 0;
}

i32 BaseRunnerAI_GetFramesToBase(Player* player, i32 base) {
  if (base < 1 || base > 4 || !Part(player)) return AI_FAR_FRAMES;
  // Close to the base the direct estimate serves. Further away the route must follow the bases, so
  // the tables below add whole legs to the nearest useful base.
  if (DistanceTo(player, base) <= 90.0f) return ReachFrames(player, base);
  // The leg from first to second stands for every full leg, as the bases are equally spaced.
  const i32 s = AI_EstimateFramesToReach(player, AI_MOVE_RUN, BasePoint(1), BasePoint(2), 2, 0, 1.0f, 0.0f, 0.0f);
  const f32 p = player->runner->progress;
  auto R = [&](i32 b) { return ReachFrames(player, b); };
  if (p <= 1.0f) {
    const i32 t[4] = {R(1), R(1) + s, R(1) + 2 * s, R(1) + 3 * s};
    return t[base - 1];
  }
  if (p <= 2.0f) {
    // Entries are for bases 1 to 4. At progress 1.5 with 120 frames to second and 230 a leg, home
    // costs 120 + 2 x 230 = 580. Later rows also count backwards, reaching earlier bases by way of
    // the ones between.
    const i32 t[4] = {R(1), R(2), R(2) + s, R(2) + 2 * s};
    return t[base - 1];
  }
  if (p <= 3.0f) {
    const i32 t[4] = {R(2) + s, R(2), R(3), R(3) + s};
    return t[base - 1];
  }
  const i32 t[4] = {R(3) + 2 * s, R(3) + s, R(3), R(4)};
  return t[base - 1];
}

int BaseRunnerAI_CanMakeBase(Player* player, i32 base) {
  PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  switch (PlayStateNow()) {
    case PLAYSTATE_BALL_LOOSE:
    case PLAYSTATE_LANDED_FAIR:
      break;
    case PLAYSTATE_BALL_HELD:
    case PLAYSTATE_THROW:
      if (r->runTarget == r->lastBase) return 0;
      break;
    case PLAYSTATE_BALL_IN_FLIGHT: {
      const Player* batter = Batter();
      if ((batter && batter->runner && batter->runner->out) || Ball_IsPredictedFoul()) return 0;
      // With two outs no tag-up is needed, so the answer is yes without comparing times or
      // checking the way.
      if (gGame.outs == 2) return 1;
      if (Ball_GetFramesToEvent(BALL_EVENT_LANDING) > PlayBase_GetRelayPlan()->landingFrames - 5) return 0;
      if (r->runTarget == r->lastBase) return 0;
      break;
    }
    default:
      return 0;
  }
  if (!BaseRunnerAI_IsPathClear(player)) return 0;
  // A tie counts as not making it.
  return BallFrames(base) > BaseRunnerAI_GetFramesToBase(player, base) ? 1 : 0;
}

int BaseRunnerAI_IsBallLate(i32 frames) {
  const PlayBaseRelayPlan* plan = PlayBase_GetRelayPlan();
  const i32 wall = Ball_GetFramesToEvent(BALL_EVENT_WALL);
  if (gBallEvents[BALL_EVENT_WALL].state != BALL_EVENT_EMPTY && wall < plan->relayFrames) return 0;
  const Player* relay = plan->relayFielder >= 0 ? FieldSlot_GetPlayer(plan->relayFielder) : nullptr;
  if (relay && Fielder_IsDiving(relay)) {
    const f32 miss = relay->fielder ? relay->fielder->catchMissDistance : 0.0f;
    return frames >= plan->relayFrames && miss <= 2.5f ? 1 : 0;
  }
  return frames >= plan->relayFrames ? 1 : 0;
}

int BaseRunnerAI_CheckRunningDecision(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return 0;
  i32* w = r->decision;
  const f32 f = Frac(r->progress);
  const i32 to = r->runningTo;
  const i32 m = r->marginAhead;
  const u16 a = ActionOf(player);
  bool works = (a == 22 || a == 12) && to != r->lastBase && m <= 0;
  // Starting to slow or stop needs a margin of -20 or less, but once either word is set it lasts
  // until the margin rises above 0. The gap keeps the runner from flickering between the two.
  if (works && m >= -19 && !w[BASERUNNER_WORD_STOP] && !w[BASERUNNER_WORD_SLOW]) works = false;
  if (!works) {
    w[BASERUNNER_WORD_STOP] = w[BASERUNNER_WORD_SLOW] = 0;
    return 0;
  }
  bool slow = false, stop = false;
  if (w[BASERUNNER_WORD_SENT] && f >= 0.8f) {
    slow = true;
  } else {
    stop = to < r->orderedBase;
  }
  if (!stop && to >= 1 && to <= 3 && AutoRound() &&
      (gBall.distanceFromHome > 90.0f || PlayStateNow() == PLAYSTATE_BALL_LOOSE)) {
    // These limits also hold on to a decision: slowing starts with 120 spare frames before 0.878
    // of the leg and then survives down to 100. From second base on, 5 are enough once either word
    // is set.
    const i32 g = BallFrames(to) - ReachFrames(player, to);
    if (g >= 120 && f < 0.8777778f) slow = true;
    else if (w[BASERUNNER_WORD_SLOW] && g >= 100) slow = true;
    else if ((w[BASERUNNER_WORD_SLOW] || w[BASERUNNER_WORD_STOP]) && to >= 2 && g >= 5) slow = true;
    else if (w[BASERUNNER_WORD_SLOW] && f >= 0.8888889f) slow = true;
  }
  // Records where on the leg the decision began, so it must run before the words are overwritten
  // below; a lasting decision keeps its first value.
  if (!w[BASERUNNER_WORD_STOP] && !w[BASERUNNER_WORD_SLOW] && (stop || slow)) r->decisionProgress = f;
  if (f < 0.05f) r->decisionProgress = 0.0f;
  w[BASERUNNER_WORD_STOP] = stop ? 1 : 0;
  w[BASERUNNER_WORD_SLOW] = slow ? 1 : 0;
  if (stop) w[BASERUNNER_WORD_SENT] = 0;
  if (stop || slow) {
    w[BASERUNNER_WORD_ACTIVE] = 1;
    return 1;
  }
  return 0;
}

// Gives each runner his order for the current step. The stages go from the most binding to the
// most general, and several return early, so a committed runner or one run by a person does not
// reach the rules by play state.
void BaseRunnerAI_UpdateRunning(Player* player) {
  PlayerBaserunner* r = Part(player);
  if (!r) return;
  i32* w = r->decision;
  const u8 play = PlayStateNow();
  const f32 f = Frac(r->progress);
  const bool human = IsHumanSide(BattingTeam);
  // 1. Committing to the next base near the end of a leg.
  if (w[BASERUNNER_WORD_SLOW] && BaseRunnerAI_IsPathClear(player) && In(play, {17, 18, 22, 23, 24}) &&
      (r->runTarget != r->lastBase || (SlotOf(player) == FIELDSLOT_BATTER && play == PLAYSTATE_BALL_IN_FLIGHT))) {
    const f32 p = r->progress;
    i32 n = 0;
    for (i32 leg = 1; leg <= 3; ++leg)
      if (p > static_cast<f32>(leg) - 0.13f && p < static_cast<f32>(leg) && r->runningTo == leg) n = leg;
    if (n) {
      // The window is the last 0.13 of a leg, so progress 1.90 toward second gives n = 2. First
      // base is rounded freely; beyond it the ball must be at least 120 frames behind the runner.
      // The order is only raised, so a further base already ordered stays.
      if (n == 1 || BallFrames(n) - ReachFrames(player, n) >= 120) {
        if (r->orderedBase < n + 1) r->orderedBase = static_cast<u8>(n + 1);
        w[BASERUNNER_WORD_SENT] = 1;
      }
      if (w[BASERUNNER_WORD_SENT]) return;
    }
  }
  // 2. Sent on, early in the leg: go back or hold when it turns bad.
  if (w[BASERUNNER_WORD_SENT] && f < 0.8f) {
    const i32 e = BallFrames(r->lastBase) - ReachFrames(player, r->lastBase) - 30;
    // He turns back once the ball leaves him 30 frames or fewer over his return, or when he is
    // past 0.4 of the leg. The small minimum skips this on the first steps off the base.
    if ((e <= 0 && f > 0.005f) || f > 0.4f) {
      BaseRunnerAI_Retreat(player, 0);
      w[BASERUNNER_WORD_SENT] = 0;
    } else if (r->holdFlag) {
      // A hold begun past 0.2 of the leg lasts at most 180 steps from decisionTime, then he
      // returns.
      if (gGame.stepCounter >= r->decisionTime + 180) {
        BaseRunnerAI_Retreat(player, 0);
        w[BASERUNNER_WORD_SENT] = 0;
      }
    } else if (f > 0.2f) {
      r->decisionTime = gGame.stepCounter;
      BaseRunner_Hold(player, 1);
    }
    if (human) return;
  }
  // 3. Human-run runners.
  if (human) {
    const bool assisted = AssistedRunning();
    // With assistance each runner carries his own mark of being run by hand; without it one mark
    // covers the whole side.
    const bool humanRun = assisted ? r->humanRunner != 0 : (BattingTeam && BattingTeam->humanRun != 0);
    if (humanRun) return;
    // Unassisted, a runner beyond his starting base whom nobody has sent further goes back, and
    // the rules by play state are skipped.
    if (r->lastBase > BaseRunner_GetBaseOfSlot(player) && !w[BASERUNNER_WORD_SENT] && !assisted) {
      BaseRunnerAI_Retreat(player, 1);
      return;
    }
  }
  // Two runners on one base for a second while a fielder holds or throws
  // the ball: the one not entitled to it goes back to the base behind when
  // that is free (no runner stands on it or runs to it). Neither the tags
  // (a runner on a base is safe) nor the forces would ever settle the play
  // with both standing there.
  if ((play == PLAYSTATE_BALL_HELD || play == PLAYSTATE_THROW) && r->timeOnBase >= 1.0f &&
      BaseRunner_IsCrowdedOffBase(player)) {
    const i32 behind = r->baseOn - 1;
    // From first base the one behind would be 0, which is no base to return to, so he falls
    // through to the ordinary rules.
    if (behind >= 1 && BaseFree(player, behind)) {
      // He gives the base up: reaching the one behind is posted (it is
      // not his last base reached any more, though he is credited with it).
      r->gaveUpBase = r->baseOn;
      return BaseRunner_OrderBackToBase(player, behind);
    }
  }
  // 4. By play state.
  switch (play) {
    case PLAYSTATE_BALL_IN_FLIGHT: BallInFlight(player); break;
    case PLAYSTATE_BALL_HELD:
    case PLAYSTATE_THROW: GeneralRulesA(player); break;
    case PLAYSTATE_LANDED_FAIR: {
      if (gGame.outs >= 2 && AtSlotBase(player)) return BaseRunnerAI_Advance(player);
      if (SecondRunnerShortRight(player)) return BaseRunnerAI_Advance(player);
      // On a ball to the middle infielders the runner on third tries for home, accepting more risk
      // with an out already made. With 130 frames to run and the ball due in 110, no outs gives
      // 125 and he stays on the general rules; one out gives 140 and he goes.
      if (SlotOf(player) == FIELDSLOT_RUNNER_THIRD && ComputerBatting() && !r->runTarget &&
          (gPlayState.ballFielder == FIELDSLOT_SHORTSTOP || gPlayState.ballFielder == FIELDSLOT_SECOND_BASE) &&
          BallFrames(4) + (gGame.outs >= 1 ? 30 : 15) > ReachFrames(player, 4))
        return BaseRunnerAI_Advance(player);
      GeneralRulesB(player);
      break;
    }
    case PLAYSTATE_BALL_LOOSE: GeneralRulesB(player); break;
    // In other play states the runner's existing order stands.
    default: break;
  }
}
