// The computer batter's decisions and its memory of the pitches seen.
//
// Draws: every decision that the game's draw log shows is a game draw with
// the source tag "BattingAI" and its line number, made in the order below
// and only when its step is reached. The speed estimates and the aim noise
// change where and when the bat meets the ball, so they come from the play
// generator (unlogged, seeded with the game) and never from the second
// generator, which the franchise and presentation code also draw from.
#include <cmath>

#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/ai.h"
#include "play/batter.h"
#include "play/batting_ai.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"
#include "play/pitching_ai.h"
#include "play/play.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "roster/lineup.h"

namespace {

BattingAIState sState;

constexpr char kTag[] = "BattingAI";
constexpr f32 kNearZone = 1.1f;        // zone distance of a pitch near the zone
constexpr f32 kClassEdge = 0.45f;      // the inner band of the location classes
constexpr i32 kSwingFrameLead = 11;    // frames the swing starts before the plate
constexpr f32 kMaxGuessOffset = 1.5f;  // zone units a guess may lie from the pitch
constexpr i32 kCommandSwing = 18;
constexpr i32 kCommandLetGo = 19;
constexpr u8 kKindBuntForHit = 1, kKindNormal = 2, kKindPower = 3;
constexpr i32 kGameModeZivAzuz = 3;

// Sacrifice-bunt percent by the run-lead class and the strikes (the same
// for every ball count).
constexpr i32 kSacrifice[5][3] = {{0, 0, 0}, {80, 70, 10}, {90, 80, 20}, {80, 70, 10}, {0, 0, 0}};

i32 Draw(i32 line) { return Game_RandomInt(kTag, line); }
f32 DrawFloat(i32 line) { return Game_RandomFloat(kTag, line); }

// Truncation toward zero, held inside the i32 range (a float outside it
// has no defined conversion).
i32 Trunc(f32 x) {
  if (std::isnan(x)) return 0;
  if (x < -2.0e9f) return -2000000000;
  if (x > 2.0e9f) return 2000000000;
  return static_cast<i32>(x);
}

// A count ratio; a zero denominator counts 0.
f32 Ratio(i32 numerator, i32 denominator) {
  return denominator != 0 ? static_cast<f32>(numerator) / static_cast<f32>(denominator) : 0.0f;
}

bool IsZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

Player* CurrentBatter() { return FieldSlot_GetPlayer(FIELDSLOT_BATTER); }

const PlayerRecord* BatterRecord() {
  const Player* batter = CurrentBatter();
  return batter ? Player_GetRecord(batter) : nullptr;
}

bool BatterIsPitcher() {
  const PlayerRecord* record = BatterRecord();
  return record && PR_IsPitcher(record);
}

const BattingProfile* BatterProfile() {
  const PlayerRecord* record = BatterRecord();
  return BattingAI_GetProfile(record ? PR_GetI8(record, PR_BATTING_PROFILE) : 0);
}

// "Runner on": the field slot holds a player whose character is active.
bool RunnerOn(i32 base) {
  const Player* runner = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
  const CharBody* body = runner ? Player_GetCharacter(runner) : nullptr;
  return body && body->active;
}

const PitchSlot* FieldingSlots() {
  const PitchingState* pitching = FieldingTeam ? Team_GetPitchingState(FieldingTeam) : nullptr;
  return pitching ? pitching->slots : nullptr;
}

f32 SlotSpeed(i32 slot) {
  const PitchSlot* slots = FieldingSlots();
  return slots && slot >= 0 && slot < PITCHING_SLOTS ? slots[slot].velocity : 0.0f;
}

PitchMemory& Memory() { return sState.memory[sState.memorySide ? 1 : 0]; }

i32 FieldingDifficulty() {
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  return control ? static_cast<i32>(ReadLE32(control->bytes + TEAMCONTROL_DIFFICULTY)) : -1;
}

// (100 - the tuning value) / 50: the swing-chance factor of a row.
f32 SwingTuning(i32 row) { return (100.0f - Tuning_GetValue(row)) / 50.0f; }

}  // namespace

const BattingAIState* BattingAI_GetState() { return &sState; }

void BattingAI_Init() {
  sState = BattingAIState{};
  for (PitchMemory& m : sState.memory) m.lastClass = 4;
}

void BattingAI_OnNewBatter(i32 side, i32 battingIndex) {
  sState.lineupPlayer = Lineup_RefOf(Lineup_GetPlayerAtBattingOrder(side, battingIndex));
  sState.memorySide = side == 1 ? 1 : 0;
  gAIState.pitchAround = false;
  gAIState.pitchHistoryCount = 0;
  gAIState.wastePitchCount = 0;
  const i32 p = PitchingAI_GetIntentionalWalkPercent();
  if (gGame.stepInProgress) {
    gAIState.pitchAround = p > Draw(309) % 100;
  } else {
    // Outside a step nothing is drawn: the even chance decides.
    gAIState.pitchAround = p >= 51;
  }
}

// ---- Zone helpers ----

f32 BattingAI_GetZoneDistance(f32 u, f32 v) { return std::fmax(std::fabs(u), std::fabs(v)); }

i32 BattingAI_GetLocationClass(f32 u, f32 v) {
  const i32 column = u < -kClassEdge ? 0 : u <= kClassEdge ? 1 : 2;
  const i32 row = v > kClassEdge ? 0 : v >= -kClassEdge ? 1 : 2;
  return column + 3 * row;
}

i32 BattingAI_GetLocationBonus(f32 u, f32 v, i32 cls, int nearZone, i32) {
  const f32 lo = nearZone ? 0.45f : 1.0f;
  const f32 hi = nearZone ? 1.0f : 1.6f;
  const f32 au = std::fabs(u), av = std::fabs(v);
  f32 t = 0.0f, most = 0.0f;
  switch (cls) {
    case 0: case 2: case 6: case 8:
      t = std::sqrt((au - lo) * (au - lo) + (av - lo) * (av - lo)) / std::sqrt(2.0f * (hi - lo) * (hi - lo));
      most = 15.0f;
      break;
    case 1: case 7:
      t = (av - lo) / (hi - lo);
      most = 10.0f;
      break;
    case 3: case 5:
      t = (au - lo) / (hi - lo);
      most = 10.0f;
      break;
    default:
      t = std::sqrt(u * u + v * v) / std::sqrt(0.405f);
      most = 5.0f;
      break;
  }
  return Trunc(most - most * t);
}

f32 BattingAI_GetContactRating() {
  const f32 r = Batter_GetRating(0);
  return r < 0.0f ? 0.0f : r > 1.0f ? 1.0f : r;
}

// ---- The sacrifice bunt ----

i32 BattingAI_GetSacrificeBuntChance() {
  const i32 balls = gGame.balls, strikes = gGame.strikes, outs = gGame.outs;
  if (IsZivAzuz() || balls >= 4 || strikes >= 3 || outs >= 2) return 0;
  const bool first = RunnerOn(1), second = RunnerOn(2), third = RunnerOn(3);
  if ((outs == 1 && second) || (!first && !second) || (second && third)) return 0;
  const f32 contact = BattingAI_GetContactRating();
  if (Batter_GetRating(4) > 0.6f || contact > 0.7f || Batter_GetRating(8) < 0.3f) return 0;

  const i32 lead = GStats_GetRunDifference(gGame.homeBatting ? 1 : 0);
  i32 cls = 0;
  if (lead < -3) cls = 0;
  else if (lead == -3 || lead == -2) cls = 1;
  else if (lead == 0) cls = 2;
  else if (lead <= 2) cls = 3;  // -1, 1 or 2
  else cls = 4;

  f32 f = 1.0f;
  if (!BatterIsPitcher()) f = (1.0f - contact) * (static_cast<f32>(AI_GetNormalizedInning()) / 9.0f);
  f *= Tuning_GetValue(27);
  return Trunc(f * static_cast<f32>(kSacrifice[cls][strikes]));
}

// ---- Judging the pitch ----

i32 BattingAI_GetSwingPercent(const BattingProfile* profile, f32 u, f32 v, f32 d, i32 balls, i32 strikes) {
  if (balls >= 4 || strikes >= 3 || balls < 0 || strikes < 0) return 0;
  const i32 cls = BattingAI_GetLocationClass(u, v);
  const bool nearZone = d <= kNearZone;
  const i64 base = nearZone ? BattingProfile_GetBaseNear(profile) : BattingProfile_GetBaseAway(profile);
  i64 s = base * BattingProfile_GetLocationFactor(profile, cls) / 100;
  if (IsZivAzuz()) s = 11;
  s = s * BattingProfile_GetCountFactor(profile, balls * 3 + strikes) / 100 +
      BattingAI_GetLocationBonus(u, v, cls, nearZone, balls);

  f32 factor = SwingTuning(nearZone ? 16 : 19);
  if (strikes > balls) factor = (factor + SwingTuning(nearZone ? 18 : 21)) / 2.0f;
  else if (strikes < balls) factor = (factor + SwingTuning(nearZone ? 17 : 20)) / 2.0f;
  i32 percent = Trunc(static_cast<f32>(s) * factor);
  if (IsZivAzuz() && nearZone && percent < 80) percent = 80;
  return percent;
}

i32 BattingAI_DecideSwing(f32 u, f32 v, f32 d) {
  const i32 balls = gGame.balls, strikes = gGame.strikes;
  if (balls >= 4 || strikes >= 3) return 0;
  const i32 s = BattingAI_GetSwingPercent(BatterProfile(), u, v, d, balls, strikes);
  return Draw(613) % 100 <= s ? 1 : 0;
}

void BattingAI_OnPitch(i32 slot, const PitchSlot* data, f32 u, f32 v, i32 frames) {
  // A pitch-out is neither swung at nor remembered.
  if (FieldingTeam && FieldingTeam->pitchOut) {
    sState.swing = 0;
    return;
  }
  sState.swing = BattingAI_DecideSwing(u, v, BattingAI_GetZoneDistance(u, v));
  if (!gAIState.sacrificeBunt && sState.swing == 0 && Draw(350) % 100 < 7) {
    // A fake: the bat starts and is checked.
    sState.swing = 1;
    sState.countdown = frames - kSwingFrameLead;
    gAIState.checkSwing = true;
  }
  if (sState.swing == 1) {
    BattingAI_PlanSwing(u, v, frames, slot);
  } else if (gAIState.sacrificeBunt) {
    // The bunt is given up on a pitch the batter would not offer at.
    gAIState.sacrificeBunt = false;
  }
  if (gAIState.checkSwing) {
    sState.aimU = u;
    sState.aimV = v;
  }
  const i32 type = data ? data->type : Pitcher_GetPitchSlotType(slot);
  BattingAI_RecordPitch(type, BattingAI_GetLocationClass(u, v));
  sState.phase = 1;
}

// ---- The pitch guess ----

i32 BattingAI_GuessPitch(f32* gu, f32* gv) {
  const PitchMemory& m = Memory();
  const PitchSlot* slots = FieldingSlots();
  const bool firstPitch = gGame.balls == 0 && gGame.strikes == 0;
  const bool twoStrikes = gGame.strikes == 2 && m.twoStrikeTotal > 0;
  const u32 last = m.lastType < BATTINGAI_PITCH_TYPES ? m.lastType : 0;

  i32 weights[PITCHING_SLOTS] = {};
  i32 filled = 0;
  i64 sum = 0;
  for (i32 s = 0; s < PITCHING_SLOTS && slots; ++s) {
    const i32 t = slots[s].type;
    if (t < 0) continue;
    ++filled;
    i32 weight = 0;
    if (m.total >= 5 && t < BATTINGAI_PITCH_TYPES) {
      f32 w = 0.25f * Ratio(m.byType[t], m.total) + 0.75f * Ratio(m.typeAfterType[last][t], m.byType[last]);
      if (firstPitch) w = (w + Ratio(m.firstPitchByType[t], m.firstPitchTotal)) / 2.0f;
      if (twoStrikes) w = (w + Ratio(m.twoStrikeByType[t], m.twoStrikeTotal)) / 2.0f;
      weight = Trunc(100.0f * w);
    } else if (m.total < 5) {
      weight = Trunc(100.0f * slots[s].usage);
    }
    weights[s] = weight > 0 ? weight : 0;
    sum += weights[s];
  }
  if (filled == 0 || sum <= 0) {
    const i32 line = filled == 0 ? 891 : 906;
    *gu = 2.0f * DrawFloat(line) - 1.0f;
    *gv = 2.0f * DrawFloat(line + 1) - 1.0f;
    return Pitcher_FindPitchSlot(0);
  }

  const i64 r = Draw(911) % sum;
  i32 chosen = 0;
  i64 running = 0;
  for (i32 s = 0; s < PITCHING_SLOTS; ++s) {
    running += weights[s];
    if (running > r) {
      chosen = s;
      break;
    }
  }

  if (m.total >= 5) {
    const i32 t = slots[chosen].type;
    const i32 lastClass = m.lastClass >= 0 && m.lastClass < BATTINGAI_CLASSES ? m.lastClass : 4;
    i32 classWeights[BATTINGAI_CLASSES] = {};
    i64 classSum = 0;
    for (i32 z = 0; z < BATTINGAI_CLASSES; ++z) {
      f32 w = 0.2f * Ratio(m.byClass[z], m.total) +
              0.4f * Ratio(m.classAfterClass[lastClass][z], m.byClass[lastClass]);
      if (t >= 0 && t < BATTINGAI_PITCH_TYPES && m.byType[t] > 0) w += 0.4f * Ratio(m.typeByClass[t][z], m.byType[t]);
      if (firstPitch) w = (w + Ratio(m.firstPitchByClass[z], m.firstPitchTotal)) / 2.0f;
      if (twoStrikes) w = (w + Ratio(m.twoStrikeByClass[z], m.twoStrikeTotal)) / 2.0f;
      classWeights[z] = Trunc(100.0f * w);
      classSum += classWeights[z];
    }
    // No weight anywhere: the middle of the zone, without a draw.
    i32 cls = 4;
    if (classSum > 0) {
      const i64 rc = Draw(962) % classSum;
      i64 classRunning = 0;
      for (i32 z = 0; z < BATTINGAI_CLASSES; ++z) {
        classRunning += classWeights[z];
        if (classRunning > rc) {
          cls = z;
          break;
        }
      }
    }
    PitchingAI_RandomPointInZone(cls, gu, gv);
  } else {
    *gu = 2.0f * DrawFloat(979) - 1.0f;
    *gv = 2.0f * DrawFloat(980) - 1.0f;
  }
  return chosen;
}

// ---- Planning the swing ----

void BattingAI_PlanSwing(f32 u, f32 v, i32 frames, i32 slot) {
  const i32 strikes = gGame.strikes;
  f32 au = u, av = v;  // the aim starts at the true location
  f32 gu = 0.0f, gv = 0.0f;
  const i32 guessed = BattingAI_GuessPitch(&gu, &gv);

  f32 actual = SlotSpeed(slot) - 4.0f + 5.0f * Game_PlayRandomFloat();
  f32 expected = SlotSpeed(guessed) - 7.0f + 9.5f * Game_PlayRandomFloat();
  const f32 power = Batter_GetRating(4);
  const f32 contact = BattingAI_GetContactRating();
  if (actual < 0.0f) actual = 0.0f;

  i32 n = Trunc(static_cast<f32>(Trunc(3.0f + 25.0f * contact)) * Tuning_GetValue(15)) + (Draw(642) % 15 - 7);
  n += guessed == slot ? 5 : -10;

  i32 countdown = frames - kSwingFrameLead;

  // Half of the points go to the speed first.
  if (n > 0) {
    i32 h = strikes < 3 ? Trunc(0.5f * static_cast<f32>(n)) : 0;
    while (h > 0 && std::fabs(actual - expected) > 5.0f) {
      if (actual <= expected) {
        expected -= 1.0f;
        h -= 2;
        n -= 2;
      } else {
        expected += 1.0f;
        h -= 3;
        n -= 3;
      }
    }
  }

  u8 kind = kKindNormal;
  if ((power > 0.7f && strikes < 2) || (power > 0.35f && strikes == 0)) kind = kKindPower;
  else if (power > 0.7f && strikes == 2 && Draw(683) % 100 < 35) kind = kKindPower;
  else if (power > 0.35f && strikes == 2 && Draw(685) % 100 < 15) kind = kKindPower;
  if (strikes < 2 && Draw(691) % 100 < 35) kind = kind == kKindPower ? kKindNormal : kKindPower;
  if (BattingTeam) BattingTeam->commandArgument2 = kind;

  // Aim noise by the contact size.
  const PlayerBatter* batter = CurrentBatter() ? CurrentBatter()->batter : nullptr;
  const f32 w = batter ? batter->contactSize : 1.0f;
  if (kind == kKindPower) av += -0.7f * w + 1.4f * w * Game_PlayRandomFloat();
  else av += -0.6f * w + 1.6f * w * Game_PlayRandomFloat();
  au += -w + 2.0f * w * Game_PlayRandomFloat();

  // The rest of the points pull the guess toward the aim...
  if (n > 0) {
    const f32 distance = 10.0f * std::sqrt((au - gu) * (au - gu) + 3.0f * (av - gv) * (av - gv));
    const f32 f = static_cast<f32>(n) <= distance ? static_cast<f32>(n) / distance : 0.9f;
    n -= Trunc(distance * f);
    gu += f * (au - gu);
    gv += f * (av - gv);
  }
  // ... and the speed toward the pitch's.
  if (n > 0) {
    if (actual > expected) {
      const i32 room = 3 * Trunc(actual - expected);
      expected += static_cast<f32>((n < room ? n : room) / 3);
    } else {
      const i32 room = 2 * Trunc(expected - actual);
      expected -= static_cast<f32>((n < room ? n : room) / 2);
    }
  }

  // The fielding side's difficulty blurs the guess.
  static constexpr f32 kBlur[4] = {1.5f, 0.6f, 0.3f, 0.2f};
  const i32 level = FieldingDifficulty();
  const f32 q = level >= 0 && level <= 3 ? kBlur[level] : 0.0f;
  gu += q * DrawFloat(788) - q / 2.0f;
  gv += q * DrawFloat(789) - q / 2.0f;
  expected += 3.0f * q * DrawFloat(792) - 1.5f * q;

  // A hitter's guess stays near the pitch; a pitcher's may go anywhere.
  if (!BatterIsPitcher()) {
    const f32 du = gu - u, dv = gv - v;
    const f32 off = std::sqrt(du * du + dv * dv);
    if (off > kMaxGuessOffset) {
      gu = u + du * (kMaxGuessOffset / off);
      gv = v + dv * (kMaxGuessOffset / off);
    }
  }

  if (expected < actual - 30.0f) expected = actual - 30.0f;
  if (expected > actual + 20.0f) expected = actual + 20.0f;
  // A guessed speed of 0 or less says nothing about the timing.
  if (expected > 0.0f) countdown = Trunc(static_cast<f32>(countdown) * actual / expected);
  sState.countdown = countdown;
  sState.aimU = gu;
  sState.aimV = gv;
}

// ---- Firing the swing ----

void BattingAI_Update() {
  if (sState.phase == 1 && sState.swing == 1 && sState.countdown > 0) {
    if (--sState.countdown == 0) {
      if (BattingAI_ShouldBuntForHit() && BattingTeam) BattingTeam->commandArgument2 = kKindBuntForHit;
      if (BattingTeam) {
        BattingTeam->command = kCommandSwing;
        BattingTeam->commandHoldTime = 0.0f;
      }
      if (Player* batter = CurrentBatter(); batter && batter->batter) {
        Vec3 aim{};
        Pitcher_ZoneToWorld(&aim, sState.aimU, sState.aimV, 1.0f);
        batter->batter->aimPoint[0] = aim.x;
        batter->batter->aimPoint[1] = aim.y;
        batter->batter->aimPoint[2] = aim.z;
      }
      sState.phase = 2;
      sState.countdown = 3;
    }
  } else if (sState.phase == 2 && gAIState.checkSwing) {
    if (--sState.countdown == 0 && BattingTeam) {
      BattingTeam->command = kCommandLetGo;
      BattingTeam->commandHoldTime = 0.0f;
    }
  }
}

i32 BattingAI_ShouldBuntForHit() {
  if (IsZivAzuz() || gGame.outs >= 2 || gGame.strikes >= 2 || gAIState.checkSwing) return 0;
  const i32 runners = GStats_CountRunnersOnBase();
  if (runners == 3) return 0;
  const i32 q = Trunc(100.0f * Batter_GetRating(12));
  if (q < 30) return 0;
  return Draw(1188) % 100 < q / (2 * runners + 7) ? 1 : 0;
}

// ---- The memory ----

void BattingAI_RecordPitch(i32 type, i32 cls) {
  if (type < 0 || type >= BATTINGAI_PITCH_TYPES || cls < 0 || cls >= BATTINGAI_CLASSES) return;
  PitchMemory& m = Memory();
  ++m.total;
  ++m.byType[type];
  ++m.byClass[cls];
  ++m.typeByClass[type][cls];
  if (gGame.balls == 0 && gGame.strikes == 0) {
    ++m.firstPitchTotal;
    ++m.firstPitchByType[type];
    ++m.firstPitchByClass[cls];
  } else if (gGame.strikes == 2) {
    ++m.twoStrikeTotal;
    ++m.twoStrikeByType[type];
    ++m.twoStrikeByClass[cls];
  }
  const u32 last = m.lastType < BATTINGAI_PITCH_TYPES ? m.lastType : 0;
  const i32 lastClass = m.lastClass >= 0 && m.lastClass < BATTINGAI_CLASSES ? m.lastClass : 4;
  ++m.typeAfterType[last][type];
  ++m.classAfterClass[lastClass][cls];
  m.lastType = static_cast<u32>(type);
  m.lastClass = cls;
}

// ---- Charging the mound ----

i32 BattingAI_ShouldChargeMound() {
  const u8* pregame = Pregame_GetSettings();
  if (!pregame || static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_EJECTIONS)) == 0) return 0;
  const i32 n = sState.hitBatsmen++;
  const i32 chance = 20 * n < 75 ? 20 * n : 75;
  if (!(chance > Draw(529) % 100)) return 0;
  ++sState.charges;
  AI_FlagPitchingChange();
  return 1;
}
