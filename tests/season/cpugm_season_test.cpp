// The computer general managers over a headless season of the sample
// league (tools/seasonsim): their moves by row as the news records them,
// the call-ups, signings and manager changes, at most six rumours, and
// every club legal at the end. Prints the figures. Skipped while the quick
// simulation cannot finish a game.
#include <gtest/gtest.h>

#include <cstdio>

#include "league/news.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season_driver.h"

namespace {

TEST(CpuGMSeason, TheGeneralManagersMoveWithinTheirRules) {
  const SeasonDriverResult r = SeasonDriver_RunSeason(2);
  if (r.simulationMissing) GTEST_SKIP() << "the quick simulation leaves its games unfinished";
  ASSERT_EQ(r.failure, nullptr) << r.failure;
  const u8* record = Season_GetRecord();
  const u8* ring = Season_GetNewsBuffer();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(ring, nullptr);
  // The ring from its oldest entry to its newest.
  i32 moves[4] = {}, calledUp = 0, sentDown = 0, signed_ = 0, hired = 0, rumours = 0, entries = 0;
  const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX);
  for (u32 i = ReadLE32(ring + NEWS_OLDEST_INDEX); i != write; i = (i + 1) % NEWS_SLOTS, ++entries) {
    const NewsEntry* e = News_GetSlot(i);
    const i32 kind = ReadLE16(e->kind), value = static_cast<i32>(ReadLE32(e->value));
    if (kind == 11) {
      ASSERT_TRUE(value >= 0 && value <= 3) << value;
      ++moves[value];
      EXPECT_TRUE(e->team >= 0 && e->team < 30) << "the move names its club";
    }
    calledUp += kind == 7;
    sentDown += kind == 8;
    signed_ += kind == 4;
    hired += kind == 13;
    rumours += kind == 17;
  }
  const i32 rumourCount = static_cast<i32>(ReadLE32(record + SEASON_TRADING_BLOCK_NEWS));
  EXPECT_LE(rumourCount, 6);
  EXPECT_LE(rumours, rumourCount);
  EXPECT_GT(moves[0] + moves[1] + moves[2] + moves[3], 0) << "losing clubs' managers lose patience";
  EXPECT_EQ(moves[0], 0) << "no coaching outside a franchise";
  for (i32 t = 0; t < 30; ++t) {
    EXPECT_EQ(Roster_IsMajorRosterValid(t), 1) << "club " << t;
    EXPECT_LE(static_cast<i8>(TeamDB_GetTeam(t)[TR_FRUSTRATION]), 127);
  }
  std::printf("general managers over a season (seed 2, %d news entries kept): moves by row %d %d %d %d, "
              "called up %d, sent down %d, signed %d, managers hired %d, rumours %d\n",
              entries, moves[0], moves[1], moves[2], moves[3], calledUp, sentDown, signed_, hired, rumourCount);
}

}  // namespace
