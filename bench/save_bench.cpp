// The save system's per-frame work: the checksum's 8,192-byte step, and the
// settings file laid out (the autosave's first frame) and applied (the
// autoload's last), with the sample's ten profiles.
#include <benchmark/benchmark.h>

#include <vector>

#include "leaguegen.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/savegame.h"
#include "screens/profile.h"

namespace {

void LoadProfiles() {
  const std::vector<u8> users = LeagueGen_BuildUserRecords(10);
  UserRec_LoadImage(users.data(), static_cast<u32>(users.size()));
}

void BM_Crc32Step(benchmark::State& state) {
  std::vector<u8> data(SAVEGAME_CHECK_STEP, 0);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i * 31);
  u32 value = SAVEGAME_CRC_START;
  for (auto _ : state) {
    value = SaveGame_Crc32(value, data.data(), static_cast<i32>(data.size()));
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<i64>(data.size()));
}
BENCHMARK(BM_Crc32Step);

void BM_SettingsFileFill(benchmark::State& state) {
  LoadProfiles();
  std::vector<u8> file(SaveGame_SettingsFileSize());
  for (auto _ : state) {
    SaveGame_FillSettingsFile(file.data(), static_cast<u32>(file.size()));
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_SettingsFileFill);

// The apply with its own whole-file check (the flow's last frame applies
// without it: an upper bound).
void BM_SettingsFileApply(benchmark::State& state) {
  LoadProfiles();
  std::vector<u8> file(SaveGame_SettingsFileSize());
  SaveGame_FillSettingsFile(file.data(), static_cast<u32>(file.size()));
  SaveGame_WriteCheckWord(file.data(), SaveGame_CheckWord(file.data(), static_cast<u32>(file.size())));
  for (auto _ : state) benchmark::DoNotOptimize(SaveGame_ApplySettingsFile(file.data(), static_cast<u32>(file.size())));
}
BENCHMARK(BM_SettingsFileApply);

}  // namespace
