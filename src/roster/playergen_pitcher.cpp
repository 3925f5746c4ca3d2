// Pitchers: body and hitting, a repertoire from a starting style and extra
// pitches, the archetype, every pitch's speed, movement, control and
// usage, and the main pitching ratings from the repertoire's quality.
#include <initializer_list>

#include "play/pitcher.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"

// Builds a complete pitcher in a record, with PlayerGen_GeneratePitcher running the steps. A
// starting style and its extra draws give up to five pitch kinds, and an archetype row then
// supplies the limits for their speed, movement and control. The slots are sorted, the first is
// strengthened and the last held one weakened, and usage is set before a composite of the slots
// yields the main ratings. Each step reads what earlier ones stored, so the order matters.
// Repertoire draws pass through PlayerGenDraws, which can be given chosen numbers; slot fields and
// ratings draw from the generator directly.
static_assert(PLAYERGEN_PITCH_TYPES == PITCH_TYPE_COUNT);

namespace {

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }
i32 Slot(const PlayerRecord* p, i32 slot, i32 field) { return B(p, PLAYER_PITCH_SLOTS[slot][field]); }
void SetSlot(PlayerRecord* p, i32 slot, i32 field, i32 value) { PR_SetI8(p, PLAYER_PITCH_SLOTS[slot][field], value); }
bool Held(const PlayerRecord* p, i32 slot) { return Slot(p, slot, PSF_TYPE) != PK_NONE; }

i32 HeldCount(const int* held, i32 n) {
  i32 count = 0;
  for (i32 i = 0; i < n; ++i) count += held[i] ? 1 : 0;
  return count;
}

// The soft picker draws only while two or more of its pitches are free.
i32 PickSoft(const int held[3], PlayerGenDraws& d) {
  // With two or three held, the picker ignores r, so 0 is passed and no draw is used up. The hard
  // and rare pickers below take a draw even when the choice is forced, which matters to anyone
  // supplying chosen draws.
  return PlayerGen_SoftPitchFor(held, HeldCount(held, 3) < 2 ? d.Next() : 0);
}
i32 PickHard(const int held[3], PlayerGenDraws& d) { return PlayerGen_HardPitchFor(held, d.Percent()); }
i32 PickRare(const int held[2], PlayerGenDraws& d) { return PlayerGen_RarePitchFor(held, d.Percent()); }

// One extra-pitch draw: p, then the picker of its group with that group's
// held flags; the pitch added is marked held.
i32 DrawExtra(i32 which, int held[PK_GENERATED_KINDS], PlayerGenDraws& d) {
  // Stays PK_NONE when p falls in the nothing band or the chosen group has no free pitch; no other
  // group is tried instead.
  i32 kind = PK_NONE;
  switch (PlayerGen_ExtraGroupFor(which, d.Percent())) {
    case PG_SOFT: {
      // The flags must stand in the same order as PLAYERGEN_SOFT, because the picker uses one
      // index for both. The hard group below depends on PLAYERGEN_HARD in the same way.
      const int group[3] = {held[PK_SLIDER], held[PK_CURVEBALL], held[PK_CHANGEUP]};
      kind = PickSoft(group, d);
      break;
    }
    case PG_HARD: {
      const int group[3] = {held[PK_SINKER], held[PK_SPLITTER], held[PK_CUT_FB]};
      kind = PickHard(group, d);
      break;
    }
    case PG_RARE: {
      const int group[2] = {held[PK_SCREWBALL], held[PK_KNUCKLE]};
      kind = PickRare(group, d);
      break;
    }
    case PG_NOTHING: break;
  }
  // Marking the caller's array is what stops a later draw on the same array from adding this pitch
  // again.
  if (kind != PK_NONE) held[kind] = 1;
  return kind;
}

// value x factor, truncated, within 0..100.
i32 Scale(i32 value, f32 factor) { return PlayerGen_ClampRating(static_cast<i32>(static_cast<f32>(value) * factor)); }

void ScaleSlot(PlayerRecord* p, i32 slot, i32 field, f32 factor) {
  SetSlot(p, slot, field, Scale(Slot(p, slot, field), factor));
}

// Five bounded draws in turn; a slot without a pitch gets 0.
void DrawSlotField(PlayerRecord* p, i32 field, i32 min, i32 mean, i32 max, i32 sd) {
  // A value is drawn for an empty slot too and then dropped, so there are five bounded draws
  // whatever the length of the repertoire. The types must be stored before this runs.
  for (i32 k = 0; k < 5; ++k) {
    const i32 value = PlayerGen_BoundedValue(min, mean, max, sd);
    SetSlot(p, k, field, Held(p, k) ? value : 0);
  }
}

// A percentage rating P - below + r % span, truncated and clamped.
i32 MainRating(f32 composite, i32 below, i32 span) {
  return PlayerGen_ClampRating(
      static_cast<i32>(composite - static_cast<f32>(below) + static_cast<f32>(PlayerGen_Draw() % span)));
}

}  // namespace

i32 PlayerGen_SoftPitchFor(const int held[3], i32 r) {
  switch (HeldCount(held, 3)) {
    case 0: return PLAYERGEN_SOFT[r % 3];
    // One is held, so the parity of r picks evenly between the two that are free.
    case 1:
      if (held[0]) return r % 2 ? PK_CHANGEUP : PK_CURVEBALL;
      if (held[1]) return r % 2 ? PK_CHANGEUP : PK_SLIDER;
      return r % 2 ? PK_CURVEBALL : PK_SLIDER;
    case 2:
      for (i32 i = 0; i < 3; ++i)
        if (!held[i]) return PLAYERGEN_SOFT[i];
      return PK_NONE;
    default: return PK_NONE;
  }
}

i32 PlayerGen_HardPitchFor(const int held[3], i32 p) {
  switch (HeldCount(held, 3)) {
    case 0: return p <= 50 ? PK_SINKER : p <= 80 ? PK_SPLITTER : PK_CUT_FB;
    // The bands keep the 50:30:20 proportions of the case above among the two free pitches: 30 of
    // 50 is 60, 50 of 70 is 71, and 50 of 80 is 62, fractions dropped.
    case 1:
      if (held[0]) return p <= 60 ? PK_SPLITTER : PK_CUT_FB;
      if (held[1]) return p <= 71 ? PK_SINKER : PK_CUT_FB;
      return p <= 62 ? PK_SINKER : PK_SPLITTER;
    case 2:
      for (i32 i = 0; i < 3; ++i)
        if (!held[i]) return PLAYERGEN_HARD[i];
      return PK_NONE;
    default: return PK_NONE;
  }
}

i32 PlayerGen_RarePitchFor(const int held[2], i32 p) {
  if (held[0] && held[1]) return PK_NONE;
  if (held[0]) return PK_KNUCKLE;
  if (held[1]) return PK_SCREWBALL;
  return p <= 65 ? PK_SCREWBALL : PK_KNUCKLE;
}

// The bounds are cumulative and tested in rising order. If they were 50, 80 and 90, the chances
// would be 50 soft, 30 hard, 10 rare and 10 nothing. The index must be 0, 1 or 2.
PitchGroup PlayerGen_ExtraGroupFor(i32 which, i32 p) {
  const ExtraPitchBands& b = PLAYERGEN_EXTRA_BANDS[which];
  if (p <= b.soft) return PG_SOFT;
  if (p <= b.hard) return PG_HARD;
  if (p <= b.rare) return PG_RARE;
  return PG_NOTHING;
}

i32 PlayerGen_PickSoftPitch(int slider, int curveball, int changeup) {
  const int held[3] = {slider, curveball, changeup};
  PlayerGenDraws d;
  return PickSoft(held, d);
}
i32 PlayerGen_PickHardPitch(int sinker, int splitter, int cutter) {
  const int held[3] = {sinker, splitter, cutter};
  PlayerGenDraws d;
  return PickHard(held, d);
}
i32 PlayerGen_PickRarePitch(int screwball, int knuckle) {
  const int held[2] = {screwball, knuckle};
  PlayerGenDraws d;
  return PickRare(held, d);
}

// Updates the caller's flags, so the first, second and third draws are meant to share one array.
i32 PlayerGen_DrawFirstExtraPitch(int held[9]) {
  PlayerGenDraws d;
  return DrawExtra(0, held, d);
}
i32 PlayerGen_DrawSecondExtraPitch(int held[9]) {
  PlayerGenDraws d;
  return DrawExtra(1, held, d);
}
i32 PlayerGen_DrawThirdExtraPitch(int held[9]) {
  PlayerGenDraws d;
  return DrawExtra(2, held, d);
}

i32 PlayerGen_BuildRepertoire(i32 style, PlayerGenDraws& draws, i8 kinds[5]) {
  int held[PK_GENERATED_KINDS] = {};
  i32 count = 0;
  // Skips empty entries and stops at five, the number of slots in a record.
  auto append = [&](i32 kind) {
    if (kind == PK_NONE || count == 5) return;
    kinds[count++] = static_cast<i8>(kind);
    held[kind] = 1;
  };
  append(PK_FASTBALL);
  const PitchStyle& s = PLAYERGEN_STYLES[style];
  // Presets go in before the extra draws so that their held flags keep those draws from repeating
  // them.
  for (i8 preset : s.preset) append(preset);
  // An entry is the number of the extra draw counted from 1, with 0 for none, hence the
  // subtraction.
  for (u8 extra : s.extra)
    if (extra) append(DrawExtra(extra - 1, held, draws));
  for (i32 k = count; k < 5; ++k) kinds[k] = PK_NONE;
  return count;
}

void PlayerGen_SetSpeedsFromVelocity(PlayerRecord* p, i32 v) {
  for (i32 k = 0; k < 5; ++k) {
    const i32 type = Slot(p, k, PSF_TYPE);
    i32 speed = 0;
    if (type >= 0 && type < PK_GENERATED_KINDS) {
      const PitchSpeedRule& rule = PLAYERGEN_SPEED_RULES[type];
      // The fraction is dropped. A rule with base 40 and perV 50 would turn a velocity of 80 into
      // a speed of 80.
      speed = static_cast<i32>(rule.base + rule.perV * static_cast<f32>(v) / 100.0f);
    }
    SetSlot(p, k, PSF_SPEED, speed);
  }
}

// A single velocity is drawn for the whole repertoire, so the speeds rise and fall together,
// whereas movement and control are drawn slot by slot.
void PlayerGen_DrawPitchSpeeds(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  PlayerGen_SetSpeedsFromVelocity(p, PlayerGen_BoundedValue(min, mean, max, sd));
}
void PlayerGen_DrawPitchMovement(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  DrawSlotField(p, PSF_MOVEMENT, min, mean, max, sd);
}
void PlayerGen_DrawPitchControl(PlayerRecord* p, i32 min, i32 mean, i32 max, i32 sd) {
  DrawSlotField(p, PSF_CONTROL, min, mean, max, sd);
}

// A bubble sort, highest sum first; each pass sinks the lowest remaining slot, and equal sums keep
// their order. Empty slots hold zeros and so drift to the end. Usage is not swapped along with the
// rest, so it has to be set after sorting.
void PlayerGen_SortPitchSlots(PlayerRecord* p) {
  auto sum = [&](i32 k) { return Slot(p, k, PSF_CONTROL) + Slot(p, k, PSF_MOVEMENT) + Slot(p, k, PSF_SPEED); };
  for (i32 pass = 0; pass < 4; ++pass)
    for (i32 j = 0; j <= 3 - pass; ++j) {
      if (sum(j) >= sum(j + 1)) continue;
      for (i32 field : {PSF_TYPE, PSF_CONTROL, PSF_MOVEMENT, PSF_SPEED}) {
        const i32 a = Slot(p, j, field);
        SetSlot(p, j, field, Slot(p, j + 1, field));
        SetSlot(p, j + 1, field, a);
      }
    }
}

// One draw sets the strength of both changes. With a factor of 0.1 and a remainder of 50, g is
// 0.05: a fastball speed of 88 in the first slot becomes 92, and the last held slot is cut to 95
// per cent. Expects sorted slots, so that the best pitch gains and the weakest loses.
void PlayerGen_SharpenRepertoire(PlayerRecord* p, f32 factor) {
  const f32 g = factor * static_cast<f32>(PlayerGen_Draw() % 101) / 100.0f;
  const f32 raise = 1.0f + g, lower = 1.0f - g;
  switch (Slot(p, 0, PSF_TYPE)) {
    case PK_FASTBALL: ScaleSlot(p, 0, PSF_SPEED, raise); break;
    case PK_SLIDER:
    case PK_SINKER:
    case PK_SPLITTER:
    case PK_CUT_FB:
      ScaleSlot(p, 0, PSF_MOVEMENT, raise);
      ScaleSlot(p, 0, PSF_SPEED, raise);
      break;
    case PK_CURVEBALL:
    case PK_CHANGEUP:
    case PK_SCREWBALL:
    case PK_KNUCKLE:
      ScaleSlot(p, 0, PSF_CONTROL, raise);
      ScaleSlot(p, 0, PSF_MOVEMENT, raise);
      break;
    default: break;
  }
  // Stops at slot 1, so a pitcher with a single pitch has it raised but never lowered.
  for (i32 k = 4; k >= 1; --k) {
    if (!Held(p, k)) continue;
    ScaleSlot(p, k, PSF_CONTROL, lower);
    ScaleSlot(p, k, PSF_MOVEMENT, lower);
    ScaleSlot(p, k, PSF_SPEED, lower);
    break;
  }
}

// Each share is truncated, so the sum can fall short of 100: weights of 50, 30, 20, 10 and 10
// become 41, 25, 16, 8 and 8, together 98. The weights must not add up to zero.
void PlayerGen_SetPitchUsage(PlayerRecord* p, const i32 weights[5]) {
  i32 total = 0;
  for (i32 k = 0; k < 5; ++k) total += weights[k];
  for (i32 k = 0; k < 5; ++k)
    SetSlot(p, k, PSF_USAGE, static_cast<i32>(100.0f * static_cast<f32>(weights[k]) / static_cast<f32>(total)));
}

void PlayerGen_DerivePitcherFields(PlayerRecord* p) {
  if (!PR_IsPitcher(p)) return;
  // Read within the rating range: a record from outside may hold any byte,
  // and 329 near -126 would divide by zero.
  const i32 b328 = PlayerGen_ClampRating(B(p, PR_PITCH_RATING_6));
  const i32 b329 = PlayerGen_ClampRating(B(p, PR_PITCH_RATING_7));
  // Both factors fall as the rating rises. This one runs from 18 at rating 0 to 0 at 100; the next
  // runs from 12 to 7.
  PR_SetI8(p, PR_WALK_FACTOR, static_cast<i32>(static_cast<f32>(100 - b328) / 5.5f));
  PR_SetI8(p, PR_STRIKEOUT_FACTOR, static_cast<i32>(900.0 / (70.0 + static_cast<f64>(b329) / 1.8)));
}

f32 PlayerGen_Composite(const PlayerRecord* p) {
  f32 sum = 0.0f;
  for (i32 k = 0; k < 5; ++k) {
    const i32 type = Slot(p, k, PSF_TYPE);
    // Also keeps PK_NONE from indexing the weight table; a skipped slot's usage adds nothing to
    // the sum.
    if (type < 0 || type >= PLAYERGEN_PITCH_TYPES) continue;
    const CompositeWeight& w = PLAYERGEN_COMPOSITE[type];
    const f32 s = static_cast<f32>(PlayerGen_ClampRating(Slot(p, k, PSF_SPEED))) / 100.0f;
    const f32 c = static_cast<f32>(PlayerGen_ClampRating(Slot(p, k, PSF_CONTROL))) / 100.0f;
    const f32 m = static_cast<f32>(PlayerGen_ClampRating(Slot(p, k, PSF_MOVEMENT))) / 100.0f;
    // For example, a usage of 40, weights of 0.5, 0.3 and 0.2, and a speed of 90, control of 60
    // and movement of 50 give 0.4 x 0.73, or 29.2 points of the result.
    sum = sum + static_cast<f32>(Slot(p, k, PSF_USAGE)) / 100.0f * (w.speed * s + w.control * c + w.movement * m);
  }
  return 100.0f * sum;
}

void PlayerGen_GeneratePitcher(PlayerRecord* p) {
  PlayerGenDraws draws;
  const i32 style = draws.Next() % PLAYERGEN_STYLE_COUNT;
  // Drawn here although it is used only after the repertoire; moving it would change which draws
  // the later steps receive.
  const i32 roll = draws.Percent();
  PlayerGen_DrawBody(p, PLAYERGEN_PITCHER_BODY);
  PlayerGen_DeriveField152(p);
  i8 kinds[5];
  PlayerGen_BuildRepertoire(style, draws, kinds);
  // The types go in first because the speed, movement and control steps read them to tell held
  // slots from empty ones.
  for (i32 k = 0; k < 5; ++k) SetSlot(p, k, PSF_TYPE, kinds[k]);
  const i32 archetype = PlayerGen_ArchetypeFor(1, roll);
  PR_SetI8(p, PR_ARCHETYPE, archetype);
  // Archetype numbers are shared with other positions, so the first pitcher number is subtracted
  // to get the row.
  const PitcherArchetypeRow& row = PLAYERGEN_PITCHER_ARCHETYPES[archetype - PLAYERGEN_FIRST_PITCHER_ARCHETYPE];
  PlayerGen_DrawPitchSpeeds(p, row.velocity.min, row.velocity.mean, row.velocity.max, row.velocity.sd);
  PlayerGen_DrawPitchMovement(p, row.movement.min, row.movement.mean, row.movement.max, row.movement.sd);
  PlayerGen_DrawPitchControl(p, row.control.min, row.control.mean, row.control.max, row.control.sd);
  PlayerGen_SortPitchSlots(p);
  PlayerGen_SharpenRepertoire(p, row.sharpen);
  i32 weights[5];
  for (i32 k = 0; k < 5; ++k) weights[k] = row.weight[k].base + PlayerGen_Draw() % row.weight[k].span;
  PlayerGen_DrawField329(p, row.field329.min, row.field329.mean, row.field329.max, row.field329.sd);
  PlayerGen_DrawField328(p, row.field328.min, row.field328.mean, row.field328.max, row.field328.sd);
  PlayerGen_SetPitchUsage(p, weights);
  PlayerGen_DerivePitcherFields(p);
  const f32 composite = PlayerGen_Composite(p);
  // Each call takes its own draw, so ratings built from the same composite still differ. A
  // composite of 60 gives 40..70 for the first two, 25..46 for the next two and 25..50 for the
  // last two.
  PR_SetI8(p, PR_PITCH_RATING_0, MainRating(composite, 20, 31));  // 86
  PR_SetI8(p, PR_PITCH_RATING_1, MainRating(composite, 20, 31));  // 87
  PR_SetI8(p, PR_PITCH_RATING_2, MainRating(composite, 35, 22));  // 257
  PR_SetI8(p, PR_PITCH_RATING_3, MainRating(composite, 35, 22));  // 258
  PR_SetI8(p, PR_PITCH_RATING_4, MainRating(composite, 35, 26));  // 259
  PR_SetI8(p, PR_PITCH_RATING_5, MainRating(composite, 35, 26));  // 260
  // Sharpening can push a speed outside its type's range, so it is brought back here. This comes
  // after the ratings, which therefore rest on the speeds as they were before this limit.
  for (i32 k = 0; k < 5; ++k) {
    if (!Held(p, k)) continue;
    f32 lo = 0.0f, hi = 0.0f;
    Pitcher_GetPitchSpeedRange(Slot(p, k, PSF_TYPE), &lo, &hi);
    SetSlot(p, k, PSF_SPEED, PlayerGen_Clamp(Slot(p, k, PSF_SPEED), static_cast<i32>(lo), static_cast<i32>(hi)));
  }
}
