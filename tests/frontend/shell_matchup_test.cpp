// The matchup pages' texts: games behind, innings and the series status.
#include <string>

#include <gtest/gtest.h>

#include "frontend/matchup.h"

namespace {

TEST(Matchup, GamesBehindCountHalfGames) {
  struct Case {
    i32 lw, ll, w, l;
    const char* text;
  } const cases[] = {
      {50, 40, 50, 40, "-"},    // level
      {50, 40, 47, 42, "2.5"},  // 3 wins and 2 losses apart
      {50, 40, 46, 44, "4"},
      {10, 0, 9, 0, "0.5"},
  };
  for (const Case& c : cases) {
    char out[16];
    Matchup_FormatGamesBehind(out, sizeof out, c.lw, c.ll, c.w, c.l);
    EXPECT_STREQ(out, c.text) << c.lw << "-" << c.ll << " " << c.w << "-" << c.l;
  }
}

TEST(Matchup, InningsShowOutsOnlyWhenThereAreSome) {
  char out[16];
  Matchup_FormatInnings(out, sizeof out, 187, 2);
  EXPECT_STREQ(out, "187.2");
  Matchup_FormatInnings(out, sizeof out, 6, 0);
  EXPECT_STREQ(out, "6");
}

TEST(Matchup, TheSeriesStatusByGamesWon) {
  struct Case {
    i32 length, a, b;
    const char* text;
  } const cases[] = {
      {7, 0, 0, "Game 1 of 7"},
      {7, 1, 1, "Game 3 of 7 - Tied 1-1"},
      {7, 1, 2, "Game 4 of 7 - Blues lead series 2-1"},
      {7, 3, 1, "Game 5 of 7 - Reds lead series 3-1"},
      {7, 4, 1, "Game 6 of 7 - Reds win series 4-1"},
      {7, 3, 4, "Blues win series 4-3"},
      {5, 0, 3, "Game 4 of 5 - Blues win series 3-0"},
  };
  for (const Case& c : cases) {
    char out[64];
    Matchup_FormatSeriesStatus(out, sizeof out, MatchupSeries{c.length, "Reds", "Blues", c.a, c.b});
    EXPECT_STREQ(out, c.text) << c.a << "-" << c.b << " of " << c.length;
  }
}

TEST(Matchup, TheGameListMarksGamesTheSeriesMayNotNeedAndStopsOnceDecided) {
  const MatchupGame played1{"Reds", true, "Reds", 5, "Blues", 3};
  const MatchupGame played2{"Reds", true, "Blues", 2, "Reds", 1};
  const MatchupGame played3{"Blues", true, "Blues", 4, "Reds", 0};
  const MatchupGame open{"Blues", false, nullptr, 0, nullptr, 0};
  char out[512];
  // Tied 1-1 in a best of five: games 3 and 4 are needed, 5 may not be.
  const MatchupGame tied[] = {played1, played2, open, open, open};
  Matchup_FormatGameList(out, sizeof out, MatchupSeries{5, "Reds", "Blues", 1, 1}, tied);
  EXPECT_STREQ(out,
               "Game 1 @ Reds: Reds 5, Blues 3\nGame 2 @ Reds: Blues 2, Reds 1\nGame 3 @ Blues\n"
               "Game 4 @ Blues\nGame 5 @ Blues: If necessary\n");
  // Blues 3-0 in a best of five: decided, the list stops after game 3.
  const MatchupGame swept[] = {played2, played2, played3, open, open};
  Matchup_FormatGameList(out, sizeof out, MatchupSeries{5, "Reds", "Blues", 0, 3}, swept);
  EXPECT_EQ(std::string(out).find("Game 4"), std::string::npos);
  EXPECT_NE(std::string(out).find("Game 3 @ Blues: Blues 4, Reds 0\n"), std::string::npos);
  // A short buffer keeps whole bytes up to its end, terminated.
  char small[20];
  Matchup_FormatGameList(small, sizeof small, MatchupSeries{5, "Reds", "Blues", 1, 1}, tied);
  EXPECT_LT(std::string(small).size(), sizeof small);
}

}  // namespace
