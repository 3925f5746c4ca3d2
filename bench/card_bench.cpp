// The memory card's polls and listing: an unforced poll that is not due,
// a due poll on the folder card, and listing a folder card of 25 saves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "cardbuild.h"
#include "platform/clock.h"
#include "platform/memcard.h"
#include "save/memcard.h"

namespace {

std::string FolderCard(int saves) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/card_bench_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  Clock_SetVirtual(true);
  CardBuildSpec spec;
  CardBuild_AddDefaultSaves(&spec, 'F', saves, 4096);
  CardBuild_Write(spec, dir.c_str());
  MemCard_ResetLayer();
  MemCard_Init(1, 0);
  MemCard_Poll(1);
  return dir;
}

void BM_PollNotDue(benchmark::State& state) {
  const std::string dir = FolderCard(1);
  for (auto _ : state) {
    // Calls 1-9 after a due one are not due; the tenth (due) is not timed.
    for (int i = 0; i < 9; ++i) benchmark::DoNotOptimize(MemCard_Poll(0));
    state.PauseTiming();
    MemCard_Poll(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 9);
  McCard_Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PollNotDue);

void BM_PollDueFolder(benchmark::State& state) {
  const std::string dir = FolderCard(25);
  for (auto _ : state) benchmark::DoNotOptimize(MemCard_Poll(1));
  McCard_Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PollDueFolder);

void BM_ListFolder25(benchmark::State& state) {
  const std::string dir = FolderCard(25);
  for (auto _ : state) {
    MemCardListEntry e;
    int n = 0;
    const int h = MemCard_ListFirst(0, &e);
    if (h > 0)
      for (n = 1; MemCard_ListNext(h, &e);) ++n;
    MemCard_ListEnd(1);
    if (n != 25) state.SkipWithError("the card does not list 25 saves");
  }
  McCard_Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListFolder25);

}  // namespace
