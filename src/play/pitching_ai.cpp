// The computer pitcher's decisions: the pitch (type, zone, target), pitch-outs,
// bean balls and intentional walks, looks and throw-overs, the timing and the
// effort of the delivery, and the mound visit.
//
// Draws: the decisions draw on the logged game generator ("PitchingAI"); the
// target point inside a zone draws on the play generator, which replays but
// is not logged.
#include <cmath>

#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/batter.h"
#include "play/pitcher.h"
#include "play/pitcher_neighbours.h"
#include "play/pitching_ai.h"
#include "play/pitchingstate.h"
#include "play/playbase_neighbours.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "roster/lineup.h"

namespace {

// Steps a computer-run fielding side through one pitch, writing commands into FieldingTeam and the
// pitch itself into its PitchingState. During pitch set-up the per-step update chooses type, zone
// and target and rolls the delays; once the pitcher is set it counts them down and decides on
// looks, throw-overs and the delivery. Type must be chosen before zone and target, because it
// leaves slotIndex, situationClass and countClass in sState for them. Chances held in gAIState
// steer the choice. Adding, dropping or reordering a draw shifts the results that follow from the
// same generator.
constexpr const char* kTag = "PitchingAI";
constexpr i32 kGameModeNoOuts = 2;
constexpr i32 kGameModeZivAzuz = 3;

// The computer-pitcher state: see PitchingAIState.
PitchingAIState sState{};

// First-look chance (percent) by the runner's speed class and the
// pitcher's role class; second looks by role class.
constexpr i32 kFirstLook[4][4] = {{35, 45, 55, 65}, {25, 35, 45, 55}, {20, 30, 40, 50}, {5, 15, 25, 35}};
constexpr i32 kSecondLook[4] = {15, 25, 35, 45};
// Throw-over chance by role class and lead-off column (lead-off 1 and 2 on
// first, 3 and 4 on second).
constexpr i32 kThrowOver[4][2] = {{60, 80}, {50, 70}, {40, 60}, {30, 50}};
// Pitch-out percents by score class 0-4 and count (strikes + 3 x balls).
constexpr i32 kStealPitchout[5][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},           {10, 10, 20, 10, 10, 15, 0, 0, 5}, {15, 15, 15, 15, 15, 20, 0, 5, 5},
    {10, 10, 10, 5, 10, 15, 0, 0, 5},      {0, 0, 0, 0, 0, 0, 0, 0, 0},
};
constexpr i32 kSqueezePitchout[5][9] = {
    {0, 5, 0, 0, 0, 0, 0, 0, 0},           {10, 15, 5, 10, 10, 0, 5, 5, 5}, {20, 20, 10, 10, 15, 5, 10, 10, 5},
    {10, 15, 5, 10, 10, 0, 5, 5, 5},       {0, 5, 0, 0, 0, 0, 0, 0, 0},
};

// Passes on the raw generator value; callers reduce it with %, so "Draw(n) % 100 < p" succeeds p
// percent of the time and a p of 0 or less does not succeed.
i32 Draw(i32 line) { return Game_RandomInt(kTag, line); }

// Without settings the mode reads as 0, which matches neither special mode.
i32 GameMode() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] : 0; }
// In this mode the count class is a fixed 60/40 split, and the pitch-out and intentional-walk
// percentages are 0.
bool ZivAzuz() { return GameMode() == kGameModeZivAzuz; }

PitchingState* State() { return FieldingTeam ? &FieldingTeam->pitching : nullptr; }

// Takes base 1-3 as an offset from the batter's field slot. A player whose character is missing or
// inactive counts as no runner, so a non-null result has a character.
Player* RunnerOn(i32 base) {
  Player* runner = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
  return runner && runner->character && runner->character->active ? runner : nullptr;
}

i32 Lead() { return FieldingTeam ? GStats_GetRunDifference(FieldingTeam->side) : 0; }

i32 Balls() { return gGame.balls; }
i32 Strikes() { return gGame.strikes; }
// Clamps both counts so the index stays within 0-11, the twelve count bytes of a profile table.
// Two balls and one strike give 1 + 3 x 2 = 7.
i32 CountIndex() {
  const i32 b = Balls() < 0 ? 0 : Balls() > 3 ? 3 : Balls();
  const i32 k = Strikes() < 0 ? 0 : Strikes() > 2 ? 2 : Strikes();
  return k + 3 * b;
}

// An absent runner or record rates 0, which SpeedClass puts in its slowest class, 3.
f32 RunnerSpeed(const Player* runner) {
  return runner && runner->record ? StatsDB_GetNormalizedRating(runner->record, 2, 1, 1, 1) : 0.0f;
}

i32 SpeedClass(const Player* runner) {
  const f32 s = RunnerSpeed(runner);
  return s >= 0.8f ? 0 : s >= 0.7f ? 1 : s >= 0.5f ? 2 : 3;
}

i32 RoleClass() {
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  return pitcher && pitcher->record ? PitchingAI_GetRoleClass(PR_GetChar(pitcher->record, PR_STAFF_ROLE)) : 0;
}

// Falls back to profile index 0 when there is no pitcher or no record, so a profile is still
// looked up.
const PitchProfile* Profile() {
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  return PitchingAI_GetProfile(pitcher && pitcher->record ? PR_GetU8(pitcher->record, PR_PITCHING_PROFILE) : 0);
}

// Commands 4, 5 and 8 restart the command timer; the others leave it.
void WriteCommand(u8 command) {
  // FieldingTeam is used unchecked here. PitchingAI_Update makes sure of it through State(); other
  // callers of the look and throw-over functions need a fielding side set first.
  FieldingTeam->command = command;
  if (command == PITCHCMD_PITCH_CHOSEN || command == PITCHCMD_DELIVER || command == PITCHCMD_PITCH_OUT)
    FieldingTeam->commandHoldTime = 0.0f;
}

void WriteThrowOver(i32 base) {
  FieldingTeam->commandArgument = static_cast<u8>(base);
  WriteCommand(PITCHCMD_THROW_OVER);
}

// The cast cuts toward zero for both signs: 45 x 0.5 gives 22, and -45 x 0.5 gives -22.
i32 TruncTimes(i32 value, f32 factor) { return static_cast<i32>(static_cast<f32>(value) * factor); }

// The runner situation 0-7 of the profile tables.
i32 RunnerSituation() {
  // Tests the fullest situations first, so each later test may assume they failed: first and third
  // gives 5, while third alone falls through to 3.
  const bool a = RunnerOn(1), b = RunnerOn(2), c = RunnerOn(3);
  if (a && b && c) return 7;
  if (b && c) return 6;
  if (a && c) return 5;
  if (a && b) return 4;
  if (c) return 3;
  if (b) return 2;
  return a ? 1 : 0;
}

// The at-bat's previous pitch (history index), -1 before the third pitch.
i32 PreviousPitch() {
  const i32 n = gAIState.pitchHistoryCount;
  // The count keeps its meaning past the end of the history: from then on the last entry is read,
  // the same one ChooseZone overwrites.
  return n >= 2 ? (n - 1 < AI_PITCH_HISTORY ? n - 1 : AI_PITCH_HISTORY - 1) : -1;
}

// The slots in use: their types and slot numbers, in slot order.
struct UsedSlots {
  i32 count = 0;
  i32 type[PITCHING_SLOTS] = {};
  i32 slot[PITCHING_SLOTS] = {};
};
// Packs the filled slots together, so an index here can differ from the slot number. With slot
// types 0, -1, 3, index 1 stands for slot 2. Profile bytes are addressed by the packed index,
// PitchingState by the slot number.
UsedSlots GetUsedSlots() {
  UsedSlots used;
  const PitchingState* st = State();
  if (!st) return used;
  for (i32 s = 0; s < PITCHING_SLOTS && used.count < PITCHING_SLOTS; ++s) {
    if (st->slots[s].type < 0) continue;
    used.type[used.count] = st->slots[s].type;
    used.slot[used.count] = s;
    used.count += 1;
  }
  return used;
}

// A weighted pick over the weights (negatives count as 0): the index, or
// -1 when the sum is below 1 (nothing drawn).
i32 WeightedPick(i32* w, i32 n, i32 line) {
  // Clears negative weights in the caller's array, then walks it with one draw. Weights 50, -10,
  // 30 sum to 80; a draw of 60 passes the first (10 left), passes the 0, and lands in the third,
  // index 2.
  i32 sum = 0;
  for (i32 i = 0; i < n; ++i) {
    if (w[i] < 0) w[i] = 0;
    sum += w[i];
  }
  if (sum < 1) return -1;
  i32 r = Draw(line) % sum;
  for (i32 i = 0; i < n; ++i) {
    if (r < w[i]) return i;
    r -= w[i];
  }
  return n - 1;
}

// One coordinate of the target on the zone's side (sign +1 or -1) for the
// count class; middle bands are handled by the caller.
f32 SideCoordinate(const PitchProfile* profile, i32 zone, f32 control, f32 sign) {
  // Better control raises reach and so narrows the bands on both sides of the edge at 1.0. With
  // control 0.8 and a tuning value of 1, reach is about 0.56: class 0 draws from 0.56-0.8 and
  // class 1 from 1.2-1.44.
  const f32 t = Tuning_GetValue(29);
  const f32 reach = 0.7f * control * t;
  const f32 r = Game_PlayRandomFloat();
  f32 inner = reach < 0.0f ? 0.0f : reach > 0.8f ? 0.8f : reach;
  f32 outer = 2.0f - reach < 1.2f ? 1.2f : 2.0f - reach;
  f32 value;
  switch (sState.countClass) {
    case 1:
      value = 1.2f + (outer - 1.2f) * r;
      break;
    case 2: {
      // Class 2 aims near the edge: this percentage decides whether the point falls inside or
      // outside it. It is scaled by the count in the same way as the in-zone chance in
      // PitchingAI_GetCountClass.
      i32 p = TruncTimes(PitchProfile_Get(profile, PITCHPROFILE_EDGE_IN_ZONE), Tuning_GetValue(32));
      if (Balls() < Strikes()) {
        p = TruncTimes(p, Tuning_GetValue(33));
      } else if (Strikes() < Balls()) {
        p = TruncTimes(p, Tuning_GetValue(34));
      }
      // A logged draw for each side coordinate, so a corner zone rolls twice, and one axis can be
      // inside while the other is outside.
      if (Draw(274) % 100 >= p) {
        inner = 1.0f;  // outside
      } else {
        outer = 1.0f;  // inside
      }
      const f32 range = zone == 7 && outer == 1.6f ? 2.0f - inner : outer - inner;
      value = inner + range * r;
      break;
    }
    default:
      value = inner + (0.8f - inner) * r;
      break;
  }
  return sign * value;
}

}  // namespace

// ---- State ----

void PitchingAI_ClearState() { sState = PitchingAIState{}; }
const PitchingAIState* PitchingAI_GetState() { return &sState; }
PitchingAIState* PitchingAI_EditState() { return &sState; }

void PitchingAI_ResetLook() {
  sState.watchedRunner = 0;
  sState.lookPending = 0;
}

void PitchingAI_ResetPickoffs() {
  sState.pickoffThrows = 0;
  gAIState.pitchOutCount = 0;  // per at-bat as well
}

i32 PitchingAI_GetPitcherRoleClass() { return RoleClass(); }

i32 PitchingAI_GetRoleClass(char role) {
  switch (role) {
    case 'C':
      return 1;
    case 'R':
      return 2;
    case 'S':
      return 3;
    default:
      return 0;
  }
}

// ---- The pitch ----

i32 PitchingAI_GetSituationClass(const PitchProfile* profile, i32* amount) {
  // Three outs columns per runner situation: first and third with one out reads byte 5 x 3 + 1 =
  // 16 of each situation table.
  const i32 o = gGame.outs < 0 ? 0 : gGame.outs > 2 ? 2 : gGame.outs;
  const i32 at = RunnerSituation() * 3 + o;
  const i32 p1 = PitchProfile_Get(profile, PITCHPROFILE_SITUATION_0 + static_cast<u32>(at));
  // Class and amount come from two separate rolls. With p1 = 40 and p2 = 30, class 0 comes up 40%
  // of the time with amount 8; the second roll then tests against 70, giving class 1 with amount 3
  // or class 2 with amount 30.
  if (Draw(212) % 100 < p1) {
    *amount = p1 / 5;
    return 0;
  }
  const i32 p2 = PitchProfile_Get(profile, PITCHPROFILE_SITUATION_1 + static_cast<u32>(at));
  if (Draw(217) % 100 < p1 + p2) {
    *amount = p2 / 10;
    return 1;
  }
  *amount = p2;
  return 2;
}

i32 PitchingAI_GetCountClass(const PitchProfile* profile) {
  if (ZivAzuz()) return Draw(231) % 100 < 60 ? 0 : 1;
  // A count outside the table takes class 2 without drawing.
  if (Balls() >= 4 || Strikes() >= 3) return 2;
  const u32 at = static_cast<u32>(CountIndex());
  // The tuning factors apply to the in-zone chance alone; the waste byte is added unscaled, and
  // tested with a fresh roll.
  i32 p = TruncTimes(PitchProfile_Get(profile, PITCHPROFILE_IN_ZONE + at), Tuning_GetValue(32));
  if (Strikes() > Balls()) {
    p = TruncTimes(p, Tuning_GetValue(33));
  } else if (Strikes() < Balls()) {
    p = TruncTimes(p, Tuning_GetValue(34));
  }
  if (Draw(240) % 100 < p) return 0;
  if (Draw(241) % 100 < p + PitchProfile_Get(profile, PITCHPROFILE_WASTE + at)) return 1;
  return 2;
}

i32 PitchingAI_ChooseType(const PitchProfile* profile) {
  const UsedSlots used = GetUsedSlots();
  // Reset first, so that the early return and a failed pick both leave a usable index. With no
  // filled slot the two classes keep the values of the previous pitch.
  sState.slotIndex = 0;
  if (used.count == 0) return 0;
  const PitchingState* st = State();
  i32 w[PITCHING_SLOTS] = {};
  // Usage becomes whole points: 0.25 gives 25. The adjustments below are added to these, so a
  // weight may go negative before WeightedPick zeroes it.
  for (i32 i = 0; i < used.count; ++i) w[i] = static_cast<i32>(100.0f * st->slots[used.slot[i]].usage);
  i32 amount = 0;
  sState.situationClass = PitchingAI_GetSituationClass(profile, &amount);
  // The situation amount is added to favoured types and taken from the rest, so it moves the
  // balance by twice its value. Types 9 and above appear in none of the three lists and lose the
  // amount in every class.
  for (i32 i = 0; i < used.count; ++i) {
    const i32 t = used.type[i];
    bool favoured;
    switch (sState.situationClass) {
      case 0:
        favoured = t == 6 || t == 7 || t == 8;
        break;
      case 1:
        favoured = t == 0 || t == 2 || t == 3;
        break;
      default:
        favoured = t == 0 || t == 1 || t == 4 || t == 5;
        break;
    }
    w[i] += favoured ? amount : -amount;
  }
  sState.countClass = PitchingAI_GetCountClass(profile);
  // Class 2 gets no slot bonus.
  if (sState.countClass == 0 || sState.countClass == 1) {
    const u32 bonus = sState.countClass == 0 ? PITCHPROFILE_SLOT_BONUS_0 : PITCHPROFILE_SLOT_BONUS_1;
    for (i32 i = 0; i < used.count; ++i) w[i] += PitchProfile_Get(profile, bonus + static_cast<u32>(i));
  }
  if (const i32 prev = PreviousPitch(); prev >= 0) {
    const i32 previousType = static_cast<i32>(gAIState.pitchHistory[prev]);
    // Finds the previous pitch among the used slots by type, then adds that slot's row of five
    // follow-on bytes. The first match ends the search; a type the pitcher no longer has adds
    // nothing.
    for (i32 p = 0; p < used.count; ++p) {
      if (used.type[p] != previousType) continue;
      for (i32 i = 0; i < used.count; ++i)
        w[i] += TruncTimes(PitchProfile_Get(profile, PITCHPROFILE_SLOT_FOLLOW + static_cast<u32>(p * 5 + i)),
                           Tuning_GetValue(30));
      break;
    }
  }
  const i32 pick = WeightedPick(w, used.count, 281);
  // No positive weight is left: type 0 is returned, with slotIndex still 0.
  if (pick < 0) return 0;
  sState.slotIndex = pick;
  return used.type[pick];
}

i32 PitchingAI_ChooseZone(const PitchProfile* profile) {
  i32 w[9];
  // Reads the slot index left by PitchingAI_ChooseType; an index out of range uses column 0 of the
  // weights.
  const i32 s = sState.slotIndex >= 0 && sState.slotIndex < PITCHING_SLOTS ? sState.slotIndex : 0;
  for (i32 z = 0; z < 9; ++z) w[z] = PitchProfile_Get(profile, PITCHPROFILE_ZONE_WEIGHTS + static_cast<u32>(z * 5 + s));
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  // Swaps the outer columns of each row for a left-side batter, so one set of weights serves both
  // sides. This comes before the follow-on bytes, which are looked up by the actual zone and are
  // not mirrored.
  if (batter && batter->batter && batter->batter->batsLeftNow) {
    for (i32 row = 0; row < 3; ++row) {
      const i32 t = w[row * 3];
      w[row * 3] = w[row * 3 + 2];
      w[row * 3 + 2] = t;
    }
  }
  const i32 cls = sState.situationClass;
  // Shifts weight between top and bottom rows: class 1 adds 3 to the top, class 2 moves 5 from
  // bottom to top, and class 0 moves 5 from top to bottom. The middle row stays as it is.
  for (i32 z = 0; z < 3; ++z) {
    if (cls == 1) {
      w[z] += 3;
    } else if (cls == 2) {
      w[z] += 5;
      w[z + 6] -= 5;
    } else {
      w[z + 6] += 5;
      w[z] -= 5;
    }
  }
  if (const i32 prev = PreviousPitch(); prev >= 0) {
    // A stored zone beyond 8 is read as 0, keeping the 9 x 9 follow-on lookup within its 81 bytes.
    const i32 previousZone = gAIState.pitchZones[prev] < 9 ? static_cast<i32>(gAIState.pitchZones[prev]) : 0;
    const f32 m = cls == 1 ? 2.0f : 1.0f;
    for (i32 z = 0; z < 9; ++z)
      w[z] += static_cast<i32>(
          m * static_cast<f32>(PitchProfile_Get(profile, PITCHPROFILE_ZONE_FOLLOW + static_cast<u32>(previousZone * 9 + z))) *
          Tuning_GetValue(31));
  }
  i32 zone = WeightedPick(w, 9, 320);
  if (zone < 0) zone = 0;
  // Records the zone at the current history count for the next pitch to read. This has to follow
  // the read of the previous entry, since a full history reuses its last place.
  const i32 n = gAIState.pitchHistoryCount;
  gAIState.pitchZones[n < AI_PITCH_HISTORY ? n : AI_PITCH_HISTORY - 1] = static_cast<u8>(zone);
  return zone;
}

void PitchingAI_ChooseTarget(const PitchProfile* profile, i32 zone, i32 type, f32* u, f32* v) {
  const PitchingState* st = State();
  const UsedSlots used = GetUsedSlots();
  // The packed index is turned back into a slot number for the control value; looking up the type
  // is the fallback when the index does not fit.
  const i32 slot = sState.slotIndex < used.count ? used.slot[sState.slotIndex] : Pitcher_FindPitchSlot(type);
  const f32 control = st ? st->slots[slot].control : 0.0f;
  const i32 column = zone % 3, row = zone / 3;
  *u = column == 1 ? -0.45f + 0.9f * Game_PlayRandomFloat()
                   : SideCoordinate(profile, zone, control, column == 0 ? -1.0f : 1.0f);
  *v = row == 1 ? -0.45f + 0.9f * Game_PlayRandomFloat() : SideCoordinate(profile, zone, control, row == 0 ? 1.0f : -1.0f);
}

i32 PitchingAI_ChoosePitch() {
  PitchingState* st = State();
  if (!st) return 0;
  f32 u = 0.0f, v = 0.0f;
  i32 type = 0;
  // The branches are tried in order and each rolls only if those before it failed. The first three
  // leave u, v and type at 0, so the target is the zone's centre and the slot is that of type 0.
  if (GameMode() == kGameModeNoOuts || gAIState.pitchAround) {
    // An intentional walk: thrown as a pitch-out.
  } else if (gAIState.pitchOutChance > Draw(414) % 100) {
    // PitchingAI_Update turns this flag into the pitch-out command when the pitcher delivers.
    gAIState.pitchOutChosen = true;
    gAIState.pitchOutCount += 1;
  } else if (Draw(445) % 100 < gAIState.retaliationChance) {
    st->beanBall = 1;
  } else {
    gAIState.pitchAround = false;
    gAIState.pitchOutChosen = false;
    const PitchProfile* profile = Profile();
    type = PitchingAI_ChooseType(profile);
    const i32 zone = PitchingAI_ChooseZone(profile);
    PitchingAI_ChooseTarget(profile, zone, type, &u, &v);
  }
  Vec3 target;
  Pitcher_ZoneToWorld(&target, u, v, 1.0f);
  st->targetPoint = target;
  // The aim the release reads: the latch of the deliver command copies the
  // target here as well.
  st->aimPoint = target;
  return Pitcher_FindPitchSlot(type);
}

// ---- Effort, looks and throw-overs ----

f32 PitchingAI_GetEffort() {
  // Two strikes with one or two balls, against a standout batter, give 0.1 + 0.4 + 0.3 = 0.8
  // before the random part; the result is then held to 0-1.
  f32 e = 0.1f;
  if (Strikes() == 2 && (Balls() == 1 || Balls() == 2)) e += 0.4f;
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (batter && batter->record && BattingTeam) {
    const i32 overall = PR_GetI8(batter->record, PR_OVERALL);
    i32 sum = 0, n = 0;
    // Averages over the batting places that return a player, so gaps in the order do not pull the
    // average down.
    for (i32 i = 0; i < 9; ++i) {
      if (const PlayerRecord* r = Lineup_GetPlayerAtBattingOrder(BattingTeam->side, i)) {
        sum += PR_GetI8(r, PR_OVERALL);
        n += 1;
      }
    }
    const f32 average = n > 0 ? static_cast<f32>(sum) / static_cast<f32>(n) : 0.0f;
    // Both tests must pass: a batter rated 88 in a line-up averaging 80 gets no bonus.
    if (overall >= 86 && static_cast<f32>(overall) >= average + 10.0f) e += 0.3f;
  }
  e += 0.5f * Game_RandomCentered();
  return e < 0.0f ? 0.0f : e > 1.0f ? 1.0f : e;
}

int PitchingAI_LookChance(int first) {
  i32 base = 0;
  // Watches the runner whose next base is free, second before first. First and third occupied
  // gives base 1; second and third, or bases loaded, give no look and no draw.
  if (RunnerOn(2) && !RunnerOn(3)) {
    base = 2;
  } else if (RunnerOn(1) && !RunnerOn(2)) {
    base = 1;
  }
  if (base == 0) return 0;
  const i32 role = RoleClass();
  // The first look depends on runner speed and pitcher role, later ones on role alone. A runner
  // rated 0.75 is class 1, and against role class 2 that gives 45 percent.
  const i32 chance = first ? kFirstLook[SpeedClass(RunnerOn(base))][role] : kSecondLook[role];
  if (Draw(520) % 100 >= chance) return 0;
  sState.watchedRunner = base;
  sState.looksMade += 1;
  sState.lookPending = 1;
  // Adds 30-89 steps during which the look is held; the pending flag sends the next expiry to the
  // throw-over decision.
  sState.setDelay = static_cast<i16>(sState.setDelay + 30 + Draw(525) % 60);
  WriteCommand(PITCHCMD_LOOK);
  return 1;
}

namespace {
// -> true when it threw over (command 2).
bool DecideThrowOver() {
  WriteCommand(PITCHCMD_STOP_LOOK);
  sState.lookPending = 0;
  sState.setDelay = static_cast<i16>(sState.setDelay + 30 + Draw(540) % 60);
  // Uses the base stored by PitchingAI_LookChance; if that runner has gone, the chance stays 0.
  const i32 base = sState.watchedRunner;
  const Player* runner = base >= 1 && base <= 3 ? RunnerOn(base) : nullptr;
  i32 chance = 0;
  if (runner) {
    const i32 lead = BaseRunner_GetLeadLevel(runner, 1);
    // The table holds lead-offs 1-2 (first) and 3-4 (second); a longer
    // lead after a two-step jump reads its last column.
    const i32 low = base == 2 ? 3 : 1;
    if (lead >= low) chance = kThrowOver[RoleClass()][lead >= low + 1 ? 1 : 0];
  }
  // Each earlier throw in the at-bat costs 10 points before tuning. Role class 3 with lead level 2
  // on first starts at 50, and after two throws stands at 30. The roll below is made even when the
  // chance is 0 or less.
  chance = TruncTimes(chance - 10 * sState.pickoffThrows, Tuning_GetValue(35));
  if (Draw(553) % 100 >= chance) return false;
  sState.setDelay = 100;
  sState.pickoffThrows += 1;
  WriteThrowOver(base);
  return true;
}
}  // namespace

void PitchingAI_DecideThrowOver() { (void)DecideThrowOver(); }

// ---- The per-step decision ----

void PitchingAI_Update() {
  PitchingState* st = State();
  if (!st) return;
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  const u8 pitcherState = pitcher && pitcher->character ? pitcher->character->actionState : 0;
  if (gGame.playState == PLAYSTATE_PITCH_SETUP) {
    // A negative selectedSlot means no pitch yet. Storing the chosen slot closes this branch, so
    // the pitch and its delays are rolled once and not at every step.
    if (st->selectedSlot < 0 && FieldSlot_GetPlayer(FIELDSLOT_BATTER) && pitcherState == PITCHER_STATE_ON_RUBBER) {
      const i32 slot = PitchingAI_ChoosePitch();
      st->selectedSlot = slot;
      FieldingTeam->commandTarget = slot;
      // The rolls give 10-59 steps before the pitch is announced, 20-69 before the first look
      // decision, and 5-24 for the delivery delay.
      sState.pitchDelay = static_cast<i16>(10 + Draw(606) % 50);
      sState.setDelay = static_cast<i16>(20 + Draw(607) % 50);
      sState.deliveryDelay = static_cast<i16>(5 + Draw(608) % 20);
      sState.looksMade = 0;
      sState.lookPending = 0;
    }
    sState.pitchDelay = static_cast<i16>(sState.pitchDelay - 1);
    if (sState.pitchDelay <= 0) {
      sState.pitchDelay = 0;
      WriteCommand(PITCHCMD_PITCH_CHOSEN);
    }
    return;
  }
  if (gGame.playState != PLAYSTATE_PITCHER_SET) return;
  // A steal overrides looks and countdowns: a runner going home is met with a pitch-out, any other
  // with a throw to the base he is running to.
  if (const Player* stealer = BaseRunner_FindStealer()) {
    const i32 to = stealer->runner ? stealer->runner->runningTo : 0;
    if (to == 4) {
      WriteCommand(PITCHCMD_PITCH_OUT);
    } else {
      sState.setDelay = 100;
      WriteThrowOver(to);
    }
    return;
  }
  sState.setDelay = static_cast<i16>(sState.setDelay - 1);
  if (sState.setDelay > 0) return;
  sState.setDelay = 0;
  // A look from an earlier step is settled first, and nothing else is decided in this step. If no
  // throw is made, the new delay runs before the next look is considered.
  if (sState.lookPending) {
    DecideThrowOver();
    return;
  }
  if (PitchingAI_LookChance(sState.looksMade == 0 ? 1 : 0)) return;
  // Reached when the first roll found no look. A look starting here is settled in the same step,
  // so its added delay is cleared; without a throw, control goes on to the delivery and the later
  // command replaces the look.
  if (PitchingAI_LookChance(0)) {
    sState.setDelay = 0;
    if (DecideThrowOver()) return;
  }
  sState.deliveryDelay = static_cast<i16>(sState.deliveryDelay - 1);
  if (sState.deliveryDelay <= 0 && pitcherState == PITCHER_STATE_DELIVERING) {
    sState.deliveryDelay = 0;
    return;
  }
  // A pitch-out or an intentional walk is delivered as command 8 and marks
  // the pitch; the mark keeps the command until the delivery.
  if (gAIState.pitchAround || gAIState.pitchOutChosen || st->pitchOut) {
    st->pitchOut = 1;
    FieldingTeam->pitchOut = 1;
    WriteCommand(PITCHCMD_PITCH_OUT);
  } else {
    st->effort = PitchingAI_GetEffort();
    WriteCommand(PITCHCMD_DELIVER);
  }
  // Can be cleared now because st->pitchOut carries the decision through any further steps.
  gAIState.pitchOutChosen = false;
}

// ---- Percentages read by the new-batter and new-pitch logic ----

i32 PitchingAI_GetPitchoutPercent() {
  const i32 lead = Lead();
  // Refusing three balls or three strikes also keeps the count index within 0-8, the nine columns
  // of the pitch-out tables.
  if (lead < -4 || lead >= 5 || Balls() >= 3 || Strikes() >= 3 || ZivAzuz()) return 0;
  // Leads below -4 have already returned, so this sets 1-4. Class 3 takes what the other tests
  // leave: -1, 1 and 2. A lead of 1 with no balls and two strikes reads steal row 3, column 2: 10
  // percent before tuning.
  i32 cls;
  if (lead >= -4 && lead <= -2) {
    cls = 1;
  } else if (lead == 0) {
    cls = 2;
  } else if (lead >= 3) {
    cls = 4;
  } else {
    cls = 3;
  }
  const i32 (*table)[9] = kStealPitchout;
  // A runner on first with second open selects the steal case even if third is occupied; if he is
  // too slow the answer is 0 and the squeeze table is not tried.
  if (RunnerOn(1) && !RunnerOn(2)) {
    if (RunnerSpeed(RunnerOn(1)) <= 0.85f) return 0;
  } else {
    if (!RunnerOn(3) || gGame.outs >= 2 || Batter_GetRating(8) <= 0.75f) return 0;
    table = kSqueezePitchout;
  }
  const i32 p = TruncTimes(table[cls][CountIndex()], Tuning_GetValue(36));
  return p < 0 ? 0 : p > 100 ? 100 : p;
}

i32 PitchingAI_GetIntentionalWalkPercent() {
  if (AI_GetNormalizedInning() < 5 || ZivAzuz() || !FieldingTeam) return 0;
  const i32 lead = Lead();
  const i32 outs = gGame.outs;
  const bool first = RunnerOn(1), second = RunnerOn(2), third = RunnerOn(3);
  const i32 runners = (first ? 1 : 0) + (second ? 1 : 0) + (third ? 1 : 0);
  const bool homeBats = BattingTeam && BattingTeam == HomeTeam;
  // From the ninth inning on, with the home side batting, a strong batter is always walked if a
  // base is open behind or between the runners and there are at least as many runners as the lead.
  if (AI_GetNormalizedInning() >= 9 && homeBats && outs < 2 && runners >= lead && Batter_GetRating(0) > 0.8f) {
    if ((!first && (second || third)) || (!second && third)) return 100;
  }
  // Outside that late case, an occupied first base or empty bases rule the walk out.
  if (first || runners == 0) return 0;
  if (lead >= 4 || outs >= 3) return 0;
  const i32 offset = lead > 0 && runners >= lead ? 0 : 4;
  const f32 x = Batter_GetRating(offset);
  const f32 y = Batter_GetNextBatterRating(offset);
  // When one more runner would bring the number on base up to the lead, the walk is considered
  // only with two outs, a strong batter and a weak one next.
  if (lead > 0 && runners + 1 >= lead && (outs < 2 || x < 0.8f || y > 0.4f)) return 0;
  // Compares the batter with the next one, and each out raises the result. Ratings 0.75 and 0.5
  // give 25 with no outs and 75 with two. A better next batter makes it negative, and a wide gap
  // can pass 100.
  return static_cast<i32>(300.0f * (x - y) / static_cast<f32>(3 - outs));
}

int PitchingAI_DecideMoundVisit() {
  // A set visitFlag on the side rules out another visit before anything is drawn.
  if (!FieldingTeam || FieldingTeam->visitFlag) return 0;
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  if (!pitcher || !pitcher->record) return 0;
  const i32 lead = Lead();
  if (lead > 5 || lead < -5) return 0;
  const GamePlayerLine* line = GStats_FindPlayerLine(FieldingTeam->side, pitcher->record);
  if (!line) return 0;
  const i32 reached = line->b[GPL_REACHED_IN_ROW];
  const i32 walks = line->b[GPL_WALKS_IN_ROW];
  // Three in a row brings the visit without a roll; two in a row is an even chance, and only with
  // nobody out.
  if (reached >= 3) return 1;
  if (reached == 2 && gGame.outs == 0) return Draw(749) % 100 < 50 ? 1 : 0;
  if (walks == 2 && gGame.outs == 0) return Draw(753) % 100 < 50 ? 1 : 0;
  return 0;
}

void PitchingAI_RandomPointInZone(i32 zone, f32* u, f32* v) {
  // An invalid zone becomes the centre one.
  if (zone < 0 || zone > 8) zone = 4;
  // Column 0 lies at negative u, row 0 at positive v.
  const f32 ru = Game_PlayRandomFloat();
  // Both values are drawn before use, so every zone takes exactly two draws, u first.
  const f32 rv = Game_PlayRandomFloat();
  const i32 column = zone % 3, row = zone / 3;
  *u = column == 1 ? -0.45f + 0.9f * ru : (column == 0 ? -1.0f : 1.0f) * (0.45f + 1.15f * ru);
  // Outer bands run from 0.45 to 1.6 on either side, except that the bottom middle zone reaches
  // down to -2.0. Unlike PitchingAI_ChooseTarget, count class and control play no part.
  if (row == 1) {
    *v = -0.45f + 0.9f * rv;
  } else if (row == 0) {
    *v = 0.45f + 1.15f * rv;
  } else {
    *v = -(zone == 7 ? 0.45f + 1.55f * rv : 0.45f + 1.15f * rv);
  }
}
