#include "audiobuild/resample.h"

#include <cmath>

namespace {
constexpr f64 kPi = 3.14159265358979323846;
constexpr int kZeroCrossings = 16;
}  // namespace

f64 Resample_Sin(f64 x) {
  // Into [-pi, pi], then to [-pi/2, pi/2] by symmetry; a Taylor series
  // there is exact to double rounding in 12 terms.
  const f64 turns = std::floor(x / (2.0 * kPi) + 0.5);
  x -= turns * 2.0 * kPi;
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const f64 x2 = x * x;
  f64 term = x, sum = x;
  for (int n = 1; n < 12; ++n) {
    term = -term * x2 / static_cast<f64>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

namespace {
f64 Cos(f64 x) { return Resample_Sin(x + kPi / 2); }
}  // namespace

std::vector<i16> Resample(const i16* samples, size_t count, u32 fromRate, u32 toRate) {
  if (fromRate == 0 || toRate == 0 || count == 0) return {};
  const u64 outCount = static_cast<u64>(count) * toRate / fromRate;
  std::vector<i16> out(static_cast<size_t>(outCount));
  if (fromRate == toRate) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = samples[i];
    return out;
  }
  // The cut-off as a fraction of the input's Nyquist frequency.
  const f64 cutoff = toRate < fromRate ? static_cast<f64>(toRate) / fromRate : 1.0;
  const f64 half = kZeroCrossings / cutoff;  // input samples each side
  const i64 reach = static_cast<i64>(std::ceil(half));
  const size_t taps = static_cast<size_t>(2 * reach);
  // An output sample's place falls on one of toRate / gcd phases between two
  // input samples, and its weights depend on that phase alone: each phase's
  // taps are worked out once, the first time it is met, with the run of taps
  // inside the window (the others are skipped, as they always were).
  u32 a = fromRate, b = toRate;
  while (b != 0) {
    const u32 r = a % b;
    a = b;
    b = r;
  }
  const u32 step = a, phases = toRate / step;
  constexpr u32 kMostPhases = 4096;
  struct Phase {
    bool ready = false;
    size_t first = 0, end = 0;  // the taps inside the window
  };
  const bool cached = phases <= kMostPhases;
  const size_t kept = cached ? phases : 1;
  std::vector<f64> table(kept * taps);
  std::vector<Phase> info(kept);
  const auto fill = [&](f64* weights, Phase* phase, u64 residue) {
    const f64 frac = static_cast<f64>(residue) / toRate;
    phase->first = taps;
    phase->end = 0;
    for (size_t i = 0; i < taps; ++i) {
      const f64 t = static_cast<f64>(static_cast<i64>(i) - reach + 1) - frac;  // distance in input samples
      if (t <= -half || t >= half) {
        weights[i] = 0.0;
        continue;
      }
      const f64 x = kPi * t * cutoff;
      const f64 sinc = t == 0.0 ? 1.0 : Resample_Sin(x) / x;
      const f64 w = 0.42 + 0.5 * Cos(kPi * t / half) + 0.08 * Cos(2.0 * kPi * t / half);
      weights[i] = sinc * w * cutoff;
      if (phase->first == taps) phase->first = i;
      phase->end = i + 1;
    }
    phase->ready = true;
  };
  for (u64 j = 0; j < outCount; ++j) {
    // The output sample's place in input samples: an integer and an exact
    // fraction, so no error builds up along the signal.
    const u64 num = j * fromRate;
    const i64 base = static_cast<i64>(num / toRate);
    const u64 residue = num % toRate;
    const size_t index = cached ? static_cast<size_t>(residue / step) : 0;
    f64* weights = table.data() + index * taps;
    Phase* phase = &info[index];
    if (!phase->ready || !cached) fill(weights, phase, residue);
    // Taps whose input sample lies outside the signal are skipped too.
    const i64 k0 = base - reach + 1;
    size_t first = phase->first, end = phase->end;
    if (k0 < 0 && static_cast<size_t>(-k0) > first) first = static_cast<size_t>(-k0);
    const i64 room = static_cast<i64>(count) - k0;
    if (room < static_cast<i64>(end)) end = room > 0 ? static_cast<size_t>(room) : 0;
    f64 sum = 0.0;
    for (size_t i = first; i < end; ++i) sum += weights[i] * samples[k0 + static_cast<i64>(i)];
    const f64 v = std::floor(sum + 0.5);
    out[j] = static_cast<i16>(v > 32767.0 ? 32767 : v < -32768.0 ? -32768 : v);
  }
  return out;
}
