// The computer teams' per-step decisions: the batting side's timing of the
// batting and base-running AIs, the fielding side's timing of the pitching
// AI and its handling of the ball once a fielder holds it; retaliation,
// late defensive replacements and the hand-over of pending substitutions.
// Orders go out only through the sides' control commands.
#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "play/ai.h"
#include "play/ai_team_neighbours.h"
#include "play/baserunner.h"
#include "play/batting_ai.h"
#include "play/fielder_position.h"
#include "play/pitching_ai.h"
#include "play/pitchingstate.h"
#include "play/playbase.h"
#include "play/roles.h"

namespace {
constexpr f32 HOLD_BEFORE_ACTING = 1.0f / 6.0f;  // s a fielder holds the ball before the AI acts
constexpr u8 ACTION_STATE_RUNNING = 19;
constexpr i32 RUNDOWN_COVER_MODE = 15;  // + base: 16-19
constexpr i32 COVER_MODE = 4;           // + base: 5-8
constexpr i32 BACKUP_MODE = 2;

// A missing player or body yields the origin, which is a real spot on the field and no error
// value, so FieldingSideBallHeld checks for a body before the fielder is used.
Vec3 PositionOf(const Player* p) {
  const CharBody* c = p ? p->character : nullptr;
  return c ? Vec3{c->position[0], c->position[1], c->position[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
bool ValidBase(i32 b) { return b >= 1 && b <= 4; }
// framesToBase starts at first base, so base 4 (home) sits at index 3. A missing player or bad
// base counts as very far away, which lets callers compare frames without a check of their own.
i32 FramesTo(const Player* p, i32 b) { return p && ValidBase(b) ? p->framesToBase[b - 1] : AI_FAR_FRAMES; }
// The reach table's distance to a base (its order: home, first, second,
// third).
f32 BaseDistance(const Player* p, i32 b) { return p->baseDistance[b == 4 ? 0 : b]; }
Player* ActiveRunner(i32 slot) {
  Player* p = FieldSlot_GetPlayer(slot);
  return p && p->runner && BaseRunner_IsActiveRunner(p) ? p : nullptr;
}
// The slot is range-checked before the lookup because ballFielder need not name a fielder; callers
// treat null as nobody playing the ball.
Player* BallFielder() {
  const i32 slot = gPlayState.ballFielder;
  return slot >= 0 && slot <= FIELDSLOT_RIGHT_FIELD ? FieldSlot_GetPlayer(slot) : nullptr;
}
bool FirstStep() { return gGame.framesInState == 0; }

void BattingCommand(u8 command) {
  if (BattingTeam) BattingTeam->command = command;
}
void Swing(u8 kind) {
  if (!BattingTeam) return;
  BattingTeam->command = AI_COMMAND_SWING;
  BattingTeam->commandArgument2 = kind;
}
void ThrowTo(i32 base) {
  if (!FieldingTeam) return;
  FieldingTeam->command = AI_COMMAND_THROW;
  FieldingTeam->commandArgument = static_cast<u8>(base);
}

// ---- The batting side ----
void BattingSidePitchReleased() {
  // Given again on each step while the flag from BattingSideDelivery stands, including step 0,
  // before the batting AI has been told of the pitch.
  if (gAIState.sacrificeBunt) Swing(SWING_SACRIFICE_BUNT);
  // The pitch is handed over once, at step 1, and the batting AI is updated from step 2 on, so
  // BattingAI_OnPitch comes before the first update.
  if (gGame.framesInState == 1) {
    PitchingState* st = FieldingTeam ? Team_GetPitchingState(FieldingTeam) : nullptr;
    if (!st) return;
    const i32 slot = st->selectedSlot;
    // A selected slot outside the table goes on as null data; the slot number itself is still
    // passed along.
    const PitchSlot* data = slot >= 0 && slot < PITCHING_SLOTS ? &st->slots[slot] : nullptr;
    BattingAI_OnPitch(slot, data, st->targetU, st->targetV, st->flightSteps - 1);
  } else if (gGame.framesInState >= 2) {
    BattingAI_Update();
  }
}

void BattingSideDelivery() {
  // Rolled once per delivery, so the decision holds through the pitch: with a chance of 30,
  // remainders below 30 set the bunt.
  if (gGame.framesInState == 1)
    gAIState.sacrificeBunt = Game_RandomInt("AI", 228) % 100 < BattingAI_GetSacrificeBuntChance();
  // The timing check gives its command just when no other was given, and the bunt below then
  // overwrites it. The bunt must stay last to win.
  Team_CheckDeliveryTiming();
  BaseRunner_StartRequestedSteals(1);
  if (gAIState.sacrificeBunt) Swing(SWING_SACRIFICE_BUNT);
}

void BattingSidePickoff() {
  const i32 base = gPlayState.throwTargetBase;
  if (base < 1 || base > 3) return;
  const Player* runner = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
  // The chance grows by 5 points a step: none at step 0, 20 percent at step 4, certain from step
  // 20. The runners thus react late to some pickoffs and early to others.
  if (runner && Player_GetActionState(runner) != 0 && Game_RandomInt("AI", 221) % 100 < 5 * gGame.framesInState)
    BattingCommand(AI_COMMAND_RUNNERS_BACK);
}

// ---- The fielding side ----
// The catcher's answer to a steal at the pitch result.
void AnswerSteal() {
  Player* running = nullptr;
  // Searched from third down, so with several runners stealing the one furthest along is answered.
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_RUNNER_FIRST; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || Player_GetActionState(p) != ACTION_STATE_RUNNING) continue;
    const PlayerBaserunner* r = p->runner;
    // A runner going back to the base he came from has runningTo equal to lastBase and does not
    // count as stealing.
    if (r->runningTo != 0 && r->runningTo != r->lastBase) {
      running = p;
      break;
    }
  }
  if (!running) return;
  const Player* first = ActiveRunner(FIELDSLOT_RUNNER_FIRST);
  const Player* third = ActiveRunner(FIELDSLOT_RUNNER_THIRD);
  // Runner on first going to second while the one on third stays put: a throw to second could let
  // the run score, so the answer is drawn at random instead of going straight to the steal.
  if (first && third && !ActiveRunner(FIELDSLOT_RUNNER_SECOND) && first->runner->runningTo == 2 &&
      third->runner->runningTo == 0) {
    // Out of 100: 0-19 throws to second, 20-29 to first, 30-39 to third, and 40-99 holds the ball.
    const i32 d = Game_RandomInt("AI", 365) % 100;
    if (d < 20) {
      ThrowTo(2);
    } else if (d < 30) {
      ThrowTo(1);
    } else if (d < 40) {
      ThrowTo(3);
    } else {
      // Remembered beyond this state: FieldingSideBallHeld reads it to keep the ball while the
      // runner on third may still break. AI_PreparePitchDecisions clears it.
      gAIState.firstAndThirdHold = true;
    }
    return;
  }
  ThrowTo(running->runner->runningTo);
}

// The fielder playing the ball heads for the runner to tag him.
void Chase(const Player* runner) { AI_OrderMoveTo(PositionOf(runner), AI_MOVE_RUN); }

// A chosen base and runner: throw there, chase a runner in a rundown, tag
// a runner near the fielder, or carry the ball to the base.
void PlayOnChosenRunner(Player* F, i32 b, Player* r) {
  const PlayerBaserunner* rr = r->runner;
  const Vec3 fp = PositionOf(F);
  bool rundown = false;
  // A rundown needs a moving runner with no target or destination base, both men in a base path
  // zone, and the fielder nearer to the base than the runner. A fielder within 5 ft of the base
  // the runner is heading for is left out, since stepping on it serves him better than a chase.
  if (rr && r->character && r->character->actionState != 0 && !rr->runTarget && !rr->out && !rr->baseOn &&
      rr->lastBase < 4 && !rr->destinationBase && Fielder_GetBasePathZone(fp) != 0 &&
      Fielder_GetBasePathZone(PositionOf(r)) != 0 && BaseDistance(F, b) < BaseDistance(r, b) &&
      (BaseDistance(F, b) > 5.0f || rr->runningTo != b))
    rundown = true;
  // A tag comes before the chosen base: the throw, chase and carry choices below apply just when
  // no runner is worth tagging.
  Player* T = AI_FindTagTarget();
  if (!T) {
    // The throw must beat the fielder's own run and find the base covered. A throw of 40 frames
    // against a run of 55 goes; against a run of 40 he keeps the ball.
    if (AI_GetThrowFrames(b) < FramesTo(F, b) && Fielder_IsBaseCovered(b)) {
      ThrowTo(b);
      gAIState.cutoffBase = static_cast<u8>(b);
    } else if (rundown) {
      Chase(r);
    } else if (Ground(fp, kAIBasePoints[b]) <= 0.5f) {
      // He is on the base already.
    } else if (BaseRunner_CountLiveRunners() >= 2 && gGame.outs < 2) {
      AI_OrderMoveTo(kAIBasePoints[b], AI_MOVE_RUN);
    } else {
      // With no second play to hurry for, the gait is picked from the runner's frames less 15, a
      // quarter second in hand: a runner 80 frames away gives 65.
      AI_OrderMoveTo(kAIBasePoints[b], AI_PickGait(F, kAIBasePoints[b], FramesTo(r, b) - 15));
    }
    return;
  }
  // Onto the line the runner must keep to, then at him.
  Vec3 P = fp;
  // The bases form a 90 ft square with home at the origin, so one coordinate fixes each line. For
  // a runner going to first, a fielder at (40, 6) gets (40, 0).
  switch (T->runner ? T->runner->runningTo : 0) {
    case 1: P.y = 0.0f; break;
    case 2: P.x = 90.0f; break;
    case 3: P.y = 90.0f; break;
    case 4: P.x = 0.0f; break;
    default: break;
  }
  // He must keep the ball for the tag, so the cut-off base set by FieldingSideBallHeld and a
  // queued throw are both dropped.
  gAIState.cutoffBase = 0;
  if (F->fielder) F->fielder->throwQueued = 0;
  const f32 dx = P.x - fp.x, dy = P.y - fp.y, dz = P.z - fp.z;
  // From 2 ft off the line he first steps onto it; closer than that he goes at the runner. At (40,
  // 6) he heads for the line, at (40, 1) for the man.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) >= 2.0f) {
    AI_OrderMoveTo(P, AI_MOVE_RUN);
  } else {
    AI_OrderMoveTo(PositionOf(T), AI_MOVE_RUN);
  }
}

// No base chosen: chase the runner nearest the ball unless the base near
// the fielder needs him.
void PlayWithoutBase(Player* F) {
  Player* R = nullptr;
  f32 best = 0.0f;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || !BaseRunner_IsActiveRunner(p) || !BaseRunnerAI_IsThrowTarget(p) || !p->runner->inPlay)
      continue;
    const f32 d = Ground(PositionOf(p), gBall.position);
    // The strict comparison leaves a tie with the runner met first, the one nearer to third.
    if (!R || d < best) {
      R = p;
      best = d;
    }
  }
  if (!R) return;
  i32 B = 0;
  // Takes the lowest numbered base within 10 ft; B stays 0 when he is near none, and he is then
  // free to chase.
  for (i32 b = 1; b <= 4 && !B; ++b)
    if (BaseDistance(F, b) <= 10.0f) B = b;
  if (!B) {
    Chase(R);
    return;
  }
  // M becomes the fewest frames another fielder needs to cover B. For second base the modes that
  // count are 2, 6 and 17.
  i32 M = AI_FAR_FRAMES;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p || p == F || !p->fielder) continue;
    const i32 mode = p->fielder->mode;
    if (mode != BACKUP_MODE && mode != COVER_MODE + B && mode != RUNDOWN_COVER_MODE + B) continue;
    if (FramesTo(p, B) < M) M = FramesTo(p, B);
  }
  // Somebody can take over the base within 4.5 s, so the ball fielder may leave it. Home is given
  // up this way just while the lead runner's progress is below 2.5.
  if (M < 270 && (B < 4 || BaseRunner_GetLeadProgress() < 2.5f)) {
    Chase(R);
    return;
  }
  // Here cover is 270 frames or more away, or home is threatened. With cover at 190 or more he
  // stays without an order unless R is the lead runner; at home with cover at 150 he still chases.
  if (M >= 190 && R != BaseRunner_FindLeadRunnerBefore(0)) return;
  Chase(R);
}

void FieldingSideBallHeld() {
  Player* F = BallFielder();
  if (!F || !F->character) return;
  const PlayerFielder* f = F->fielder;
  const i32 action = F->character->actionId;
  // A committed fielder who is ready to throw, or one in these actions, skips the sixth of a
  // second that others must hold the ball first.
  const bool quick = (f && f->committed && f->throwReady) || action == 209 || action == 211 || action == 141;
  if (gGame.timeInState < HOLD_BEFORE_ACTING && !quick) return;
  if (gGame.outs >= 3) return;
  // After a held first-and-third steal no order is given as long as both runners keep going and
  // second is empty. Once the runner on third stops heading for third, the normal play resumes.
  if (gGame.previousPlayState == PLAYSTATE_PITCH_RESULT && gAIState.firstAndThirdHold &&
      !ActiveRunner(FIELDSLOT_RUNNER_SECOND)) {
    const Player* first = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST);
    const Player* third = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD);
    if (first && first->runner && third && third->runner && first->runner->runningTo == 2 &&
        third->runner->runningTo == 3)
      return;
  }
  const i32 b = gAIState.chosenBase;
  gAIState.cutoffBase = static_cast<u8>(b);
  if (ValidBase(b)) {
    const i32 slot = gAIState.chosenRunner;
    // chosenRunner is -1 when a base was picked without a runner. The lookup is then skipped and
    // the fielder gets no order this step.
    Player* r = slot >= FIELDSLOT_BATTER && slot <= FIELDSLOT_RUNNER_THIRD ? FieldSlot_GetPlayer(slot) : nullptr;
    if (r) PlayOnChosenRunner(F, b, r);
    return;
  }
  gAIState.chosenBase = 0;
  PlayWithoutBase(F);
}

// A throw in flight: the cut-off man takes it unless the play at its base
// is close.
void FieldingSideThrow() {
  // Starts as allowed and is withdrawn by a close play below. AI_IsCutoffAllowed reports the
  // result, which is worked out afresh on each step of the throw.
  gAIState.cutoff = true;
  gAIState.cutoffBase = gAIState.chosenBase;
  const i32 target = gPlayState.throwTargetBase;
  if (!ValidBase(target)) return;
  const i32 ball = gAIState.ballAtBaseFrames[target - 1];
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->runner || p->runner->baseAhead != target) continue;
    const i32 frames = FramesTo(p, target);
    // Close means the runner arrives from 9 frames before the ball to 59 after it. With the ball
    // 60 frames away, a runner needing 51 to 119 frames lets the throw go through.
    if (!(frames <= ball - 10 || frames >= ball + 60)) gAIState.cutoff = false;
  }
}
}  // namespace

// The side holds one command at a time, so a later order in the same step replaces this one.
// Without a fielding team nothing is written.
void AI_OrderMoveTo(const Vec3& point, i32 gait) {
  if (!FieldingTeam) return;
  FieldingTeam->command = AI_COMMAND_MOVE;
  FieldingTeam->commandDetail = static_cast<u8>(gait);
  FieldingTeam->commandPoint[0] = point.x;
  FieldingTeam->commandPoint[1] = point.y;
  FieldingTeam->commandPoint[2] = point.z;
}

void AI_UpdateComputerSide() {
  switch (gGame.playState) {
    case PLAYSTATE_RELEASED:
      BattingSidePitchReleased();
      break;
    case PLAYSTATE_DELIVERY:
      BattingSideDelivery();
      break;
    case PLAYSTATE_PICKOFF:
      BattingSidePickoff();
      break;
    case PLAYSTATE_PITCHER_SET:
      if (FirstStep()) BaseRunnerAI_DecideLeadOff(1);
      break;
    case PLAYSTATE_PITCH_SETUP:
      if (gGame.framesInState == 2) {
        // Cleared ahead of the decisions below, so a bunt or check swing from the last pitch
        // cannot carry over into this one.
        gAIState.sacrificeBunt = false;
        gAIState.checkSwing = false;
        BaseRunnerAI_DecideSteals();
        BaseRunnerAI_DecideRunAndHit();
        BaseRunnerAI_DecideSqueeze();
        BaseRunnerAI_DecideLeadOff(0);
      }
      break;
    default:
      break;
  }
}

void AI_UpdateFieldingSide() {
  switch (gGame.playState) {
    case PLAYSTATE_PITCH_SETUP:
      if (FirstStep()) {
        // Only a foul puts the fielders back where Fielder_SavePositions found them. This comes
        // before the modes and assignments are cleared for the new pitch.
        if (gGame.previousPlayState == PLAYSTATE_FOUL) {
          Fielder_RestorePositions();
          PlayBase_SetInfieldAlignment();
        }
        PlayBase_ClearPreviousModes();
        Fielder_ClearAssignments();
        if (FieldingTeam) FieldingTeam->commandTarget = -1;
      } else if (gGame.timeInState >= 0.5f) {
        PitchingAI_Update();
      }
      break;
    case PLAYSTATE_PITCHER_SET:
      if (gGame.timeInState >= 1.0f) PitchingAI_Update();
      break;
    case PLAYSTATE_PITCH_RESULT:
      AnswerSteal();
      break;
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR:
    case PLAYSTATE_BALL_LOOSE:
      if (FirstStep()) Fielder_SavePositions();
      PlayBase_ChooseComputerCatch();
      break;
    case PLAYSTATE_BALL_HELD:
      FieldingSideBallHeld();
      break;
    case PLAYSTATE_THROW:
      FieldingSideThrow();
      break;
    default:
      break;
  }
}

// ---- Cut-off ----
i32 AI_GetCutoffBase() { return gAIState.cutoffBase; }
void AI_ClearCutoffBase() { gAIState.cutoffBase = 0; }
int AI_IsCutoffAllowed() { return gAIState.cutoff ? 1 : 0; }

// ---- Before the pitch ----
i32 AI_GetRetaliationChance() {
  if (!FieldingTeam) return 0;
  const i32 lead = GStats_GetRunDifference(FieldingTeam->side);
  // No retaliation in a late, close game: from the normalized sixth inning on with the lead
  // between -4 and 4.
  if (AI_GetNormalizedInning() >= 6 && lead >= -4 && lead <= 4) return 0;
  // With the checks on pitch history, outs and runners, just a batter who comes up with nobody out
  // and the bases empty can be a target.
  if (gAIState.pitchHistoryCount >= 1 || gGame.outs >= 1) return 0;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (Player_GetActionState(FieldSlot_GetPlayer(slot)) != 0) return 0;
  const i32 h = FieldingTeam->hitBatsmen;
  const bool k = FieldingTeam->pitcherHit != 0;
  // Percent: one hit batsman gives 25, or 50 if the pitcher was hit; two give 50 or 75. Zero, or
  // three and more, give 0.
  if (h == 1) return k ? 50 : 25;
  if (h == 2) return k ? 75 : 50;
  return 0;
}

void AI_PreparePitchDecisions() {
  gAIState.pitchOutChance = PitchingAI_GetPitchoutPercent();
  gAIState.retaliationChance = AI_GetRetaliationChance();
  gAIState.firstAndThirdHold = false;
}

// ---- Substitutions ----
void AI_MakeDefensiveReplacements() {
  if (!FieldingTeam) return;
  const i32 n = AI_GetNormalizedInning();
  const i32 r = GStats_GetRunDifference(FieldingTeam->side);
  // The lead that makes defence worth more than bats shrinks with the innings: 3 runs in the
  // seventh, 2 in the eighth, 1 from the ninth on.
  const i32 needed = 10 - n > 1 ? 10 - n : 1;
  if (r < needed) return;
  i32 p;
  if (n >= 9) {
    p = 75;
  } else if (n == 8) {
    p = 35;
  } else if (n == 7) {
    p = 15;
  } else {
    return;
  }
  i32 m = 4;
  // Starts at the catcher, so the pitcher is never replaced here.
  for (i32 slot = FIELDSLOT_CATCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* fielder = FieldSlot_GetPlayer(slot);
    if (!fielder) continue;
    if (Game_RandomInt("AI", 690) % 100 >= p) continue;
    if (SubScreen_AiDefensiveReplacement(FieldingTeam->side, fielder->record)) {
      // Each swap makes the next less likely. In the ninth, whole division takes p from 75 to 18,
      // then 3, then 0, which ends the swaps after three.
      p /= m;
      m += 2;
    }
  }
}

void AI_FlagPitchingChange() {
  if (!FieldingTeam) return;
  const StatQuery query[] = {{StatField_Id(StatField::GAME_SIDE), FieldingTeam->side}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
    const PlayerRecord* record = StatsDB_SlotRecord(s);
    // One matching record whose role differs from 'S' is enough to raise the flag, so the search
    // stops there. It chooses nobody; AI_ApplyPendingSubstitutions acts on the flag.
    if (record && PR_GetChar(record, PR_STAFF_ROLE) != 'S') {
      gAIState.pitchingChangePending = true;
      return;
    }
  }
}

i32 AI_ApplyPendingSubstitutions() {
  PlayerRecord* batterRecord = nullptr;
  PlayerRecord* pitcherRecord = nullptr;
  Player* keptBatter = nullptr;
  Player* keptPitcher = nullptr;
  // Sorts a player by who controls his team: control value 1 hands his record to the automatic
  // change, anything else, a missing control included, keeps him for the screen.
  auto hand = [](Player* p, PlayerRecord** record, Player** kept) {
    if (!p) return;
    const TeamControl* control = p->team ? Team_GetControl(p->team) : nullptr;
    if (control && TeamControl_GetControl(control) == 1) {
      *record = p->record;
    } else {
      *kept = p;
    }
  };
  if (gAIState.pitchingChangePending) hand(FieldSlot_GetPlayer(FIELDSLOT_PITCHER), &pitcherRecord, &keptPitcher);
  if (gAIState.pinchHitterPending) hand(FieldSlot_GetPlayer(FIELDSLOT_BATTER), &batterRecord, &keptBatter);
  // Both flags drop before the changes are made, so each request is acted on once, even if the
  // slot was empty.
  gAIState.pitchingChangePending = false;
  gAIState.pinchHitterPending = false;
  SubScreen_AiApplyPendingChanges(BattingTeam ? BattingTeam->side : 0, batterRecord, pitcherRecord);
  // Returns 1 just when the substitution screen was opened, and 0 when the computer's changes were
  // all there was to do.
  if (!keptBatter && !keptPitcher) return 0;
  SubScreen_OpenFromPlay(keptBatter, keptPitcher, 1, -1);
  return 1;
}
