// Series statistics: the seeds' lines and team totals of a series, the
// sort, and the four trophy pages (pinned as golden positioned text in
// tests/season/golden/playoffs_pages.txt; VARDLE_UPDATE_GOLDEN=1 rewrites
// it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "playoffs_support.h"

namespace {

const std::string kGolden = VARDLE_SOURCE_DIR "/tests/season/golden/playoffs_pages.txt";

// Positioned text written readably: [>n] a move, [cN] a colour, | a line.
std::string Readable(const char* text) {
  std::string s;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    char b[16];
    if (*p == 1 && p[1]) {
      std::snprintf(b, sizeof b, "[>%d]", static_cast<i8>(*++p));
      s += b;
    } else if (*p == 3 && p[1]) {
      std::snprintf(b, sizeof b, "[c%d]", *++p);
      s += b;
    } else if (*p == '\n') {
      s += '|';
    } else if (*p < 32) {
      std::snprintf(b, sizeof b, "[\\x%02x]", *p);
      s += b;
    } else {
      s += static_cast<char>(*p);
    }
  }
  return s;
}

class PlayoffsStatsTest : public PlayoffsPlayTest {
 protected:
  // A batter's game: at-bats, hits, doubles, home runs, walks, RBI.
  static void Bat(i32 side, i32 id, i32 ab, i32 h, i32 d, i32 hr, i32 bb = 0, i32 rbi = 0) {
    GamePlayerLine* l = Line(side, id);
    l->b[GPL_AT_BATS] = static_cast<u8>(ab);
    l->b[GPL_HITS] = static_cast<u8>(h);
    l->b[GPL_DOUBLES] = static_cast<u8>(d);
    l->b[GPL_HOME_RUNS] = static_cast<u8>(hr);
    l->b[GPL_WALKS] = static_cast<u8>(bb);
    l->b[GPL_RBI] = static_cast<u8>(rbi);
    l->b[GPL_RUNS] = static_cast<u8>(hr);
  }
  // A pitcher's game: win, whole innings, outs, runs allowed, strikeouts.
  static void Pitch(i32 side, i32 id, i32 win, i32 ip, i32 outs, i32 runs, i32 so) {
    GamePlayerLine* l = Line(side, id);
    l->b[GPL_WIN] = static_cast<u8>(win);
    l->b[GPL_INNINGS] = static_cast<u8>(ip);
    l->b[GPL_OUTS] = static_cast<u8>(outs);
    l->b[GPL_RUNS_ALLOWED] = static_cast<u8>(runs);
    l->b[GPL_STRIKEOUTS_PITCHED] = static_cast<u8>(so);
    l->b[GPL_AB_AGAINST] = static_cast<u8>(3 * ip + outs);
    l->b[GPL_HITS_ALLOWED] = static_cast<u8>(runs + 1);
  }
  static const u8* LineOf(i32 seed, i32 id) {
    const u8* block = Playoffs_GetStatsBlock(seed);
    for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) {
      const u8* line = block + SERIES_STATS_LINES + k * SERIES_STAT_LINE_SIZE;
      if (static_cast<i16>(ReadLE16(line)) == id) return line;
    }
    return nullptr;
  }
  static i32 LinesUsed(i32 seed) {
    i32 n = 0;
    for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k)
      n += ReadLE16(Playoffs_GetStatsBlock(seed) + SERIES_STATS_LINES + k * SERIES_STAT_LINE_SIZE) != 0;
    return n;
  }
  static std::string Page(i32 page, i32 seed) {
    char text[2048];
    SeriesPage_Build(page, seed, text, sizeof text);
    return Readable(text);
  }
  // Three games of the National League club (seed 0) in a fixed series.
  void PlayFixedSeries() {
    const struct {
      i32 ab, h, d, hr, bb, rbi;
    } bats[3][3] = {
        {{4, 2, 1, 1, 0, 2}, {3, 0, 0, 0, 1, 0}, {4, 1, 0, 0, 0, 1}},
        {{4, 1, 0, 0, 1, 0}, {4, 3, 1, 1, 0, 3}, {3, 1, 0, 0, 0, 0}},
        {{5, 2, 0, 1, 0, 1}, {4, 1, 1, 0, 0, 1}, {2, 0, 0, 0, 2, 0}},
    };
    for (i32 g = 0; g < 3; ++g) {
      Box(kNational, 4, kAmerican, 2);
      for (i32 k = 0; k < 3; ++k)
        Bat(0, 111 + k, bats[g][k].ab, bats[g][k].h, bats[g][k].d, bats[g][k].hr, bats[g][k].bb, bats[g][k].rbi);
      Pitch(0, 101 + (g % 2), 1, 7 - g, g, g + 1, 6 - g);
      Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
    }
  }
};

// One line per player over the games; none for one who never played; the
// team totals add every game.
TEST_F(PlayoffsStatsTest, APlayerKeepsOneLineOverTheSeries) {
  PlayoffsFixture p({kNational, kAmerican});
  PlayFixedSeries();
  EXPECT_EQ(LinesUsed(0), 5) << "three batters and two pitchers";
  ASSERT_NE(LineOf(0, 111), nullptr);
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 111), 0), 13) << "AB";
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 111), 1), 5) << "H";
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 111), 12), 12) << "TB: 5 hits, a double, two home runs";
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 101), 14), 2) << "W";
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 101), 16), 12) << "IP";
  EXPECT_EQ(SeriesStat_GetInt(LineOf(0, 101), 15), 2) << "IP FRAC, not carried";
  EXPECT_EQ(LineOf(0, 115), nullptr) << "never played";
  EXPECT_STREQ(reinterpret_cast<const char*>(LineOf(0, 111) + 2), "F. Last111");
  const u8* block = Playoffs_GetStatsBlock(0);
  EXPECT_EQ(SeriesStat_GetTeamInt(block, 28), 13 + 11 + 9) << "team AB";
  EXPECT_EQ(SeriesStat_GetTeamInt(block, 26), 3) << "team HR";
  EXPECT_EQ(LinesUsed(1), 0) << "the other seed played no game here";
  Playoffs_ClearSeriesStats(0);
  EXPECT_EQ(LinesUsed(0), 0);
  EXPECT_EQ(ReadLE32(block + SERIES_STATS_SORT + 4 * 24), 24u);
}

// A 26th player of one side in a series gets no line; his figures count in
// the team totals.
TEST_F(PlayoffsStatsTest, The26thPlayerCountsOnlyInTheTeamTotals) {
  PlayoffsFixture p({kNational, kAmerican});
  u8* first = Playoffs_GetStatsBlock(0) + SERIES_STATS_LINES;
  // 24 players already have lines (records of their own, ids 500-523).
  std::vector<PlayerRecord> others(24);
  for (i32 k = 0; k < 24; ++k) {
    PR_SetI16(&others[static_cast<size_t>(k)], PR_PLAYER_ID, 500 + k);
    ASSERT_NE(Playoffs_FindOrAddStatLine(first, &others[static_cast<size_t>(k)]), nullptr) << k;
  }
  EXPECT_EQ(Playoffs_FindOrAddStatLine(first, &others[3]), first + 3 * SERIES_STAT_LINE_SIZE) << "found again";
  // A game of two new players: the 25th takes the last line, the 26th none.
  Box(kNational, 1, kAmerican, 0);
  Bat(0, 111, 3, 1, 0, 0);
  Bat(0, 112, 4, 2, 0, 1);
  Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
  EXPECT_EQ(LinesUsed(0), 25);
  ASSERT_NE(LineOf(0, 111), nullptr);
  EXPECT_EQ(LineOf(0, 112), nullptr);
  EXPECT_EQ(SeriesStat_GetTeamInt(Playoffs_GetStatsBlock(0), 28), 7) << "team AB";
  EXPECT_EQ(SeriesStat_GetTeamInt(Playoffs_GetStatsBlock(0), 26), 1) << "team HR: the 26th player's";
}

// Leaders: a zero leader is left off; the average's leader must have twice
// the games played in at-bats (the unqualified sort last); two pitchers
// with 3 wins both appear under "W"; empty lines never.
TEST_F(PlayoffsStatsTest, TheLeadersPageShowsQualifiedNonZeroLeadersWithTies) {
  PlayoffsFixture p({kNational, kAmerican});
  for (i32 g = 0; g < 3; ++g) {
    Box(kNational, 4, kAmerican, 2);
    Bat(0, 111, 4, 1, 0, 0);
    Bat(0, 112, 1, 1, 0, 0);  // 1.000 in 3 at-bats: unqualified at 2 x 3
    Pitch(0, 101, 1, 6, 0, 2, 5);
    Pitch(0, 102, 1, 1, 0, 0, 1);
    Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
  }
  SeriesStat_SetQualifiers(2 * 3, 5);
  const std::string batting = Page(1, 0);
  EXPECT_EQ(batting.find("SB"), std::string::npos) << "nobody stole a base: " << batting;
  EXPECT_EQ(batting.find("Last112"), std::string::npos) << "unqualified for BA: " << batting;
  EXPECT_NE(batting.find("BA"), std::string::npos) << batting;
  const std::string pitching = Page(2, 0);
  const size_t w = pitching.find("W");
  ASSERT_NE(w, std::string::npos) << pitching;
  EXPECT_NE(pitching.find("Last101", w), std::string::npos) << pitching;
  EXPECT_NE(pitching.find("Last102", w), std::string::npos) << pitching;
  EXPECT_EQ(pitching.find("SV"), std::string::npos) << pitching;
  EXPECT_NE(pitching.find("ERA"), std::string::npos) << "101 pitched 18 innings: " << pitching;
  for (const std::string& page : {batting, pitching, Page(0, 0), Page(3, 0)})
    EXPECT_EQ(page.find("[c4][>"), std::string::npos) << "an empty name: " << page;
  // The unqualified sort after every qualified player.
  u32 list[SERIES_STAT_LINE_COUNT];
  for (u32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) list[k] = k;
  SeriesStat_SortBy(list, Playoffs_GetStatsBlock(0) + SERIES_STATS_LINES, 9);
  const u8* first = Playoffs_GetStatsBlock(0) + SERIES_STATS_LINES;
  EXPECT_EQ(ReadLE16(first + list[0] * SERIES_STAT_LINE_SIZE), 111) << "BA .250 qualified before 1.000 unqualified";
  // Then the unqualified (112 and the pitchers, in no order among
  // themselves), and the empty lines last.
  for (u32 k = 1; k < 4; ++k) EXPECT_NE(ReadLE16(first + list[k] * SERIES_STAT_LINE_SIZE), 0) << k;
  for (u32 k = 4; k < SERIES_STAT_LINE_COUNT; ++k) EXPECT_EQ(ReadLE16(first + list[k] * SERIES_STAT_LINE_SIZE), 0) << k;
}

// "SERIES MVP" keeps its player after a sort for another page, until the
// cache is cleared.
TEST_F(PlayoffsStatsTest, TheSeriesMvpStaysUntilTheCacheIsCleared) {
  PlayoffsFixture p({kNational, kAmerican});
  PlayFixedSeries();
  SeriesStat_SetQualifiers(6, 5);
  const std::string mvp = Page(0, 0);
  ASSERT_NE(mvp.find("Last111"), std::string::npos) << mvp;  // BA x TB: .385 x 12 over .364 x 9
  // The block sorted for the other pages: the cached line stays.
  Page(1, 0);
  Page(2, 0);
  EXPECT_EQ(Page(0, 0), mvp);
  // Another batter's big game: the cache is still 111's.
  Box(kNational, 4, kAmerican, 2);
  Bat(0, 113, 10, 10, 0, 5);
  Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
  EXPECT_NE(Page(0, 0).find("Last111"), std::string::npos);
  Playoffs_ClearSeriesMvp();
  EXPECT_NE(Page(0, 0).find("Last113"), std::string::npos);
}

// The four pages of a fixed series.
TEST_F(PlayoffsStatsTest, TheFourPagesOfAFixedSeriesAsTheirGolden) {
  PlayoffsFixture p({kNational, kAmerican});
  PlayFixedSeries();
  SeriesStat_SetQualifiers(2 * 3, 5);
  std::string actual;
  for (i32 page = 0; page < SERIES_PAGE_COUNT; ++page) actual += Page(page, 0) + "\n";
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(kGolden) << actual;
  }
  std::ifstream in(kGolden);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "VARDLE_UPDATE_GOLDEN=1 rewrites " << kGolden;
  // A small capacity still ends every text.
  char small[24];
  std::memset(small, 'x', sizeof small);
  SeriesPage_Build(2, 0, small, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
}

}  // namespace
