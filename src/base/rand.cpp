#include "base/rand.h"

#include "base/staticinit.h"

// The three generators: seeded 12345 by the static initialisers below and
// then only by their users (see rand.h). Their state is never saved here;
// the game's save code stores what it needs.
RandGen gRandGame;
RandGen gRandSecond;
RandGen gRandParticle;

static constexpr u32 RAND_START_SEED = 12345;
static constexpr int RAND_MIDDLE = 175;
static constexpr u32 RAND_UPPER_MASK = 0xFFF80000u;
static constexpr u32 RAND_LOWER_MASK = 0x0007FFFFu;
static constexpr u32 RAND_MATRIX = 0xE4BD75F5u;

static void Rand_InitGame() { Rand_Seed(&gRandGame, RAND_START_SEED); }
static void Rand_InitSecond() { Rand_Seed(&gRandSecond, RAND_START_SEED); }
static void Rand_InitParticle() { Rand_Seed(&gRandParticle, RAND_START_SEED); }
static StaticInitRegistrar sRandGameInit(9, "game generator", Rand_InitGame);
static StaticInitRegistrar sRandSecondInit(18, "second generator", Rand_InitSecond);
static StaticInitRegistrar sRandParticleInit(31, "particle generator", Rand_InitParticle);

// The fresh-seed generator (see Rand_FreshSeed); seeded with the second
// generator's seed, mixed.
static constexpr u32 RAND_FRESH_MIX = 0x9E3779B9u;
static RandGen sRandFresh;
static bool sRandFreshSeeded = false;

u32 Rand_FreshSeed() {
  if (!sRandFreshSeeded) Rand_SeedFresh(RAND_START_SEED);
  return Rand_Next(&sRandFresh);
}

void Rand_SeedFresh(u32 seed) {
  Rand_Seed(&sRandFresh, seed ^ RAND_FRESH_MIX);
  sRandFreshSeeded = true;
}

RandGen* Rand_Construct(RandGen* g, u32 seed) {
  Rand_Seed(g, seed);
  return g;
}

void Rand_Seed(RandGen* g, u32 seed) {
  g->seed = seed;
  g->index = 0;
  u32 x = seed;
  for (int i = 0; i < RAND_STATE_WORDS; ++i) {
    x = x * 29943829u - 1u;
    g->state[i] = x;
  }
}

static u32 Twist(u32 upper, u32 lower, u32 middle) {
  const u32 y = (upper & RAND_UPPER_MASK) | (lower & RAND_LOWER_MASK);
  return middle ^ (y >> 1) ^ ((y & 1u) ? RAND_MATRIX : 0u);
}

static u32 Temper(u32 y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x655E5280u;
  y ^= (y << 15) & 0xFFD58000u;
  y ^= y >> 17;
  return y;
}

u32 Rand_Next(RandGen* g) {
  if (g->index < RAND_STATE_WORDS) return Temper(g->state[g->index++]);
  u32* s = g->state;
  for (int k = 0; k < RAND_STATE_WORDS - 1; ++k) {
    s[k] = Twist(s[k], s[k + 1], s[(k + RAND_MIDDLE) % RAND_STATE_WORDS]);
  }
  s[RAND_STATE_WORDS - 1] = Twist(s[RAND_STATE_WORDS - 1], s[0], s[RAND_MIDDLE - 1]);
  g->index = 1;
  return Temper(s[0]);
}

f32 Rand_Float(RandGen* g) {
  const u32 v = Rand_Next(g);
  // Unsigned to float as the processor did it: values from 2^31 on are
  // halved (the low bit kept so the rounding stays right) and doubled.
  f32 f;
  if (v & 0x80000000u) {
    f = static_cast<f32>(static_cast<i32>((v >> 1) | (v & 1u))) * 2.0f;
  } else {
    f = static_cast<f32>(static_cast<i32>(v));
  }
  return f * 2.3283064e-10f;  // 2^-32; outputs near 2^32 round to exactly 1.0
}

i32 Rand_Range(RandGen* g, i32 min, i32 max) {
  if (max < min) return RAND_RANGE_EMPTY;
  // The span is formed in 64 bits so the full int range cannot overflow.
  const f32 span = static_cast<f32>(static_cast<i64>(max) - min + 1);
  const i64 r = static_cast<i64>(min) + static_cast<i64>(span * Rand_Float(g));
  return r > max ? max : static_cast<i32>(r);
}

i32 Rand_Int(RandGen* g) { return Rand_Range(g, 0, RAND_INT_MAX); }

i32 Rand_GetIndex(const RandGen* g) { return g->index; }

int Rand_IsSeeded(const RandGen* g) { return g->state[0] != 0 ? 1 : 0; }
