// The quick simulation's plate appearance: brings up the next batter when
// one is due, lets the runners try to steal, and otherwise draws the
// batter's outcome, moves the runners, counts the pitches and reports every
// step to the box score (and, while a game cast is watched, to the log).
// Every draw is the franchise generator's, in a fixed order; with the
// play-by-play off the log's texts draw nothing.
#include <cstdio>

#include "base/event.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "season/season.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

f32 Draw() { return Rand_Float(&gRandSecond); }
i32 DrawInt(i32 modulo) { return Rand_Int(&gRandSecond) % modulo; }

i32 Position(i32 side, const PlayerRecord* player) { return Lineup_GetPositionOfPlayer(side, player); }

void Log(i32 kind, PlayerRecord* player, PlayerRecord* fielder = nullptr, i32 fielderPosition = 0) {
  if (Sim_IsPlayByPlayActive()) SimLog_Add(kind, player, fielder, fielderPosition);
}

// Log kinds of the hits come in threes (left, centre, right); the roll d
// (0-99) picks one by the effective batting hand.
i32 DirectionOffset(i32 d, u8 hand, i32 leftTop, i32 centreTop) {
  if (hand == 'R') return d <= leftTop ? 0 : d <= centreTop ? 1 : 2;
  return d <= leftTop + 1 ? 2 : d <= centreTop + 1 ? 1 : 0;
}

void HitEvents(i32 side, i32 pitchesModulo, u32 call) {
  Sim_ThrowPitches(side, DrawInt(pitchesModulo) + 1, 0);
  Sim_SendEvent(EVT_BAT_CONTACT, 0, 0);
  Sim_SendEvent(EVT_BALL_CALL, call, 0);
}

void AdvanceAll(i32 side, i32 times) {
  for (i32 i = 0; i < times; ++i) Sim_AdvanceRunner(side, 0, 0);
}

// A single's runners (an error's too): with two outs the runner from
// second runs home with the runner from third.
void SingleRunners(i32 side, i32 outs) {
  if (outs == 2) Sim_AdvanceRunner(side, 2, 0);
  AdvanceAll(side, 1);
}

bool HomeWinning() { return GStats_GetTeamRuns(1) > GStats_GetTeamRuns(0); }

i32 ScheduledInnings() { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_INNINGS)); }

// Steps 3: a runner on base `from` tries for the next base (third when
// from is 2). -> 1 when he tried.
int TrySteal(SimData* d, i32 side, i32 from, i32* outs) {
  PlayerRecord* runner = d->bases[from];
  if (!runner || d->bases[from + 1]) return 0;
  const f32 scale = from == 2 ? 0.15f : 1.0f;
  const f32 attempt = 2.7f * static_cast<f32>(StatsDB_GetAdjustedRating(runner, 3, 0, 1, 1)) / 1000.0f * scale;
  if (Draw() > attempt) return 0;
  const PlayerRecord* catcher = Lineup_GetPlayerFromPosition(side == 0 ? 1 : 0, 2);
  const f32 arm = catcher ? static_cast<f32>(StatsDB_GetFieldingRating(catcher, 5, 2, 1, 0)) : 0.0f;
  const f32 success =
      (0.4f + static_cast<f32>(StatsDB_GetAdjustedRating(runner, 4, 0, 1, 1)) / 175.0f - (arm - 70.0f) / 300.0f) *
      scale;
  const i32 position = Position(side, runner);
  if (Draw() <= success) {
    Log(from == 2 ? SIMLOG_STEAL_THIRD : SIMLOG_STEAL_SECOND, runner);
    d->bases[from + 1] = runner;
    d->bases[from] = nullptr;
    Sim_SendEvent(EVT_RUNNER_BASE, static_cast<u32>(position), static_cast<u32>(from + 1));
    Sim_ReportPlay(side, SIM_PLAY_STEAL, *outs);
  } else {
    Log(from == 2 ? SIMLOG_CAUGHT_THIRD : SIMLOG_CAUGHT_SECOND, runner);
    *outs += 1;
    d->bases[from] = nullptr;
    Sim_SendEvent(EVT_PLAYER_OUT, static_cast<u32>(position), 2);
    Sim_ReportPlay(side, SIM_PLAY_CAUGHT_STEALING, *outs);
  }
  return 1;
}

// Step 16: an out on the ground, by the force table.
void GroundOut(SimData* d, i32 side, PlayerRecord* batter, i32 batterPosition, i32* outs) {
  const i32 fielderPosition = d->fielderPosition;
  Sim_ThrowPitches(side, DrawInt(3) + 1, 0);
  Sim_SendEvent(EVT_BAT_CONTACT, 0, 0);
  Sim_SendEvent(EVT_BALL_FIELDED, static_cast<u32>(fielderPosition), 0);
  const i32 mask = GStats_GetBasesMask() & 0xE;  // bits 1-3: first, second, third
  i32 outBase;  // 0 the batter, else the forced runner's base
  i32 receiver;
  switch (mask) {
    case 0x2: case 0xA: outBase = 1; receiver = 4; break;  // first; first and third
    case 0x6: outBase = 2; receiver = 5; break;             // first and second
    case 0xE: outBase = 3; receiver = 2; break;             // loaded
    default: outBase = 0; receiver = 3; break;              // none, second, third, second and third
  }
  bool doublePlay = false;
  if (receiver == 3) {
    if (fielderPosition == 3) receiver = 1;  // the pitcher covers first
  } else {
    doublePlay = Draw() >= 0.453f;
  }
  if (fielderPosition != receiver) {
    Sim_SendEvent(EVT_THROW_TO_BASE, static_cast<u32>(fielderPosition), 0);
    Sim_SendEvent(EVT_BALL_FIELDED, static_cast<u32>(receiver), 0);
  }
  PlayerRecord* out = d->bases[outBase];
  d->bases[outBase] = nullptr;
  Sim_SendEvent(EVT_PLAYER_OUT, static_cast<u32>(outBase == 0 ? batterPosition : Position(side, out)), 1);
  *outs += 1;
  const bool twoOuts = doublePlay && *outs < 2;
  SimPlayKind kind = SIM_PLAY_GROUND_OUT;
  if (!twoOuts) {
    const bool batterOut = outBase == 0 || *outs >= 3;
    Log(batterOut ? SIMLOG_GROUND_OUT : SIMLOG_FIELDERS_CHOICE, batter, d->fielder, fielderPosition);
    kind = outBase == 0 ? SIM_PLAY_GROUND_OUT : SIM_PLAY_FIELDERS_CHOICE;
  } else {
    Sim_SendEvent(EVT_THROW_TO_BASE, static_cast<u32>(receiver), 0);
    Sim_SendEvent(EVT_BALL_FIELDED, 3, 0);
    d->bases[0] = nullptr;
    Sim_SendEvent(EVT_PLAYER_OUT, static_cast<u32>(batterPosition), 1);
    *outs += 1;
    Log(SIMLOG_DOUBLE_PLAY, batter, d->fielder, fielderPosition);
    kind = SIM_PLAY_DOUBLE_PLAY;
  }
  AdvanceAll(side, 1);
  Sim_ReportPlay(side, kind, *outs);
}

}  // namespace

void Sim_PlayPlateAppearance(i32 side, i32 inning, i32* outs, i32* newBatter, i32* gameOver) {
  SimData* d = Sim_GetData();
  if (!d) return;
  side &= 1;
  const i32 innings = ScheduledInnings();
  const i32 idx = d->nextBatter[side];
  SimLineupSlot* slot = &d->side[side].slots[idx];
  PlayerRecord* batter;
  i32 position;
  // 1. A new batter.
  if (*newBatter == 1) {
    *newBatter = 0;
    if (inning == innings && side == 1 && HomeWinning()) {
      *gameOver = 1;
      return;
    }
    batter = Sim_SetupBatter(slot, side, idx);
    f32 divisor = 5.0f;
    if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_FRANCHISE && batter)
      divisor = 5.0f + static_cast<f32>(Player_GetEffectiveAttitude(batter)) / 50.0f;
    Injury_SimRoll(batter, side, divisor);
    // A batter hurt before his turn has left the slot to his replacement,
    // who bats in his place.
    if (slot->player) batter = slot->player;
    position = Position(side, batter);
    Sim_ClearSubstitutionMark();
    Event_Post(EVT_NEW_BATTER, static_cast<u32>(side), static_cast<u32>(position));
    batter = slot->player;  // a pinch hitter may have taken the slot
    d->bases[0] = batter;
    if (Sim_IsPlayByPlayActive() && Sim_GetSubstitutionMark()) return;
  } else {
    batter = slot->player;
    position = Position(side, batter);
  }
  // 2. The home side ahead in its last (or an extra) half: over.
  if (inning >= innings && side == 1 && HomeWinning()) {
    *gameOver = 1;
    return;
  }
  // 3. Steals: the runner on second first, then the runner on first.
  const int triedThird = TrySteal(d, side, 2, outs);
  const int triedSecond = TrySteal(d, side, 1, outs);
  if (triedThird || triedSecond) return;
  // 4. The plate appearance itself.
  *newBatter = 1;
  d->nextBatter[side] = idx + 1 >= 9 ? 0 : idx + 1;
  // 5. Hit by pitch.
  if (Draw() <= slot->hitByPitch) {
    Log(SIMLOG_HIT_BY_PITCH, batter);
    Sim_ThrowPitches(side, DrawInt(3) + 1, 0);
    Sim_SendEvent(EVT_HIT_BY_PITCH, static_cast<u32>(position), 0);
    Sim_AdvanceRunner(side, 0, 1);
    Sim_ReportPlay(side, SIM_PLAY_HIT_BATSMAN, *outs);
    return;
  }
  // 6. Walk.
  if (Draw() - slot->walk < 0.0f) {
    Log(SIMLOG_WALK, batter);
    Sim_ThrowPitches(side, DrawInt(3) + 4, 1);
    Sim_SendEvent(EVT_WALK, static_cast<u32>(position), 0);
    Sim_AdvanceRunner(side, 0, 1);
    Sim_ReportPlay(side, SIM_PLAY_WALK, *outs);
    return;
  }
  // 7. The ball in play's odds, the outcome draw and the direction.
  Sim_ComputeBattedBallOdds(slot, side);
  f32 r = Draw();
  Sim_ThrowPitches(side, 1, 0);
  const i32 direction = DrawInt(100);
  // 8. The effective batting hand: a switch hitter bats against the
  // pitcher's hand.
  u8 hand = batter ? batter->bytes[PR_BATS] : 'R';
  if (hand == 'S') {
    const PlayerRecord* p = Lineup_GetPlayerFromPosition(side == 0 ? 1 : 0, 1);
    const u8 throws = p ? p->bytes[PR_THROWS] : 'R';
    if (throws == 'R') hand = 'L';
    else if (throws == 'L') hand = 'R';
  }
  // 9-12. Hits.
  r -= slot->homeRun;
  if (r < 0.0f) {
    const i32 base = GStats_CountRunnersOnBase() == 3 ? SIMLOG_GRAND_SLAM_LEFT : SIMLOG_HOME_RUN_LEFT;
    Log(base + DirectionOffset(direction, hand, 59, 84), batter);
    HitEvents(side, 5, 2);
    AdvanceAll(side, 4);
    Sim_ReportPlay(side, SIM_PLAY_HOME_RUN, *outs);
    return;
  }
  r -= slot->triple;
  if (r < 0.0f) {
    Log(SIMLOG_TRIPLE_LEFT + DirectionOffset(direction, hand, 49, 79), batter);
    HitEvents(side, 3, 0);
    AdvanceAll(side, 3);
    Sim_ReportPlay(side, SIM_PLAY_TRIPLE, *outs);
    return;
  }
  r -= slot->double_;
  if (r < 0.0f) {
    Log(SIMLOG_DOUBLE_LEFT + DirectionOffset(direction, hand, 49, 79), batter);
    HitEvents(side, 3, 0);
    AdvanceAll(side, 2);
    Sim_ReportPlay(side, SIM_PLAY_DOUBLE, *outs);
    return;
  }
  r -= slot->single;
  if (r < 0.0f) {
    Log(SIMLOG_SINGLE_LEFT + DirectionOffset(direction, hand, 39, 74), batter);
    HitEvents(side, 3, 0);
    SingleRunners(side, *outs);
    Sim_ReportPlay(side, SIM_PLAY_SINGLE, *outs);
    return;
  }
  // 13. Strikeout.
  if (Draw() - slot->strikeout <= 0.0f) {
    const i32 k = DrawInt(100);
    const i32 kind = k < 65 ? 1 : k < 95 ? 0 : 2;
    Log(kind == 1 ? SIMLOG_STRIKEOUT_SWINGING : kind == 0 ? SIMLOG_STRIKEOUT_LOOKING : SIMLOG_STRIKEOUT_CHECK, batter);
    Sim_SetStrikeoutKind(kind);
    Sim_ThrowPitches(side, DrawInt(4) + 3, 0);
    Sim_SendEvent(EVT_BALL_FIELDED, 2, 0);
    Sim_SendEvent(EVT_PLAYER_OUT, static_cast<u32>(position), 3);
    *outs += 1;
    Sim_ReportPlay(side, SIM_PLAY_STRIKEOUT, *outs);
    return;
  }
  // 14. Error.
  const i32 fielderPosition = d->fielderPosition;
  if (Draw() > d->cleanChance) {
    Log(SIMLOG_ERROR, batter, d->fielder, fielderPosition);
    Sim_ThrowPitches(side, DrawInt(3) + 1, 0);
    Sim_SendEvent(EVT_BAT_CONTACT, 0, 0);
    Sim_SendEvent(EVT_FIELDING_ERROR, static_cast<u32>(fielderPosition), 1);
    SingleRunners(side, *outs);
    Sim_ReportPlay(side, SIM_PLAY_ERROR, *outs);
    return;
  }
  // 15. Out in the air.
  if (Draw() <= d->airChance) {
    Sim_ThrowPitches(side, DrawInt(3) + 1, 0);
    Sim_SendEvent(EVT_BAT_CONTACT, 0, 0);
    Sim_SendEvent(EVT_BALL_FIELDED, static_cast<u32>(fielderPosition), 0);
    Sim_SendEvent(EVT_PLAYER_OUT, static_cast<u32>(position), 0);
    *outs += 1;
    if (*outs < 3 && fielderPosition == 7 && (d->bases[2] || d->bases[3])) {
      Log(SIMLOG_SACRIFICE_FLY, batter, d->fielder, fielderPosition);
      Sim_AdvanceRunner(side, 2, 0);
      Sim_ReportPlay(side, SIM_PLAY_SACRIFICE_FLY, *outs);
      return;
    }
    if (Sim_IsPlayByPlayActive()) {
      i32 kind;
      if (DrawInt(100) < 30) kind = SIMLOG_POP_FLY;
      else if (fielderPosition < 7) kind = SIMLOG_LINE_OUT;
      else kind = DrawInt(100) < 15 ? SIMLOG_LINE_OUT : SIMLOG_FLY_OUT;
      SimLog_Add(kind, batter, d->fielder, fielderPosition);
    }
    Sim_ReportPlay(side, SIM_PLAY_AIR_OUT, *outs);
    return;
  }
  // 16. Out on the ground.
  GroundOut(d, side, batter, position, outs);
}
