// A deterministic windowed-sinc resampler: every weight is computed with
// our own sine (additions, multiplications and divisions only, so no
// library routine chosen by the processor changes a bit), 16 zero
// crossings each side under a Blackman window, the cut-off at the lower of
// the two rates' Nyquist frequencies.
#pragma once

#include <vector>

#include "platform/types.h"

// Resamples count samples from `fromRate` to `toRate` Hz (both 1-384000);
// the result holds count x toRate / fromRate samples (rounded down).
std::vector<i16> Resample(const i16* samples, size_t count, u32 fromRate, u32 toRate);
// The sine the resampler uses (and the tests' tone makers).
f64 Resample_Sin(f64 x);
