// The computer's choice of where the ball goes (chosen base, chosen runner,
// throw urgency) and of the runner to tag instead of throwing. Both read
// the play estimates of this step: the reach tables, the ball-at-base
// frames and every runner's assessment. Frames are 1/60 s, distances feet.
#include <cmath>

#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "play/ai.h"
#include "play/ai_team_neighbours.h"
#include "play/baserunner.h"
#include "play/playbase.h"
#include "play/roles.h"
#include "play/tuning.h"

namespace {
constexpr i32 THREE_OUTS = 3;
constexpr f32 LONG_BALL = 150.0f;  // ft from home: the ball is deep
constexpr i32 TUNING_THROW_CHOICE = 38;

Vec3 PositionOf(const Player* p) {
  const CharBody* c = p ? p->character : nullptr;
  return c ? Vec3{c->position[0], c->position[1], c->position[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
f32 Distance3(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
bool ValidBase(i32 b) { return b >= 1 && b <= 4; }
i32 BallAt(i32 b) { return ValidBase(b) ? gAIState.ballAtBaseFrames[b - 1] : AI_FAR_FRAMES; }
i32 FramesTo(const Player* p, i32 b) { return p && ValidBase(b) ? p->framesToBase[b - 1] : AI_FAR_FRAMES; }
Player* ActiveRunner(i32 slot) {
  Player* p = FieldSlot_GetPlayer(slot);
  return p && p->runner && BaseRunner_IsActiveRunner(p) ? p : nullptr;
}
Player* Holder() { return gBall.state == BALL_STATE_HELD ? gBall.holder : nullptr; }

void Choose(i32 base, const Player* runner, u8 urgency) {
  gAIState.chosenBase = static_cast<u8>(base);
  gAIState.chosenRunner = runner ? runner->fieldSlot : -1;
  gAIState.throwUrgency = urgency;
}

// The runner beats a throw to the base only by a hair: the throw is worth
// it unless the ball is held by a fielder who is no quicker to the base.
bool WorthIt(const Player* runner, i32 base) {
  const Player* holder = Holder();
  return !holder || FramesTo(runner, base) < FramesTo(holder, base) + 20;
}

// Step 8 of the choice: a short ball, nobody sent, the lead runner beaten
// to both of his bases. Always ends the choice.
void ChooseOnLeadRunner(Player* lead) {
  const PlayerBaserunner* r = lead->runner;
  const i32 ahead = r->baseAhead, behind = r->baseBehind;
  if (AI_IsRunnerHeadingTo(lead, ahead)) {
    const bool safeEnough = !r->sentToBase && (r->marginAhead >= 20 ||
                                               (r->marginAhead >= 15 && FramesTo(lead, ahead) >= 75));
    if (!safeEnough) {
      if (WorthIt(lead, ahead)) Choose(ahead, lead, 4);
      return;
    }
  }
  if (AI_IsRunnerHeadingTo(lead, behind) &&
      FramesTo(lead, ahead) > BallAt(behind) - 10 + AI_EstimateRelayFrames(behind, ahead)) {
    if (!r->sentToBase && r->marginBehind >= 20) return;
    if (WorthIt(lead, behind)) Choose(behind, lead, 4);
  }
}

// Step 11: a deep ball; the base ahead of the first runner not making it
// easily, one or two further for one who does.
bool ChooseOnDeepBall(i32 leadSlot) {
  for (i32 slot = leadSlot; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = ActiveRunner(slot);
    if (!p) continue;
    const i32 b = p->runner->baseAhead;
    const i32 m = p->runner->marginAhead;
    i32 base;
    if (m >= -19) {
      base = b;
    } else if (b == 4) {
      if (m < -39) continue;
      base = 4;
    } else {
      base = b + 1;
      if (ValidBase(b) && ValidBase(b + 1)) {
        const i32 leg = AI_EstimateFramesToReach(p, AI_MOVE_RUN, kAIBasePoints[b], kAIBasePoints[b + 1], b + 1, 1,
                                                 1.0f, 2.0f, 0.0f);
        if (FramesTo(p, b) + leg + 20 <= BallAt(b + 1)) base = b + 2;
      }
      if (base > 4) continue;
    }
    if (base == 1) base = 2;
    if (!ValidBase(base)) continue;
    Choose(base, p, 3);
    return true;
  }
  return false;
}
}  // namespace

void AI_ChooseThrowTarget() {
  // 1. The thresholds of the throw-choice slider (0-100).
  const f32 t = Tuning_GetValue(TUNING_THROW_CHOICE);
  i32 a, c;
  if (t < 50.0f) {
    a = static_cast<i32>(15.0f - 30.0f * t / 100.0f);
    c = static_cast<i32>(20.0f - 40.0f * t / 100.0f);
  } else {
    a = static_cast<i32>(-45.0f * (t - 50.0f) / 100.0f);
    c = static_cast<i32>(-60.0f * (t - 50.0f) / 100.0f);
  }
  // 2.
  if (gGame.outs >= THREE_OUTS) return;
  Choose(0, nullptr, 4);
  // 3. The lead runner and the sent runner with the largest margin.
  Player* lead = nullptr;
  Player* sent = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = ActiveRunner(slot);
    if (!p) continue;
    if (!lead) lead = p;
    if (p->runner->sentToBase && (!sent || p->runner->marginAhead > sent->runner->marginAhead)) sent = p;
  }
  if (!lead) {
    PlayBase_ChooseReturnThrow();
    return;
  }
  const PlayerBaserunner* L = lead->runner;
  // 4.
  if (gPlayState.holdCount < 2) gAIState.leadBase = static_cast<u8>(L->baseAhead < 4 ? L->baseAhead : 4);
  // 5. The winning run on third in the last half-inning of a tied game.
  const i32 scheduled = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  Player* third = ActiveRunner(FIELDSLOT_RUNNER_THIRD);
  if (gGame.inning >= scheduled && gGame.homeBatting && GStats_GetTeamRuns(0) == GStats_GetTeamRuns(1) &&
      gGame.outs < 2 && third) {
    const PlayerBaserunner* r = third->runner;
    if (r->sentToBase == 4 || (r->runningTo == 4 && r->sentToBase != 3)) {
      Choose(4, third, 4);
      return;
    }
  }
  // 6. A throw in flight: the double play's second out, or the run.
  if (gGame.playState == PLAYSTATE_THROW) {
    Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    if (PlayBase_IsDoublePlayOn() && batter && batter->runner && batter->runner->marginAhead >= -29 &&
        batter->runner->baseAhead == 1) {
      Choose(1, batter, 4);
      return;
    }
    if (third && third->runner->runTarget == 4 && third->runner->marginAhead >= 6) {
      Choose(4, third, 4);
      return;
    }
  }
  // 7. The play plan of the situation.
  i32 plan = PlayBase_GetPlayPriority();
  if (plan == 5) {
    const i32 f = gPlayState.ballFielder;
    plan = (f == 0 || f == 2 || f == 4) ? 3 : ((f == 3 || f == 5) ? 4 : 0);
  }
  Player* first = ActiveRunner(FIELDSLOT_RUNNER_FIRST);
  if (plan == 3) {
    if (L->baseAhead == 4 && L->marginAhead >= -9 && L->runTarget == 4) Choose(4, lead, 4);
  } else if (plan == 4 || plan == 1) {
    if (PlayBase_IsDoublePlayOn() && first && first->runner->marginAhead > a - 15) Choose(2, first, 4);
  } else if (plan == 2) {
    if (L->sentToBase == L->baseAhead && L->marginAhead > a) Choose(L->baseAhead, lead, 4);
  }
  if (gAIState.chosenBase) return;
  const f32 ballFromHome = Ground(gBall.position, kAIBasePoints[0]);
  // 8.
  if (!sent && ballFromHome < LONG_BALL && L->marginAhead >= 1 && L->marginBehind >= 1) {
    ChooseOnLeadRunner(lead);
    return;
  }
  // 9. The sent runner.
  if (sent && sent->runner->marginAhead > c - 20) {
    const i32 m = sent->runner->marginAhead;
    Choose(sent->runner->sentToBase, sent, m >= 91 ? 2 : (m >= 71 ? 3 : 4));
    return;
  }
  // 10. The first runner in play worth a throw ahead or behind him.
  for (i32 slot = lead->fieldSlot; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = ActiveRunner(slot);
    if (!p || !p->runner->inPlay) continue;
    const PlayerBaserunner* r = p->runner;
    if (AI_IsRunnerHeadingTo(p, r->baseAhead) && r->marginAhead > a - 15 && (r->sentToBase || r->marginAhead < 30)) {
      Choose(r->baseAhead, p, 4);
      return;
    }
    if (AI_IsRunnerHeadingTo(p, r->baseBehind) && r->marginBehind > a - 15 && r->runningTo &&
        (r->sentToBase || r->marginBehind < 30) &&
        FramesTo(p, r->baseAhead) > BallAt(r->baseBehind) - 10 + AI_EstimateRelayFrames(r->baseBehind, r->baseAhead)) {
      Choose(r->baseBehind, p, 4);
      return;
    }
  }
  // 11. A deep ball.
  if (Distance3(gBall.position, kAIBasePoints[0]) >= LONG_BALL) {
    if (!ChooseOnDeepBall(lead->fieldSlot)) Choose(L->runningTo, lead, gAIState.throwUrgency);
    return;
  }
  // 12. A short ball.
  if (L->marginAhead >= -44 && L->marginAhead <= 44 && L->runningTo == L->baseAhead) {
    Choose(L->baseAhead, lead, gAIState.throwUrgency);
  } else {
    Choose(0, lead, gAIState.throwUrgency);
  }
}

namespace {
// Snaps v to the lower of three values below it, the middle up to the
// upper, else the upper.
f32 Snap(f32 v, f32 lower, f32 middle, f32 upper) {
  if (v < lower) return lower;
  if (v <= upper) return middle;
  return upper;
}
}  // namespace

Player* AI_FindTagTarget() {
  const i32 fs = gPlayState.ballFielder;
  Player* F = fs >= 0 && fs <= FIELDSLOT_RIGHT_FIELD ? FieldSlot_GetPlayer(fs) : nullptr;
  if (!F || !F->character || fs >= FIELDSLOT_LEFT_FIELD || F->character->actionState == 22) return nullptr;
  const Vec3 fp = PositionOf(F);
  // The runner nearest to the fielder by way of the runner's base.
  Player* R = nullptr;
  f32 best = 0.0f;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || !p->character || p->character->actionState == 0 || p->runner->out) continue;
    const i32 to = p->runner->runningTo;
    const f32 viaBase = ValidBase(to) ? Ground(fp, kAIBasePoints[to]) : 0.0f;
    const f32 score = Ground(PositionOf(p), fp) + viaBase;
    if (!R || score < best) {
      R = p;
      best = score;
    }
  }
  if (!R) return nullptr;
  const PlayerBaserunner* r = R->runner;
  const Vec3 rp = PositionOf(R);
  const i32 base = r->runningTo;
  if (!ValidBase(base) || r->lastBase + 1 != base) return nullptr;
  const Vec3& bp = kAIBasePoints[base];
  const f32 e = Ground(fp, bp);
  const f32 f = Ground(rp, bp);
  if (e > f) return nullptr;
  Vec3 Q{}, P{};
  switch (base) {
    case 1:  // home to first, along y = 0
      if (!(fp.x < 90.0f)) return nullptr;
      Q = {fp.x, rp.y, 0.0f};
      P = {fp.x, Snap(fp.y, -2.0f, 0.0f, 2.0f), 0.0f};
      break;
    case 2:  // first to second, along x = 90
      if (!(fp.y < 90.0f)) return nullptr;
      Q = {rp.x, fp.y, 0.0f};
      P = {Snap(fp.x, 88.0f, 90.0f, 92.0f), fp.y, 0.0f};
      break;
    case 3:  // second to third, along y = 90
      if (!(fp.x > 0.0f)) return nullptr;
      Q = {fp.x, rp.y, 0.0f};
      P = {fp.x, Snap(fp.y, 88.0f, 90.0f, 92.0f), 0.0f};
      break;
    default:  // third to home, along x = 0
      if (!(fp.y > 0.0f)) return nullptr;
      Q = {rp.x, fp.y, 0.0f};
      P = {Snap(fp.x, -2.0f, 0.0f, 2.0f), fp.y, 0.0f};
      break;
  }
  const i32 u = AI_EstimateFramesToReach(R, AI_MOVE_RUN, rp, Q, base, 0, 1.0f, 3.0f, 0.0f);
  const i32 v = AI_EstimateFramesToReach(F, AI_MOVE_RUN, fp, P, 0, 1, 1.0f, 3.0f, 0.0f);
  const f32 d = Ground(rp, fp);
  const bool noTarget = r->runTarget == 0;
  if (d <= 45.0f && u >= v && (noTarget || (e > 15.0f && 0.6f * d < e) || d < e) &&
      !(gAIState.chosenBase == 4 && base != 4))
    return R;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* other = FieldSlot_GetPlayer(slot);
    if (other && other != R) return nullptr;
  }
  if (d >= 90.0f || u < v) return nullptr;
  if (noTarget) return R;
  if (e <= 15.0f) return d < e ? R : nullptr;
  return 0.6f * d < e ? R : nullptr;
}
