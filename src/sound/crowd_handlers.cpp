// The crowd's reactions to the play: each handler works out an intensity
// from the situation and plays a reaction loop or starts a cheer.
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/playerrecord.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/batter.h"
#include "play/roles.h"
#include "sound/crowd_local.h"

namespace {

// Distances are compared squared, which spares the square root: 120 ft is held as 120 * 120 =
// 14400.
inline constexpr f32 FT2_120 = 14400.0f;   // (120 ft)^2
inline constexpr f32 FT2_150 = 22500.0f;   // (150 ft)^2
inline constexpr f32 FT2_275 = 75625.0f;   // (275 ft)^2
inline constexpr f32 FT2_300 = 90000.0f;   // (300 ft)^2
inline constexpr f32 CONTACT_DELAY = 0.26f;      // s after contact
// Wait before another try while the batted ball has not been predicted yet.
inline constexpr f32 CONTACT_RETRY = 1.0f / 12.0f;
inline constexpr f32 FIELDED_DELAY = 0.5f;
// Compared with a strict less-than, so 60 steps still count as quick and 61 do not.
inline constexpr i32 STEAL_QUICK_STEPS = 61;     // steps after the ball was fielded
inline constexpr u8 STAR_RATING_BYTE = 192;
inline constexpr i32 STAR_RATING = 86;

// Measured from the origin over all three axes, so the height of a ball in flight counts too.
f32 Dist2(const Vec3& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }
bool Known(i32 slot) { return gBallEvents[slot].state != BALL_EVENT_EMPTY; }
const Vec3& Landing() { return gBallEvents[BALL_EVENT_LANDING].point; }
// Top of the inning outside the duel: the visitors' loops.
bool TopNotDuel() { return !Crowd_Bottom() && !Crowd_Duel(); }
// The bias goes into most loop intensities; no cheer started in these handlers adds it.
f32 B() { return Crowd_State().bias; }
f32 Outs() { return static_cast<f32>(gGame.outs); }
f32 Strikes() { return static_cast<f32>(gGame.strikes); }

// Positions count from 1. Null comes back for 0, for -1 and when no team is batting, and both
// IsLead and OnThrowBase take null as "not him".
Player* BattingPlayer(i32 position) {
  return BattingTeam && position > 0 ? Team_GetPlayerAtPosition(BattingTeam, position) : nullptr;
}
// The lead runner's field slot: third, else second, else first (else the
// batter when `withBatter`), -1 none.
i32 LeadRunnerSlot(bool withFirst, bool withBatter) {
  if (BaseRunner_IsRunnerOnThird()) return FIELDSLOT_RUNNER_THIRD;
  if (BaseRunner_IsRunnerOnSecond()) return FIELDSLOT_RUNNER_SECOND;
  if (withFirst && BaseRunner_IsRunnerOnFirst()) return FIELDSLOT_RUNNER_FIRST;
  return withBatter ? FIELDSLOT_BATTER : -1;
}
// A slot of -1 (no lead runner) matches nobody, so callers can pass the result of LeadRunnerSlot
// unchecked.
bool IsLead(const Player* player, i32 slot) { return slot >= 0 && player && FieldSlot_GetPlayer(slot) == player; }

// The runner on the base of the last throw (1-3) is that player.
bool OnThrowBase(const Player* player) {
  // Relies on the runner slots following the batter's slot in base order: base 2 is
  // FIELDSLOT_BATTER + 2. The range check keeps a throw home or an unset base from naming a wrong
  // slot.
  const i32 base = Crowd_State().throwBase;
  return player && base >= 1 && base <= 3 && FieldSlot_GetPlayer(FIELDSLOT_BATTER + base) == player;
}

// Some runner (third, second, first, then the batter) needs more frames to
// his next base than the ball needs to get there.
bool RunnerBeaten() {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    // A runner without a character is skipped, but the batter is judged without that check.
    if (!p || (slot > FIELDSLOT_BATTER && !p->character)) continue;
    // The frame arrays start at first base, hence next - 1: the runner on third has next = 4 and
    // reads entry 3, home.
    const i32 next = slot - FIELDSLOT_BATTER + 1;  // 1-4
    if (p->framesToBase[next - 1] > gAIState.ballAtBaseFrames[next - 1]) return true;
  }
  return false;
}

}  // namespace

// Strikes weigh only once there are outs, because they sit inside the outs product. With the home
// team batting, no runners, 2 outs and 1 strike: -0.15 + 2 * (0.07 + 0.05) = 0.09.
void Crowd_OnPitchStart() {
  Crowd_State().situation = CROWD_SITUATION_PITCH_START;
  Crowd_StartCheer(8, (Crowd_Bottom() ? -0.15f : 0.2f) + 5.0f * Crowd_RunnersTerm() +
                          Outs() * (0.07f + 0.05f * Strikes()));
}

void Crowd_SetSituation(u8 situation) {
  CrowdState& s = Crowd_State();
  s.situation = situation;
  // Crowd_OnPickoffSafe reads this count; it goes back to zero only with a new batter or a full
  // state reset.
  if (situation == CROWD_SITUATION_PICKOFF) ++s.pickoffPlays;
  // Only a new batter drops the pending timer and the watches; the other situations leave them
  // running.
  if (situation != CROWD_SITUATION_NEW_BATTER) return;
  s.timer = 0.0f;
  s.timerArmed = 0;
  s.battedBall = 0;
  s.stealWatch = 0;
  s.flyWatch = 0;
  s.pickoffPlays = 0;
}

// Nothing is played here. The event's words are kept and the timer armed, so that
// Crowd_OnContactResolved can judge the hit once its flight is predicted.
void Crowd_OnContact(u32 a, u32 b) {
  CrowdState& s = Crowd_State();
  s.contact[0] = a;
  s.contact[1] = b;
  s.timer = CONTACT_DELAY;
  s.timerArmed = 1;
  s.situation = CROWD_SITUATION_BALL_HIT;
  s.flyWatch = 1;
  // Cleared so that the delayed reaction waits for this ball's own Crowd_NoteBattedBall and does
  // not use the previous ball's prediction.
  s.battedBall = 0;
  // Both steal handlers test this flag, so a steal noted before the contact no longer gets its own
  // reaction.
  s.stealWatch = 0;
}

void Crowd_NoteBattedBall() { Crowd_State().battedBall = 1; }

void Crowd_OnContactResolved() {
  CrowdState& s = Crowd_State();
  // Without a prediction the landing data would be out of date, so the timer is armed again, as
  // often as it takes.
  if (!s.battedBall) {
    s.timer = CONTACT_RETRY;
    s.timerArmed = 1;
    return;
  }
  // With 2 strikes and 1 out this is 0.08 + 0.05 = 0.13.
  const f32 b = 0.04f * Strikes() + 0.05f * Outs();
  const f32 r5 = 5.0f * Crowd_RunnersTerm();
  const bool bottom = Crowd_Bottom();
  if (Ball_IsPredictedFoul() || Crowd_Duel()) {
    Crowd_PlayLoop(bottom ? 36 : 34, (bottom ? 0.1f : 0.2f) + r5 + B() + b);
    return;
  }
  // Reached only when the ball is not predicted foul: it catches a landing point more than 2 below
  // zero on either ground axis.
  if (Known(BALL_EVENT_LANDING) && (Landing().x < -2.0f || Landing().y < -2.0f)) {
    if (TopNotDuel()) {
      Crowd_PlayLoop(36, 0.5f + B() + b);
    } else {
      Crowd_StartCheer(7, 0.3f + b);
    }
    return;
  }
  // A non-zero first word is judged by the race between ball and runners; zero falls through to a
  // cheer graded by the runners alone.
  if (s.contact[0] != 0) {
    if (RunnerBeaten()) {
      Crowd_StartCheer(6, Dist2(Landing()) <= FT2_120 ? 0.1f + b : 0.4f + b);
    } else if (TopNotDuel()) {
      Crowd_PlayLoop(36, b + 0.5f);
    } else {
      Crowd_StartCheer(6, b + 0.5f);
    }
    return;
  }
  // Third base is tested first, so a runner there gives 0.6 whoever else is on; runners on first
  // or second only give 0.5.
  Crowd_StartCheer(7, BaseRunner_IsRunnerOnThird() ? 0.6f : (BaseRunner_AreBasesEmpty() ? 0.3f : 0.5f));
}

void Crowd_OnBallCall(i32 call) {
  Crowd_State().situation = CROWD_SITUATION_BALL_CALL;
  const f32 r5 = 5.0f * Crowd_RunnersTerm();
  const bool top = TopNotDuel();
  // Worked out before the landing is known to be valid; the branches below use it only after a
  // Known test.
  const f32 d2 = Dist2(Landing());
  if (call == 1) {  // foul
    // A foul with no known landing, or one within 5 of the line, counts as unclear and gets the
    // mild reaction.
    const bool clearly = Known(BALL_EVENT_LANDING) && (Landing().x < -5.0f || Landing().y < -5.0f);
    if (!clearly) {
      top ? Crowd_PlayLoop(34, B() + r5) : Crowd_PlayLoop(36, B() + r5 + 0.005f);
    } else if (d2 <= FT2_120) {
      Crowd_PlayLoop(top ? 34 : 36, B() + r5);
    } else if (d2 <= FT2_300) {
      top ? Crowd_PlayLoop(34, B() + r5 + 0.5f) : Crowd_PlayLoop(36, B() + r5 + 0.505f);
    } else {
      // Past 300 ft the visitors' half drops from 0.5 to 0.4, while the other case rises from
      // 0.505 to 0.65.
      top ? Crowd_PlayLoop(34, B() + r5 + 0.4f) : Crowd_PlayLoop(36, B() + r5 + 0.65f);
    }
  } else if (call == 2) {  // home run
    Crowd_PlayLoop(top ? 36 : 34, B() + r5 + 0.7f);
    // The extender notes the main cheer's kind and stage as they stand at this call, and leaves at
    // event 58 or once the kind changes.
    Crowd_ArmHomeRunExtender();
  } else if (Known(BALL_EVENT_LANDING) && d2 > FT2_150) {
    Crowd_PlayLoop(Crowd_Bottom() ? 34 : 36, B() + r5 + 0.5f);
  }
}

void Crowd_OnBall() {
  const i32 balls = gGame.balls, strikes = gGame.strikes;
  const bool bottom = Crowd_Bottom(), third = BaseRunner_IsRunnerOnThird() != 0;
  const bool tense = Crowd_Late() && third && bottom && Crowd_RunDifference() == 0;
  // With 3 balls, 1 strike and empty bases: 0.1 + 0.45 = 0.55.
  f32 v = 0.1f * Strikes() + 0.15f * static_cast<f32>(balls) + 5.0f * Crowd_RunnersTerm();
  // The count must already include this pitch, so 4 balls means a walk.
  const bool walk = balls >= 4;
  if (walk && strikes == 0) {
    // A late, tied game with a runner on third and the home team batting: the walk is worth a full
    // 1.0. As this needs the bottom half, it ends at the last line, where the bias is added.
    if (tense) {
      v = 1.0f;
    } else if (third && !bottom) {
      Crowd_StartCheer(5, 0.4f);
      return;
    } else if (bottom && (third || BaseRunner_CountRunners() >= 2)) {
      Crowd_StartCheer(5, 0.6f);
      return;
    }
  } else if (walk && strikes == 1) {
    if (tense) v = 1.0f;
  } else if (walk && strikes == 2) {
    v += 0.1f;
  }
  if (!bottom) {
    if (walk && strikes == 0) {
      Crowd_StartCheer(5, v);
    } else {
      Crowd_PlayLoop(36, v);
    }
    return;
  }
  Crowd_PlayLoop(35, B() + v);
}

void Crowd_OnStrike(i32 kind) {
  const bool bottom = Crowd_Bottom();
  if (gGame.strikes == 3) {
    Crowd_State().situation = CROWD_SITUATION_THIRD_STRIKE;
    // The record is read only when the batter saw exactly one pitch, so index 0 is that pitch.
    const BatterPitchEntry* only = Batter_GetPitchCount() == 1 ? Batter_GetPitchRecord(0) : nullptr;
    if (only && only->kind == PITCH_KIND_CALLED_STRIKE && bottom) {
      Crowd_StartCheer(5, 0.4f);
      return;
    }
  }
  const f32 v = Crowd_Duel() ? 0.1f : 0.05f * Strikes() + 0.1f * Outs() + 5.0f * Crowd_RunnersTerm();
  // Tested after the third-strike block, so a kind of 0 still sets the situation and can still
  // start the cheer above.
  if (kind == 0) return;
  Crowd_PlayLoop(TopNotDuel() ? 35 : 36, v);
}

void Crowd_OnHitByPitch() {
  Crowd_State().situation = CROWD_SITUATION_HIT_BY_PITCH;
  const bool bottom = Crowd_Bottom();
  if (Crowd_Late() && BaseRunner_IsRunnerOnThird() && bottom && Crowd_RunDifference() == 0) {
    Crowd_PlayLoop(34, B() + 1.0f);
  } else if (bottom) {
    Crowd_StartCheer(5, 1.0f);
  } else {
    Crowd_PlayLoop(36, B() + 1.0f);
  }
}

void Crowd_OnEvent40() {
  if (Crowd_Bottom()) {
    Crowd_StartCheer(5, 0.75f);
  } else {
    Crowd_PlayLoop(36, B() + 0.5f);
  }
}

void Crowd_OnFielded() {
  Crowd_State().situation = CROWD_SITUATION_FIELDED;
  // Crowd_OnStealSafe measures from this step how soon after the fielding the runner was safe.
  Crowd_State().fieldedStep = gGame.stepCounter;
}

void Crowd_SetThrowBase(i32 base) { Crowd_State().throwBase = base; }

void Crowd_NoteSteal(i32 runner) {
  Crowd_State().stealWatch = 1;
  Crowd_State().stealRunner = runner;
}

void Crowd_NoteTakeOff() {
  for (i32 i = 0; i < 3; ++i) {
    const Player* p = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST + i);
    // The runner from base i + 1 has gone when he is heading for base i + 2 or beyond. An empty
    // slot keeps its old value, which Crowd_CheckFieldingRace clears for each new race.
    if (p && p->runner) Crowd_State().takenOff[i] = p->runner->targetBase >= i + 2;
  }
}

void Crowd_OnCatch() {
  const bool bottom = Crowd_Bottom();
  Crowd_PlayLoop(bottom ? 34 : 36, B() + 5.0f * Crowd_RunnersTerm() + 0.1f * Outs() + (bottom ? 1.0f : 0.8f));
}

// Returns 0 without playing anything unless the player put out held the base last thrown to, so
// the caller can try the next reaction.
i32 Crowd_OnPickoffOut(i32 position) {
  if (Crowd_State().situation != CROWD_SITUATION_PICKOFF) return 0;
  const Player* out = BattingPlayer(position);
  if (!OnThrowBase(out)) return 0;
  const f32 p = 0.1f * static_cast<f32>(Crowd_State().throwBase);
  const f32 r5 = 5.0f * Crowd_RunnersTerm();
  const bool bottom = Crowd_Bottom();
  // With the home team ahead late and two out, the bias, the outs and the base no longer count.
  // Otherwise a farther base is worth more: at second with 1 out in the bottom half, 0.1 + 0.2 +
  // 0.3 = 0.6 before the bias and the runners.
  if (Crowd_Late() && Crowd_RunDifference() >= 1 && gGame.outs >= 2) {
    if (bottom) {
      Crowd_StartCheer(5, r5 + 0.6f);
    } else {
      Crowd_PlayLoop(34, r5 + 1.0f);
    }
  } else {
    Crowd_PlayLoop(bottom ? 36 : 34, B() + r5 + 0.1f * Outs() + p + (bottom ? 0.3f : 0.45f));
  }
  return 1;
}

i32 Crowd_OnStealOut(i32 position) {
  CrowdState& s = Crowd_State();
  if (s.stealRunner < 0) return -1;
  if (!s.stealWatch || !BattingPlayer(position) || !BattingPlayer(s.stealRunner)) return 0;
  const bool bottom = Crowd_Bottom();
  Crowd_PlayLoop(bottom ? 36 : 34, B() + 10.0f * Crowd_RunnersTerm() + 0.1f * Outs() + 0.4f);
  // Forgetting the runner keeps one steal from reacting twice; until another is noted, further
  // calls return -1.
  s.stealRunner = -1;
  return 1;
}

void Crowd_OnThirdOut() {
  if (Crowd_Bottom()) {
    Crowd_PlayLoop(36, 0.55f + B());
  } else {
    Crowd_PlayLoop(34, 0.7f + B());
  }
}

void Crowd_OnOut(i32 position, i32 outKind) {
  if (outKind == 0) {
    // This kind gets no reaction of its own: the race check either plays one at once or arms the
    // delayed one.
    Crowd_CheckFieldingRace();
    return;
  }
  if (outKind == 3) return;  // strikeouts have their own reaction
  f32 v = 5.0f * Crowd_RunnersTerm() + 0.1f * Outs() + 0.1f;
  // Neither a lone runner on first nor the batter counts as the lead here, unlike in
  // Crowd_OnRunnerSafe.
  if (IsLead(BattingPlayer(position), LeadRunnerSlot(false, false))) v += 0.1f;
  Crowd_PlayLoop(Crowd_Bottom() ? 36 : 34, B() + v);
}

i32 Crowd_OnPickoffSafe(i32 position) {
  const CrowdState& s = Crowd_State();
  // The first two pick-off plays to a batter pass without a reaction when the runner is safe.
  if (s.situation != CROWD_SITUATION_PICKOFF || s.pickoffPlays < 3) return 0;
  if (!OnThrowBase(BattingPlayer(position))) return 0;
  if (Crowd_Bottom()) {
    Crowd_StartCheer(5, 0.0f);
  } else {
    Crowd_PlayLoop(34, B());
  }
  return 1;
}

i32 Crowd_OnStealSafe(i32 position) {
  CrowdState& s = Crowd_State();
  (void)position;
  if (!s.stealWatch || s.stealRunner < 0 || !BattingPlayer(s.stealRunner)) return 0;
  s.stealRunner = -1;
  // Safe within 60 steps of the fielding counts as close and is worth 0.55 instead of 0.35.
  const f32 v = gGame.stepCounter - s.fieldedStep < STEAL_QUICK_STEPS ? 0.55f : 0.35f;
  const bool bottom = Crowd_Bottom();
  Crowd_PlayLoop(bottom ? 34 : 36, B() + 10.0f * Crowd_RunnersTerm() + v);
  return 1;
}

void Crowd_OnRunnerSafe(i32 position, i32 base) {
  if (gGame.outs >= 2 || gGame.playState == 17) return;
  const Player* runner = BattingPlayer(position);
  if (!runner) return;
  // Home becomes 0 to match the slot arithmetic below, where the batter's slot is 0 and the runner
  // from third is 3.
  const i32 reached = base == 4 ? 0 : base;
  const i32 slot = runner->fieldSlot;
  // A runner who only got back to the base he started from is no news.
  if (slot >= FIELDSLOT_BATTER && slot <= FIELDSLOT_RUNNER_THIRD && reached == slot - FIELDSLOT_BATTER) return;
  f32 v = 5.0f * Crowd_RunnersTerm() + 0.1f * Outs() + 0.1f;
  if (IsLead(runner, LeadRunnerSlot(true, true))) v += 0.1f;
  const bool bottom = Crowd_Bottom();
  Crowd_PlayLoop(bottom ? 34 : 36, B() + v);
}

void Crowd_OnRunsScored() {
  if (Crowd_Bottom()) {
    Crowd_PlayLoop(34, B() + 0.6f);
  } else {
    Crowd_PlayLoop(36, B() + 0.45f);
  }
}

void Crowd_OnStarBatter() {
  if (!Crowd_Bottom()) return;
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const bool star = batter && batter->record && PR_GetU8(batter->record, STAR_RATING_BYTE) >= STAR_RATING;
  Crowd_PlayLoop(34, B() + (star ? 0.075f : 0.0f));
}

void Crowd_CheckFieldingRace() {
  CrowdState& s = Crowd_State();
  const bool far = Dist2(gBallEvents[BALL_EVENT_BELOW_4FT].point) > FT2_275 ||
                   Dist2(gBallEvents[BALL_EVENT_BELOW_6FT].point) > FT2_275;
  // A ball this deep is answered at once, and the timer is left as it was.
  if (far) {
    Crowd_PlayLoop(Crowd_Bottom() ? 36 : 34, B() + 5.0f * Crowd_RunnersTerm() + 0.7f);
    return;
  }
  s.situation = CROWD_SITUATION_FIELDED;
  s.timer = FIELDED_DELAY;
  s.timerArmed = 1;
  for (i32 i = 0; i < 3; ++i) {
    Player* p = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST + i);
    s.willMake[i] = 0;
    if (p && p->character) {
      const i32 next = i + 2;  // the base ahead of him
      const i32 frames =
          AI_EstimateFramesToReach(p, AI_MOVE_RUN, kAIBasePoints[i + 1], kAIBasePoints[next], next, 0, 1.0f, 3.0f, 0.0f);
      // The 20 frames favour the runner: with a throw of 95 frames, a run of 110 still makes it
      // (110 < 115).
      s.willMake[i] = frames < gAIState.throwFrames[next - 1] + 20;
    }
    // Cleared so that only runners who go during the delay count as taken off in
    // Crowd_OnFieldedResolved.
    s.takenOff[i] = 0;
  }
}

void Crowd_OnFieldedResolved() {
  const CrowdState& s = Crowd_State();
  const bool bottom = Crowd_Bottom();
  const f32 t = 0.1f * Outs() + 5.0f * Crowd_RunnersTerm(), u = bottom ? 0.4f : 0.5f;
  if (!s.willMake[0] && !s.willMake[1] && !s.willMake[2]) {
    Crowd_PlayLoop(bottom ? 36 : 34, B() + t + u);
    return;
  }
  for (i32 i = 0; i < 3; ++i) {
    // One runner who could make his base but has not gone is enough; those not expected to make it
    // are ignored here.
    if (s.willMake[i] && !s.takenOff[i]) {
      Crowd_PlayLoop(bottom ? 36 : 34, B() + t + u);
      return;
    }
  }
  const f32 w = 5.0f * Crowd_RunnersTerm() + 0.3f;
  bool allDiffer = true;
  for (i32 i = 0; i < 3; ++i) allDiffer = allDiffer && (s.willMake[i] != 0) != (s.takenOff[i] != 0);
  if (allDiffer) {
    Crowd_PlayLoop(bottom ? 36 : 34, B() + w);
  } else {
    Crowd_PlayLoop(bottom ? 34 : 36, B() + w);
  }
}

void Crowd_CheckLongFly() {
  CrowdState& s = Crowd_State();
  if (gGame.playState != 18 || !s.flyWatch) return;
  // A landing already known to be beyond 150 ft ends the watch silently.
  if (Known(BALL_EVENT_LANDING) && Dist2(Landing()) > FT2_150) {
    s.flyWatch = 0;
    return;
  }
  // The watch stays on, so later updates test again until the ball itself has passed 150 ft.
  if (Dist2(gBall.position) <= FT2_150) return;
  const f32 r5 = 5.0f * Crowd_RunnersTerm();
  if (TopNotDuel()) {
    Crowd_PlayLoop(36, 0.55f + B() + r5);
  } else {
    Crowd_PlayLoop(34, 0.4f + B() + r5);
  }
  // One reaction for each hit: only Crowd_OnContact sets the watch again.
  s.flyWatch = 0;
}
