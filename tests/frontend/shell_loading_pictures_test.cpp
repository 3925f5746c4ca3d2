// The playoffs loading page drawn from the in-game movie's source, as a
// player sees it while a playoff game loads: the round, the series status,
// the two clubs with their records and the series' games. The picture is
// pinned by its hash (the PNG of one that differs is written to the build's
// test folder).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "frontend/dmv_host.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "movie_fixtures.h"
#include "movie_pictures.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "playoffs_fixture.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/playoff_games.h"
#include "season/series.h"

namespace {

constexpr u64 kPlayoffsPageHash = 0xdea67e03f5a9cc33ull;

// The loading pages' host: the movie host's requests, the playoffs page's
// texts from the shell's loading handler.
void* LoadingHost(const ScreenMessage& m) {
  if (m.menu == SYM_Loading_Playoffs_Menu) return Shell_MatchupScreenHandler(m);
  return DMV_HostHandler(m);
}
constexpr ScreenSet kInGameSet = {"INGAME", LoadingHost, RESOURCE_MOVIE_INGAME, 0};

class LoadingPictures : public testing::Test {
 protected:
  // The movie is compiled before the suite makes any object of the kit.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/ingame.movie.txt",
                                   MovieBuild_HostReader(), &sInGame, &error))
        << error;
  }
  void SetUp() override {
    arena_.resize(4 << 20);
    previousPool_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "LoadingPictures", arena_.data(), static_cast<u32>(arena_.size()), 16, 0);
    Mem_SetCurrentPool(&pool_);
    KitStream s;
    Kit_StreamInitMemory(&s, sInGame.txd.data(), static_cast<u32>(sInGame.txd.size()));
    u32 length = 0;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr));
    dict_ = Kit_TexDictStreamRead(&s, length);
    ASSERT_NE(dict_, nullptr);
    slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_INGAME);
    ASSERT_NE(slot_, nullptr);
    savedSlot_ = *slot_;
    slot_->data = sInGame.data.data();
    slot_->size = static_cast<u32>(sInGame.data.size());
    slot_->texDict = dict_;
  }
  void TearDown() override {
    Screen_Shutdown();
    if (slot_) *slot_ = savedSlot_;
    if (dict_) Kit_TexDictDestroy(dict_);
    if (previousPool_) Mem_SetCurrentPool(previousPool_);
    Playoffs_Detach();
  }

  static inline MovieBuildOutput sInGame;
  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previousPool_ = nullptr;
  KitTexDictionary* dict_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
};

// An LCS at 2-1 for the home club, three games played (2-3-2: the Reds at
// home in games 1, 2, 6 and 7).
TEST_F(LoadingPictures, ThePlayoffsPageShowsTheSeriesAsItsGolden) {
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto club = [&](i32 t, const char* name, i16 wins, i16 losses) {
    u8* r = teams.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(t) * TEAM_RECORD_SIZE;
    std::memcpy(r + TR_NAME, name, std::strlen(name));
    WriteLE16(r + TR_WINS, static_cast<u16>(wins));
    WriteLE16(r + TR_LOSSES, static_cast<u16>(losses));
  };
  club(4, "Reds", 98, 64);
  club(11, "Blues", 91, 71);
  // The table's first load keeps a sort list for the rest of the run.
  static std::vector<u8> heap(4096);
  static MemPool listPool{};
  if (!listPool.name) Mem_InitPool(&listPool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(&listPool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(&pool_);
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 11);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 4);
  pregame[PREGAME_OFFSET_GAME_MODE] = 3;

  PlayoffsFixture playoffs({20, 21, 11, 22, 23, 4, 24, 25});
  playoffs.Place(5, 1);  // the Reds, the better place
  PlayoffSeries series{};
  series.word[0] = -1;
  series.word[1] = 5;
  series.word[2] = 2;
  const i32 runs[3][2] = {{5, 3}, {4, 2}, {0, 6}};
  for (i32 g = 0; g < 3; ++g) {
    series.word[5 + g] = runs[g][0];
    series.word[12 + g] = runs[g][1];
  }
  series.word[PLAYOFF_SERIES_WORD_LENGTH] = 7;
  series.word[PLAYOFF_SERIES_WORD_PLAYED] = 3;
  playoffs.Install(1, series);

  MovieTestCamera camera;
  Screen_Shutdown();
  Screen_RequestLoad(kInGameSet.name, kInGameSet.handler, &kInGameSet);
  for (int i = 0; i < 10 && !Screen_GetCurrent(); ++i) Screen_Update(1.0f / 60.0f);
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  Screen_GotoMenu(nullptr, SYM_Loading_Playoffs_Menu);
  for (int i = 0; i < 30; ++i) Screen_Update(1.0f / 60.0f);
  EXPECT_EQ(Shell_IsMatchupShowing(), 1) << "the page was built";
  ASSERT_TRUE(camera.Draw());
  const u64 hash = camera.Hash();
  if (hash != kPlayoffsPageHash) camera.Hash("loading_playoffs_page");
  EXPECT_EQ(hash, kPlayoffsPageHash) << std::hex << "0x" << hash
                                     << ": the picture is loading_playoffs_page.png in the build's test folder";
  Shell_SetMatchupShowing(0);
  pregame[PREGAME_OFFSET_GAME_MODE] = 0;
}

}  // namespace
