// The engine core's hot helpers: matrix products and quaternion work of the
// animation and camera code, the generator's raw draw, and the formatting
// of a statistics line.
#include <benchmark/benchmark.h>

#include "base/math.h"
#include "base/rand.h"
#include "base/str_format.h"

// Times five helpers, one call per iteration, each on a small input of its own. Results go through
// DoNotOptimize so that the compiler cannot drop the work, and the two matrix benches add
// ClobberMemory so that the writes to the output matrix count as seen. No state passes from one
// benchmark to another.
static void BM_Mat4_Multiply(benchmark::State& state) {
  Mat4 a, b, out;
  Mat4_FromEulerTranslation(&a, Vec3{1, 2, 3}, 0.1f, 0.2f, 0.3f);
  Mat4_FromEulerTranslation(&b, Vec3{-4, 5, 6}, 0.7f, -0.4f, 1.1f);
  for (auto _ : state) {
    Mat4_Multiply(&out, a, b);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Mat4_Multiply);

static void BM_Quat_Slerp(benchmark::State& state) {
  Quat a, b, out;
  Quat_FromZAngle(&a, 0.2f);
  Quat_FromZAngle(&b, 1.9f);
  f32 t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Quat_Slerp(&out, a, b, t));
    // Sweeps t from 0 to about 1 in roughly a thousand steps, so the mean covers the whole range
    // and not one favourable value.
    t = t < 1.0f ? t + 0.001f : 0.0f;
  }
}
BENCHMARK(BM_Quat_Slerp);

static void BM_Mat4_FromQuatTranslation(benchmark::State& state) {
  // Unit length: the squares of x, y and z sum to 0.14, and w is the square root of 0.86.
  Quat q{0.1f, 0.2f, 0.3f, 0.927362f};
  Mat4 m;
  for (auto _ : state) {
    Mat4_FromQuatTranslation(&m, q, Vec3{1, 2, 3});
    benchmark::DoNotOptimize(m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Mat4_FromQuatTranslation);

static void BM_Rand_Next(benchmark::State& state) {
  RandGen g;
  Rand_Seed(&g, 12345);
  for (auto _ : state) benchmark::DoNotOptimize(Rand_Next(&g));
}
BENCHMARK(BM_Rand_Next);

static void BM_Str_FormatStatsLine(benchmark::State& state) {
  char line[96];
  for (auto _ : state) {
    const int n = Str_Format(line, sizeof line, "%-16s %3d %4d %3d %4.3f %4.3f %2d %3d", "Batter Name", 152, 588,
                             171, 0.291, 0.412, 27, 96);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_Str_FormatStatsLine);
