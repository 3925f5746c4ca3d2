// Confidence changes during a played game: the two operations other parts
// of the game call, and the listener's changes by moment.
#include "league/confidence.h"

#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "league/gstats_listener.h"

namespace {

// Turns game events into bounded changes of a player's stored confidence. The handlers find a
// player through his box-score line, pick an amount, often from the play, inning or game counts,
// and pass it to GStats_AdjustConfidence, which applies the gates and the limits. Batting and
// pitching changes write the same byte of the record. The handlers keep no counts themselves, so a
// result depends on what gGameStats and the lines hold at the moment of the call.
constexpr i32 CONFIDENCE_LIMIT = 100;
// The game mode of GameSettings that is Ziv Azuz.
constexpr i32 SETTINGS_MODE_ZIV_AZUZ = 3;
// The zone code of the middle of the 5 x 5 grid.
constexpr i32 ZONE_CENTRE = 12;
// The character state of a pitcher throwing (a pick-off move).
constexpr i32 ACTION_STATE_THROWING = 5;

// Side 1 makes GStats_AdjustConfidence skip pitchers, so a pitcher's own batting or baserunning
// leaves his confidence alone.
void Batting(const GamePlayerLine* line, i32 delta) {
  if (PlayerRecord* r = GStats_GetLinePlayer(line)) GStats_AdjustConfidence(r, delta, 1);
}
void Pitching(const GamePlayerLine* line, i32 delta) {
  if (PlayerRecord* r = GStats_GetLinePlayer(line)) GStats_AdjustConfidence(r, delta, 0);
}
void Batter(i32 delta) { Batting(GStats_Batter(), delta); }
void Pitcher(i32 delta) { Pitching(GStats_CurrentPitcher(), delta); }

// The batting team's inning line counter (0 without one).
i32 Inning(u32 counter) {
  // Without an inning line each counter reads 0, so the "second or later in the inning" penalties
  // do not apply.
  const InningLine* l = GStats_BattingInning();
  return l ? l->c[counter] : 0;
}

i32 LineCount(const GamePlayerLine* line, u32 at) { return line ? line->b[at] : 0; }

}  // namespace

// The limits act after each single change, so order matters near them: from 95, +15 then -20 gives
// 100 and then 80, while -20 then +15 gives 90.
void GStats_AdjustConfidence(PlayerRecord* record, i32 delta, i32 battingSide) {
  if (!record) return;
  const u8* pregame = Pregame_GetSettings();
  if (!pregame || ReadLE32(pregame + PREGAME_OFFSET_CONFIDENCE) == 0) return;
  if (!GStats_IsActive()) return;
  const GameSettings* settings = Shell_GetGameSettings();
  if (settings && settings->word[GAMESETTINGS_WORD_GAME_MODE] == SETTINGS_MODE_ZIV_AZUZ) return;
  if (battingSide && PR_IsPitcher(record)) return;
  i32 v = PR_GetI8(record, PR_CONFIDENCE) + delta;
  v = v > CONFIDENCE_LIMIT ? CONFIDENCE_LIMIT : v < -CONFIDENCE_LIMIT ? -CONFIDENCE_LIMIT : v;
  PR_SetI8(record, PR_CONFIDENCE, v);
}

void GStats_RaisePitcherConfidence() { Pitcher(10); }

void Confidence_OnStrike(u32 kind) {
  if (kind == 1) {
    Batter(-2);
    Pitcher(2);
  } else if (kind == 2) {
    Batter(-2);
    // A strike taken in the middle of the zone costs the batter 7 in all.
    if (Game_GetPitchZoneCode() == ZONE_CENTRE) Batter(-5);
    Pitcher(2);
  }
}

void Confidence_OnBall() {
  // A hit batter has separate amounts in Confidence_OnHitByPitch, so the pitch must not also count
  // as a ball.
  if (Ball_IsHitByPitch()) return;
  Batter(1);
  Pitcher(-1);
}

void Confidence_OnWalk() {
  Batter(15);
  Pitcher(-15);
  // The penalties add up: an inning's second walk with a runner count of 3 costs the pitcher 15 +
  // 20 + 20 = 55 and gives the batter 30.
  if (Inning(IL_WALKS) >= 2) Pitcher(-20);
  const i32 runners = GStats_CountRunnersOnBase();
  if (runners == 0 && gGameStats.outs == 0) Pitcher(-10);
  if (runners == 3) {
    Batter(15);
    Pitcher(-20);
  }
}

void Confidence_OnHitByPitch() {
  if (Team_IsHitBatterPitch(FieldingTeam)) return;
  Pitcher(-20);
  if (Inning(IL_HBP_CONFIDENCE) >= 2) Pitcher(-30);
}

void Confidence_OnError() { Pitcher(-15); }

void Confidence_OnOut() {
  // Exact matches pay each step once; a count of 6 or 25 adds nothing.
  switch (LineCount(GStats_CurrentPitcher(), GPL_RETIRED_IN_ROW)) {
    case 5: Pitcher(15); break;
    case 10: Pitcher(30); break;
    case 15: Pitcher(45); break;
    case 20: Pitcher(60); break;
    default: break;
  }
}

void Confidence_OnThirdOut() {
  // Granted before the run check, so runs in the inning do not cancel it.
  if (gGameStats.noBaserunner) Pitcher(10);
  if (Inning(IL_RUNS) != 0) return;
  // Runners stranded on third: the earlier they got there, the better.
  for (const GStatsBaseSlot& s : gGameStats.bases) {
    if (s.base != 3) continue;
    // A runner who reached third with two outs earns the pitcher nothing.
    if (s.outs == 0) Pitcher(30);
    else if (s.outs == 1) Pitcher(20);
  }
}

void Confidence_OnThrowOut(const GamePlayerLine* thrower) {
  if (!thrower) return;
  const u8 position = thrower->b[GPL_POSITION];
  // Positions 7 to 9 are the outfielders. Side 0 is used because this is a fielding credit.
  if (position >= 7 && position <= 9) Pitching(thrower, 20);
}

void Confidence_OnRunnerOutDuringPitch(const GamePlayerLine* runner) {
  if (FieldSlot_GetPreviousActionState(0) == ACTION_STATE_THROWING) {
    Batting(runner, -10);  // picked off
    Pitcher(20);
  } else {
    Batting(runner, -20);  // thrown out stealing
    Pitcher(10);
  }
}

void Confidence_OnBatterOut() { Batter(-10); }

void Confidence_OnStrikeout() {
  if (gGameStats.swingKind != 0) {
    Batter(-20);
    Pitcher(25);
  } else {
    Batter(-15);
    Pitcher(20);
  }
  // Mask 12 tests bits 2 and 3, second and third base; a runner on first alone does not count.
  if (gGameStats.basesAtStepIn & 12) Batter(-5);
}

void Confidence_OnSacrificeBunt() { Batter(15); }

void Confidence_OnOutWithRunnersInScoringPosition() {
  const GameStats& g = gGameStats;
  if (!(g.basesAtStepIn & 12) || g.outsOnPlay == 0) return;
  Batter(-10);
  // When the play ends the inning the batter loses 25 in all.
  if (g.outs == 3) Batter(-15);
}

void Confidence_OnDoublePlay() {
  Batter(-20);
  if (gGameStats.outs == 3) Batter(-10);
}

void Confidence_OnHit() {
  const GamePlayerLine* b = GStats_Batter();
  switch (gGameStats.hitBases) {
    case 1: Batter(10); break;
    case 2: Batter(15); break;
    case 3: Batter(20); break;
    case 4: {
      Batter(30);
      // The home-run and hit bonuses stack: a second home run that is also his second hit gives 30
      // + 30 + 10 = 70.
      const i32 homeRuns = LineCount(b, GPL_HOME_RUNS);
      if (homeRuns == 2) Batter(30);
      else if (homeRuns == 3) Batter(50);
      else if (homeRuns >= 4) Batter(70);
      Pitcher(-20);
      if (Inning(IL_HOME_RUNS) >= 2) Pitcher(-10);
      break;
    }
    default: break;
  }
  const i32 hits = LineCount(b, GPL_HITS);
  if (hits == 2) Batter(10);
  else if (hits == 3) Batter(20);
  else if (hits >= 4) Batter(25);
  Pitcher(-10);
  const i32 inningHits = Inning(IL_HITS);
  if (inningHits == 2) Pitcher(-15);
  else if (inningHits >= 3) Pitcher(-30);
}

void Confidence_OnRunBooked(const GamePlayerLine* runner) {
  Batting(runner, 15);
  const i32 runs = LineCount(runner, GPL_RUNS);
  if (runs == 2) Batting(runner, 15);
  else if (runs >= 3) Batting(runner, 20);
}

void Confidence_OnRbiCredited(const GamePlayerLine* batter) { Batting(batter, 15); }

void Confidence_OnStolenBaseCredited(const GamePlayerLine* runner) {
  Batting(runner, 15);
  if (LineCount(runner, GPL_STOLEN_BASES) >= 2) Batting(runner, 2);
  Pitcher(-15);
  if (Inning(IL_STOLEN_BASES) >= 2) Pitcher(-15);
}
