// What only the player generators and their tests share: the steps whose
// draws are passed in, the draw source of the repertoire, and the pieces
// of a generated body.
#pragma once

#include "base/rand.h"
#include "league/playerrecord.h"
#include "roster/playergen_data.h"

// One draw of the franchise generator, 0..131072, and p = 1 + r % 100.
inline i32 PlayerGen_Draw() { return Rand_Int(&gRandSecond); }
inline i32 PlayerGen_DrawPercent() { return 1 + PlayerGen_Draw() % 100; }

// Where a run of draws comes from: the chosen draws first (a test's), then
// the franchise generator. `used` counts every draw taken.
struct PlayerGenDraws {
  const i32* chosen = nullptr;
  u32 count = 0;
  u32 used = 0;
  i32 Next() {
    const u32 k = used++;
    return k < count ? chosen[k] : PlayerGen_Draw();
  }
  i32 Percent() { return 1 + Next() % 100; }
};

// lo + (hi - lo) x d / 131072.
f32 PlayerGen_UniformFloatOf(f32 lo, f32 hi, i32 d);
// The polar method's value from the pair (d1, d2); 0 when the pair is
// refused (s = 0 or s >= 1) and must be drawn again.
int PlayerGen_GaussianOf(i32 d1, i32 d2, f32* value);
// mean + sd x a normal value, truncated, drawn again until within min..max.
i32 PlayerGen_BoundedValue(i32 min, i32 mean, i32 max, i32 sd);
// The mean a batting hand gives a field of the shift.
i32 PlayerGen_ShiftedMean(char bats, HandShift shift, i32 mean);
// The percent setters' letters for a drawn p.
char PlayerGen_ThrowingHandFor(i32 p, i32 leftPercent);
char PlayerGen_BattingHandFor(i32 p, i32 leftPercent, i32 rightPercent);
char PlayerGen_AppearanceMarkFor(i32 p, i32 percent);

// The archetype of a position (1-9) for p = 1..100; -1 for another position.
i32 PlayerGen_ArchetypeFor(i32 position, i32 p);
// A body's draws in their order: weight, height, the hands, bytes 96 and
// 97, 59, 188, 123, 122, 58, the mark, then 105 ... 306 (byte 152 is the
// caller's).
void PlayerGen_DrawBody(PlayerRecord* player, const BodyRow& row);

// The group pickers for a drawn r (soft) or p (hard, rare); held flags in
// the group's order.
i32 PlayerGen_SoftPitchFor(const int held[3], i32 r);
i32 PlayerGen_HardPitchFor(const int held[3], i32 p);
i32 PlayerGen_RarePitchFor(const int held[2], i32 p);
// The group of extra-pitch draw `which` (0 first, 1 second, 2 third) for p.
PitchGroup PlayerGen_ExtraGroupFor(i32 which, i32 p);
// A style's pitch list (the Fastball first, at most five) from the draws;
// returns its length, kinds[length..4] = -1.
i32 PlayerGen_BuildRepertoire(i32 style, PlayerGenDraws& draws, i8 kinds[5]);
// Every slot's speed from velocity v, by its type (0 when empty).
void PlayerGen_SetSpeedsFromVelocity(PlayerRecord* player, i32 v);
// 100 x the sum over the slots of usage / 100 x the kind's weighted speed,
// control and movement (each clamped to 0..100, over 100).
f32 PlayerGen_Composite(const PlayerRecord* player);

// The development category of q = 0..99.
i32 PlayerGen_CategoryFor(i32 q);
// The youth steps (-4, -5, -6) of an age 18-23 for p = 1..100.
i32 PlayerGen_YouthStepsFor(i32 age, i32 p);
// Bytes 1-2: n as two digits.
void PlayerGen_SetUniformNumber(PlayerRecord* player, i32 n);
