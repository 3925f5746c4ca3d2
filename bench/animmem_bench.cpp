// The game's animation preload on the sample disc: after the residency reset
// a game start makes, Anim_PreloadGameMotions decodes its 78 motions into
// the resource buffer. Target: under 5 ms a pass on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "anim/animdata.h"
#include "base/mem.h"
#include "disc/skyfs.h"
#include "platform/cdvd.h"
#include "platform/sys.h"

namespace {

struct SampleBanks {
  std::vector<u8> arena;
  MemPool heap{};
  bool ok = false;

  SampleBanks() {
    arena.assign(10u << 20, 0);
    Mem_InitPool(&heap, "DRAM", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    Mem_SetCurrentPool(&heap);
    Sys_SetTraceEnabled(false);
    std::string path = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
    if (!Cdvd_OpenImage(path.c_str())) return;
    IsoCache_Build("cdrom0:\\");
    SkyFS_Init();
    Anim_InitPermanent();
    for (i32 step = 0; (step = Anim_LoadDataStep(step)) != 0;) SkyFS_Drain();
    Anim_InitMatrixStack();
    ok = true;
  }
};

void BM_PreloadGameMotions(benchmark::State& state) {
  static SampleBanks banks;
  if (!banks.ok) {
    state.SkipWithError("the sample disc cannot be opened");
    return;
  }
  AnimPreloadRecord record{};
  for (auto _ : state) {
    state.PauseTiming();
    Anim_ResetResidency();
    state.ResumeTiming();
    Anim_PreloadGameMotions(&record);
    benchmark::DoNotOptimize(record.bytes);
  }
  state.counters["motions"] = record.count;
  state.counters["decoded"] = benchmark::Counter(static_cast<double>(record.bytes) * state.iterations(),
                                                 benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_PreloadGameMotions)->Unit(benchmark::kMillisecond);

}  // namespace
