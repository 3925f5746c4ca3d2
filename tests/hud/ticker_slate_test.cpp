// The ticker's slate before an exhibition over the sample league: every
// made-up game is simulated to a final.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../tools/seasonsim/seasonsim.h"
#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "season/sim.h"
#include "season/sim_local.h"

namespace {

class TickerSlateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Mem_GetCurrentPool();
    std::string error;
    ASSERT_TRUE(SeasonSim_LoadSampleLeague(&error)) << error;
    block_.assign(TICKER_BLOCK_SIZE, 0);
    Ticker_UseBlock(block_.data());
  }
  void TearDown() override {
    Ticker_UseBlock(nullptr);
    Sim_SetData(nullptr);
    Sim_ForgetTables();
    Stadium_ForgetDB();
    TeamDB_Forget();
    std::memset(&gGameStats, 0, sizeof gGameStats);  // the last simulated game
    StatsDB_ForgetForTests();
    Event_Init();
    Pregame_SetRecord(nullptr);
    Mem_SetCurrentPool(saved_);
  }
  std::vector<u8> block_;
  MemPool* saved_ = nullptr;
};

TEST_F(TickerSlateTest, BeforeAnExhibitionTheSlateIsFourteenFinals) {
  u8* pregame = Pregame_GetSettings();
  pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  WriteLE32(pregame + PREGAME_OFFSET_INNINGS, 3);
  Rand_Seed(&gRandSecond, 9);
  Ticker_BuildEntries(3, 7);  // two clubs of one league
  ASSERT_EQ(Ticker_GetEntryCount(), 14);
  for (i32 i = 0; i < 14; ++i) {
    const u8* e = Ticker_GetEntry(i);
    ASSERT_NE(e, nullptr) << i;
    const i32 innings = TickerEntry_Innings(e);
    EXPECT_GE(innings, 9) << "game " << i;
    EXPECT_NE(TickerEntry_Runs(e, 0, innings), TickerEntry_Runs(e, 1, innings)) << "game " << i << " has a winner";
  }
  // The last game's box score is still the current one: its line score
  // adds up to its runs.
  const u8* last = Ticker_GetEntry(13);
  const i32 innings = TickerEntry_Innings(last);
  EXPECT_EQ(TickerEntry_Runs(last, 0, innings), GStats_GetTeamRuns(0));
  EXPECT_EQ(TickerEntry_Runs(last, 1, innings), GStats_GetTeamRuns(1));
  EXPECT_EQ(Event_GetListenerCount(), 0);
}

}  // namespace
