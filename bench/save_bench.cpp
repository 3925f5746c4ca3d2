// The save system's per-frame work: the checksum's 8,192-byte step, and the
// settings file laid out (the autosave's first frame) and applied (the
// autoload's last), with the sample's ten profiles.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_league.h"
#include "cardbuild.h"
#include "frontend/pregame.h"
#include "leaguegen.h"
#include "platform/memcard.h"
#include "save/cardformat.h"
#include "save/save_menus.h"
#include "save/saveflow.h"
#include "save/stickyram.h"
#include "screens/boxscore.h"
#include "screens/listview.h"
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

// A load's work after its checksum: every owner's check of a full image of
// a 750-player league and the apply (the copy and the re-derive).
void BM_LoadCheckAndApply(benchmark::State& state) {
  static std::vector<u8> heap(8u << 20);
  static MemPool pool;
  Bench_LoadLeague(heap, &pool, "SSSSSMMMMMMM");
  Pregame_SetRecord(nullptr);
  std::vector<u8> image(StickyRam_GetImage(), StickyRam_GetImage() + CARD_GAME_SAVE_BYTES);
  std::memcpy(image.data() + SAVEGAME_CHECK_FROM, Pregame_GetSettings(), PREGAME_SIZE);
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveGame_CheckAndApplyImage(image.data(), static_cast<u32>(image.size()), SAVEKIND_LOAD));
}
BENCHMARK(BM_LoadCheckAndApply)->Unit(benchmark::kMillisecond);

// One frame of a save screen over a card of 25 saves: the card's poll, the
// fields the page asks for, and the list's text.
void BM_SaveScreenFrame(benchmark::State& state) {
  McCard_UseMemory(true);
  CardBuildSpec spec;
  CardBuild_AddDefaultSaves(&spec, 'S', 25, 4096);
  CardBuild_Write(spec, nullptr);
  MemCard_ResetLayer();
  MemCard_Init(1, 0);
  MemCard_Poll(1);
  SaveGame_RebuildSaveList(SAVEKIND_SEASON);
  ListView_Open(0, SYM_Season_Save_Menu, 0);
  const u16 fields[] = {SYM_StatName_Field, SYM_StatsBotmA_Field, SYM_BlocksAvailable_Field, SYM_Memory_Field,
                        SYM_Date_Field,     SYM_Size_Field,       SYM_StatsTopA_Field};
  static char out[LIST_TEXT_BYTES];
  for (auto _ : state) {
    ScreenMessage frame{SYM_startOfFrame, 0, SYM_Season_Save_Menu, 0, 1.0f / 60.0f, 0, nullptr};
    SaveGame_MenuHandler(frame);
    for (u16 f : fields) {
      ScreenMessage m{SYM_stringDataRequest, f, SYM_Season_Save_Menu, 0, 1.0f / 60.0f, 0, nullptr};
      benchmark::DoNotOptimize(SaveGame_MenuHandler(m));
    }
    StatTable_SaveListText(out, sizeof out, ListView_GetSlot(0), SYM_StatsDisp_Field);
    benchmark::DoNotOptimize(out);
  }
  McCard_Reset();
}
BENCHMARK(BM_SaveScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
