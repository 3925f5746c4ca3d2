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
  for (u64 j = 0; j < outCount; ++j) {
    // The output sample's place in input samples: an integer and an exact
    // fraction, so no error builds up along the signal.
    const u64 num = j * fromRate;
    const i64 base = static_cast<i64>(num / toRate);
    const f64 frac = static_cast<f64>(num % toRate) / toRate;
    f64 sum = 0.0;
    for (i64 k = base - reach + 1; k <= base + reach; ++k) {
      const f64 t = static_cast<f64>(k - base) - frac;  // distance in input samples
      if (t <= -half || t >= half) continue;
      const f64 a = kPi * t * cutoff;
      const f64 sinc = t == 0.0 ? 1.0 : Resample_Sin(a) / a;
      const f64 w = 0.42 + 0.5 * Cos(kPi * t / half) + 0.08 * Cos(2.0 * kPi * t / half);
      const f64 weight = sinc * w * cutoff;
      if (k >= 0 && k < static_cast<i64>(count)) sum += weight * samples[k];
    }
    const f64 v = std::floor(sum + 0.5);
    out[j] = static_cast<i16>(v > 32767.0 ? 32767 : v < -32768.0 ? -32768 : v);
  }
  return out;
}
