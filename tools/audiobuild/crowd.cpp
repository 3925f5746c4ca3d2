// The crowd bed's sparse claps and calls: a few people clapping together
// for a few seconds, and single voices calling out. Times and voices come
// from the bed's seeded generator, so each side hears its own; what passes
// the bed's end sounds at its start, so the loop stays seamless.
#include <vector>

#include "audiobuild/resample.h"
#include "audiobuild/synth.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;

struct Dice {
  u64 state;
  f64 Unit() {  // 0..1
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<f64>(state >> 11) / static_cast<f64>(u64{1} << 53);
  }
  f64 Between(f64 low, f64 high) { return low + (high - low) * Unit(); }
};

// A two-pole resonator at `hz` with bandwidth `width` Hz.
struct Resonator {
  f64 a1, a2, gain, y1 = 0.0, y2 = 0.0;
  Resonator(f64 hz, f64 width) {
    const f64 r = Synth_Exp(-kPi * width / SYNTH_RATE);
    a1 = 2.0 * r * Resample_Sin(2.0 * kPi * hz / SYNTH_RATE + kPi / 2.0);
    a2 = -r * r;
    gain = 1.0 - r;
  }
  f64 Next(f64 x) {
    const f64 y = gain * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

void Add(std::vector<f64>* out, size_t at, f64 v) { (*out)[at % out->size()] += v; }

// A group of two to five people clapping for 2-4 s.
void Claps(Dice& dice, size_t start, std::vector<f64>* out) {
  const int people = 2 + static_cast<int>(dice.Unit() * 4.0);
  const f64 seconds = dice.Between(2.0, 4.0);
  for (int p = 0; p < people; ++p) {
    const f64 interval = dice.Between(0.24, 0.32);
    const f64 loud = dice.Between(0.35, 0.7);
    const f64 tone = dice.Between(900.0, 2200.0);
    for (f64 t = dice.Between(0.0, 0.3); t < seconds; t += interval + dice.Between(-0.015, 0.015)) {
      Resonator body(tone, 900.0);
      const size_t at = start + static_cast<size_t>(t * SYNTH_RATE);
      const size_t length = static_cast<size_t>(0.03 * SYNTH_RATE);
      for (size_t i = 0; i < length; ++i) {
        const f64 decay = Synth_Exp(-static_cast<f64>(i) / (0.006 * SYNTH_RATE));
        Add(out, at + i, 2.4 * loud * decay * body.Next(dice.Between(-1.0, 1.0)));
      }
    }
  }
}

// A voice calling out: a buzz at a rising-then-falling pitch through two
// vowel resonances, with some breath.
void Call(Dice& dice, size_t start, std::vector<f64>* out) {
  const f64 seconds = dice.Between(0.4, 0.9);
  const f64 pitch = dice.Between(140.0, 260.0);
  const bool open = dice.Unit() < 0.5;  // "ay" or "oh"
  Resonator first(open ? 750.0 : 520.0, 110.0), second(open ? 1250.0 : 900.0, 140.0);
  const f64 loud = dice.Between(0.5, 0.9);
  const size_t length = static_cast<size_t>(seconds * SYNTH_RATE);
  f64 phase = 0.0;
  for (size_t i = 0; i < length; ++i) {
    const f64 frac = static_cast<f64>(i) / static_cast<f64>(length);
    const f64 hz = pitch * (frac < 0.3 ? 1.0 + 0.7 * frac : 1.21 - 0.45 * (frac - 0.3));
    phase += hz / SYNTH_RATE;
    phase -= phase >= 1.0 ? 1.0 : 0.0;
    // A falling saw, its top smoothed by the resonances.
    const f64 buzz = 1.0 - 2.0 * phase + 0.2 * dice.Between(-1.0, 1.0);
    const f64 rise = frac < 0.08 ? frac / 0.08 : 1.0;
    const f64 fall = frac > 0.8 ? (1.0 - frac) / 0.2 : 1.0;
    Add(out, start + i, 0.9 * loud * rise * fall * (first.Next(buzz) + 0.6 * second.Next(buzz)));
  }
}

}  // namespace

void Crowd_AddClapsAndCalls(u32 claps, u32 calls, u32 seed, std::vector<f64>* out) {
  if (out->empty()) return;
  Dice dice{u64{seed} * 0x9E3779B97F4A7C15ull + 99};
  const f64 n = static_cast<f64>(out->size());
  for (u32 c = 0; c < claps; ++c) Claps(dice, static_cast<size_t>(dice.Unit() * n), out);
  for (u32 c = 0; c < calls; ++c) Call(dice, static_cast<size_t>(dice.Unit() * n), out);
}
