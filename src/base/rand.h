// The game's random-number generator: an MT11213A Mersenne-Twister variant
// (351 state words, period 2^11213 - 1). All randomness in the game comes
// from instances of it; with the same seed a generator repeats its sequence
// exactly on every machine.
//
// Rand_Float can return exactly 1.0 (outputs of 0xFFFFFF80 and above round
// up to 2^32). A caller that turns Rand_Float into an array index must clamp
// the index to the last element; Rand_Range already does.
#pragma once

#include "platform/types.h"

inline constexpr int RAND_STATE_WORDS = 351;
inline constexpr i32 RAND_RANGE_EMPTY = static_cast<i32>(0x80000000u);  // Rand_Range with max < min
inline constexpr i32 RAND_INT_MAX = 131072;                              // Rand_Int's inclusive top

struct RandGen {
  u32 state[RAND_STATE_WORDS];
  i32 index;  // 0..351; at 351 the state is regenerated before the next output
  u32 seed;   // the last seed given
};
static_assert(sizeof(RandGen) == 1412);

// The generators. Each is seeded with 12345 by its static initialiser
// (game 9, second 18, particle 31) and afterwards only by its users:
// - the game generator by the game start (everything that must replay);
// - the second generator by the franchise and season work and by draws
//   during play that need not repeat;
// - the particle generator by the particle system.
extern RandGen gRandGame;
extern RandGen gRandSecond;
extern RandGen gRandParticle;

// Seeds the generator and returns it.
RandGen* Rand_Construct(RandGen* g, u32 seed);
// state[i] = x = x * 29943829 - 1 from x = seed; index 0.
void Rand_Seed(RandGen* g, u32 seed);
// The next tempered 32-bit output.
u32 Rand_Next(RandGen* g);
// The next output times 2^-32: [0, 1], 1.0 included (see above).
f32 Rand_Float(RandGen* g);
// min + truncate(float(max - min + 1) x Rand_Float), at most max;
// RAND_RANGE_EMPTY (no draw) when max < min.
i32 Rand_Range(RandGen* g, i32 min, i32 max);
// Rand_Range(g, 0, 131072): 0 to 131072 inclusive.
i32 Rand_Int(RandGen* g);
// The state index (0..351), the position in the current block of outputs.
i32 Rand_GetIndex(const RandGen* g);
// 1 when state word 0 is non-zero.
int Rand_IsSeeded(const RandGen* g);

// ---- Fresh seeds ----
// A seed for a generator that must not repeat its last draws (after a
// repeatable draw the franchise generator is reseeded with one): the next
// output of a private generator. Unlike the millisecond clock, consecutive
// seeds differ even within one millisecond or on a virtual clock, and a run
// from the same start seed replays them exactly.
u32 Rand_FreshSeed();
// Seeds the private generator from `seed` mixed with a constant, so its
// stream differs from that of a generator given the same seed.
void Rand_SeedFresh(u32 seed);

// ---- The C library's generator ----
// A 64-bit linear congruential generator (multiplier 6364136223846793005,
// increment 1) whose result is bits 32-62 of the new state: 0 to 2^31 - 1.
// The state is 0 at program start and the game never seeds it; the
// presentation (commentary, crowd, organ and announcer) draws from it, so
// its draws never change a game. Tests set and read the state.
i32 Lib_Rand();
void Lib_RandSetState(u64 state);
u64 Lib_RandGetState();
