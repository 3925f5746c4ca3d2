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

}  // namespace
