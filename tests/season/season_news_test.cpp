// The news ring as the news pages and the ticker walk it: the filter
// categories, the team test and the walk from the newest entry.
#include <string>

#include "league/news.h"
#include "season_support.h"

namespace {

class SeasonNewsTest : public SeasonTest {};

TEST_F(SeasonNewsTest, EveryFilterTakesTheKindsOfItsRow) {
  // filter -> kinds it shows, and one it does not
  const struct {
    i32 filter;
    std::vector<i32> kinds;
    i32 outside;
  } rows[] = {
      {0, {0, 11, 17, 115, 117, 0xFFFE}, -1},
      {1, {1, 2}, 3},
      {2, {3, 5}, 4},
      {3, {7, 8}, 9},
      {4, {4, 6, 9, 15, 16}, 5},
      {5, {12, 13, 14}, 11},
      {6, {10}, 11},
      {7, {20}, 21},
      {8, {105, 106, 107, 108, 109, 110}, 104},
      {9, {21, 50, 97}, 98},
      {10, {18, 19, 98, 99, 100, 101, 102, 103, 104, 111, 112, 113, 114}, 115},
  };
  SeasonFixture_SetNewsIndexes(1, 0);
  NewsEntry* e = SeasonFixture_PutNews(0, 0, 6);
  for (const auto& r : rows) {
    Season_SetNewsFilter(r.filter);
    EXPECT_EQ(Season_GetNewsFilter(), r.filter);
    for (const i32 kind : r.kinds) {
      WriteLE16(e->kind, static_cast<u16>(kind));
      EXPECT_EQ(News_MatchesFilter(e, 6, 0), 1) << "filter " << r.filter << " kind " << kind;
      EXPECT_EQ(Season_FindNewsEntry(0, 43, 0), e) << "filter " << r.filter << " kind " << kind;
    }
    if (r.outside < 0) continue;
    WriteLE16(e->kind, static_cast<u16>(r.outside));
    EXPECT_EQ(News_MatchesFilter(e, 6, 0), 0) << "filter " << r.filter << " kind " << r.outside;
    EXPECT_EQ(Season_FindNewsEntry(0, 43, 0), nullptr) << "filter " << r.filter << " kind " << r.outside;
  }
  // Filters past the last show nothing.
  WriteLE16(e->kind, 1);
  for (const i32 filter : {11, 200}) {
    Season_SetNewsFilter(filter);
    EXPECT_EQ(News_MatchesFilter(e, 43, 1), 0) << filter;
  }
}

TEST_F(SeasonNewsTest, TheTeamTestAndTheLeagueWideHeadlines) {
  // kind, the entry's team, asked for team, league-wide -> passes
  const struct {
    i32 kind, team, asked, leagueWide, passes;
  } cases[] = {
      {101, 9, 4, 1, 1},  // another club's no-hitter on a single club's list
      {101, 9, 4, 0, 0},
      {105, 9, 4, 1, 0},  // a Player of the Week is not a headline
      {106, 9, 4, 1, 0},
      {17, 9, 4, 1, 1},   {104, 9, 4, 1, 1}, {110, 9, 4, 1, 1}, {103, 9, 4, 1, 0},
      {1, 4, 4, 0, 1},    // the club's own news
      {1, 9, 43, 0, 1},   // every club
      {1, -1, -1, 0, 1},  // a free agent's news on the free agents' list
  };
  SeasonFixture_SetNewsIndexes(1, 0);
  for (const auto& c : cases) {
    const NewsEntry* e = SeasonFixture_PutNews(0, c.kind, c.team);
    EXPECT_EQ(News_MatchesFilter(e, c.asked, c.leagueWide), c.passes)
        << "kind " << c.kind << " of team " << c.team << " for " << c.asked << " league-wide " << c.leagueWide;
  }
}

// Appended news fills the ring; once it is full each new entry moves the
// oldest on, and the newest is always entry 0 of the walk.
TEST_F(SeasonNewsTest, AFullRingKeepsTheNewestFirst) {
  SeasonFixture season;
  season.Attach();
  News_ResetRing();
  EXPECT_EQ(Season_FindNewsEntry(0, 43, 0), nullptr) << "an empty ring";
  EXPECT_EQ(ReadLE16(News_GetSlot(7)->kind), 0xFFFE);
  EXPECT_EQ(static_cast<i32>(ReadLE32(News_GetSlot(7)->id)), -1);
  const u8* ring = Season_GetNewsBuffer();
  for (i32 n = 0; n < 2100; ++n) {
    Franchise_AddNewsEntry(101, season.Record() + SEASON_TODAY, nullptr, n);
    const NewsEntry* newest = Season_FindNewsEntry(0, 43, 0);
    ASSERT_NE(newest, nullptr);
    ASSERT_EQ(static_cast<i32>(ReadLE32(newest->value)), n);
  }
  const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX), oldest = ReadLE32(ring + NEWS_OLDEST_INDEX);
  EXPECT_EQ(write, 2100u % 2048u);
  EXPECT_EQ(oldest, (write + 1) % 2048u);
  // 2047 entries: the last one found is the oldest.
  EXPECT_EQ(static_cast<i32>(ReadLE32(Season_FindNewsEntry(2046, 43, 0)->value)), 2100 - 2047);
  EXPECT_EQ(Season_FindNewsEntry(2047, 43, 0), nullptr);
}

// The walk goes back from the entry before the write index, wraps from the
// first entry to the last, and ends after the oldest.
TEST_F(SeasonNewsTest, TheWalkWrapsAndEndsAtTheOldest) {
  for (u32 i = 0; i < NEWS_SLOTS; ++i) SeasonFixture_PutNews(i, 1, static_cast<i32>(i % 30), 3, 5, static_cast<i32>(i));
  const auto ids = [](i32 team) {
    std::vector<i32> out;
    for (i32 n = 0;; ++n) {
      const NewsEntry* e = Season_FindNewsEntry(n, team, 0);
      if (!e) return out;
      out.push_back(static_cast<i32>(ReadLE32(e->id)));
    }
  };
  SeasonFixture_SetNewsIndexes(0, 2045);  // write at 0: the walk starts at the last entry
  EXPECT_EQ(ids(43), (std::vector<i32>{2047, 2046, 2045}));
  SeasonFixture_SetNewsIndexes(2, 2046);
  EXPECT_EQ(ids(43), (std::vector<i32>{1, 0, 2047, 2046}));
  EXPECT_EQ(ids(6), (std::vector<i32>{2046})) << "2046 is team 6's";
  SeasonFixture_SetNewsIndexes(5, 5);
  EXPECT_TRUE(ids(43).empty()) << "write = oldest: empty";
  SeasonFixture_SetNewsIndexes(2048, 0);
  EXPECT_TRUE(ids(43).empty()) << "an index outside the ring walks nothing";
}

}  // namespace
