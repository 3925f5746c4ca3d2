// The ballpark's sound per update and at load: the crowd's update with a
// reaction loop playing (goal <= 2 us a step, with the organ's update), a
// dispatch through a full list of eight listeners (<= 0.3 us) and the
// packing of the organ's 10,151 cues (<= 1 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/mem.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "platform/sys.h"
#include "sound/audio_listener.h"
#include "sound/ballpark.h"
#include "sound/crowd.h"
#include "sound/organpa.h"
#include "sound/sound.h"

namespace {

// Google Benchmark may call a benchmark function several times, so the flag lets the sound start
// just once. The arena and the pool are static because the pool stays current after this returns.
void StartSound() {
  static std::vector<u8> arena(4u << 20);
  static MemPool pool;
  static bool started = false;
  if (started) return;
  started = true;
  Sys_SetTraceEnabled(false);
  Mem_InitPool(&pool, "CrowdBench", arena.data(), static_cast<u32>(arena.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  Audio_Startup();
  Audio_InitPlayers();
}

void BM_CrowdAndOrganUpdate(benchmark::State& state) {
  StartSound();
  static GameSettings settings{};
  settings.word[GAMESETTINGS_WORD_INNINGS] = 9;
  gGame.settings = &settings;
  gGame.inning = 7;
  gGame.half = 1;
  Crowd_TestReset();
  Crowd_PlayLoop(34, 0.7f);
  for (auto _ : state) {
    Crowd_Update(1.0f / 60.0f);
    OrganPA_Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(Crowd_GetState()->bias);
  }
  // Later benchmarks find no settings here, as the next run sets the pointer again.
  gGame.settings = nullptr;
}
BENCHMARK(BM_CrowdAndOrganUpdate);

// Hands the incoming result back unchanged, so the time measured is the dispatch and the virtual
// calls.
class Quiet final : public AudioEventListener {
 public:
  explicit Quiet(i32 p) : prio_(p) {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    benchmark::DoNotOptimize(m->code);
    return current;
  }
  i32 priority() override { return prio_; }

 private:
  i32 prio_;
};

void BM_DispatchThroughEightListeners(benchmark::State& state) {
  static Quiet listeners[8] = {Quiet(1), Quiet(2), Quiet(3), Quiet(4), Quiet(5), Quiet(6), Quiet(7), Quiet(8)};
  // A fresh list each run, so that the static listeners are not added twice to the same one.
  AudioListenerList list{};
  for (Quiet& q : listeners) Audio_AddListener(&list, &q);
  const EventMessage message = {24, 0, 1};
  for (auto _ : state) benchmark::DoNotOptimize(Audio_DispatchToListeners(&list, &message, AudioEventResult{}));
}
BENCHMARK(BM_DispatchThroughEightListeners);

// Builds cue records of 12 bytes: start sector, length in bytes and four bytes left zero.
void BM_PackTheCueTable(benchmark::State& state) {
  std::vector<u8> records(ORGANPA_CUES * ORGANPA_RECORD_BYTES);
  u32 sector = 0;
  for (u32 c = 0; c < static_cast<u32>(ORGANPA_CUES); ++c) {
    // Lengths run from 20,000 to 59,999 bytes.
    const u32 length = 20000 + (c * 7919u) % 40000;
    WriteLE32(&records[c * 12], sector);
    WriteLE32(&records[c * 12 + 4], length);
    // Each cue starts on a whole sector: cue 0 has 20,000 bytes and takes 10 sectors, cue 1 has
    // 27,919 and takes 14, so cue 2 starts at sector 24.
    sector += (length + 2047) / 2048;
  }
  std::vector<u8> table(ORGANPA_TABLE_BYTES);
  for (auto _ : state) {
    // The size passed is the end of the last cue's last sector, so every cue lies inside it.
    benchmark::DoNotOptimize(
        OrganPA_PackCues(records.data(), ORGANPA_CUES, static_cast<u64>(sector) * 2048, table.data()));
  }
}
BENCHMARK(BM_PackTheCueTable)->Unit(benchmark::kMicrosecond);

}  // namespace
