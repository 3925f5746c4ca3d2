// The headless season (tools/seasonsim): a whole 162-game season of the
// sample league through the day loop, checked for the league's invariants,
// its single end with eight seeds and full award slots, and repeated seeds
// giving the same season. Skipped while the quick simulation cannot finish
// a game.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "league/teamdb.h"
#include "season/season_record.h"
#include "season_driver.h"

namespace {

const SeasonDriverResult& Season(u32 seed) {
  static SeasonDriverResult results[4];
  static bool made[4] = {};
  if (!made[seed]) {
    results[seed] = SeasonDriver_RunSeason(seed);
    made[seed] = true;
  }
  return results[seed];
}

#define SKIP_WITHOUT_SIMULATION(r) \
  if ((r).simulationMissing) GTEST_SKIP() << "the quick simulation leaves its games unfinished"

i32 Seed(const SeasonDriverResult& r, i32 k, i32 word) {
  return static_cast<i32>(ReadLE32(r.seeds + 12 * k + 4 * word));
}

TEST(SeasonRun, AWholeSeasonKeepsTheLeaguesBooks) {
  const SeasonDriverResult& r = Season(1);
  SKIP_WITHOUT_SIMULATION(r);
  ASSERT_EQ(r.failure, nullptr) << r.failure;
  EXPECT_EQ(r.entries, 2431);
  EXPECT_EQ(r.played, r.entries);
  i32 wins = 0, losses = 0, scored = 0, allowed = 0;
  for (const SeasonDriverClub& c : r.clubs) {
    EXPECT_EQ(c.wins + c.losses, 162) << c.name;
    wins += c.wins;
    losses += c.losses;
    scored += c.runsScored;
    allowed += c.runsAllowed;
  }
  EXPECT_EQ(wins, 2430);
  EXPECT_EQ(losses, 2430);
  EXPECT_EQ(scored, allowed);
  // Month, day and year; the time stays the day's first game's.
  EXPECT_EQ(std::memcmp(r.today + 1, r.lastGameDate + 1, 3), 0) << "today is the last game's date";
  EXPECT_EQ(r.seasonEnds, 1);
}

TEST(SeasonRun, TheSeasonEndsWithEightSeedsAndEveryAward) {
  const SeasonDriverResult& r = Season(1);
  SKIP_WITHOUT_SIMULATION(r);
  std::set<i32> teams;
  for (i32 l = 0; l < 2; ++l) {
    for (i32 k = 4 * l; k < 4 * l + 4; ++k) {
      const i32 team = Seed(r, k, 0);
      ASSERT_TRUE(team >= 0 && team < 30) << k;
      EXPECT_EQ(r.clubs[team].league, l == 0 ? 'N' : 'A') << k;
      teams.insert(team);
    }
    // Three division winners and a wild card that does not meet its own
    // division's winner in the first round (entries 4l+2 and 4l+3 meet).
    std::set<char> divisions;
    for (i32 k = 4 * l; k < 4 * l + 3; ++k) divisions.insert(r.clubs[Seed(r, k, 0)].division);
    EXPECT_EQ(divisions.size(), 3u);
    EXPECT_NE(r.clubs[Seed(r, 4 * l + 3, 0)].division, r.clubs[Seed(r, 4 * l + 2, 0)].division);
    EXPECT_EQ(Seed(r, 4 * l + 3, 2), 3) << "the wild card's place";
  }
  EXPECT_EQ(teams.size(), 8u);
  // Every award slot filled: none holds the slots' "none" but the American
  // League pitcher's best-hitter slot, which the rules leave empty.
  i32 empty = 0;
  for (const u16 id : r.awards) empty += id == 0xFFFF ? 1 : 0;
  EXPECT_EQ(empty, 1) << "only the American League pitcher's best-hitter slot";
}

TEST(SeasonRun, TheSameSeedGivesTheSameSeasonAndOthersDiffer) {
  const SeasonDriverResult& one = Season(1);
  SKIP_WITHOUT_SIMULATION(one);
  const std::string digest = one.digest;
  const SeasonDriverResult again = SeasonDriver_RunSeason(1);
  EXPECT_EQ(again.digest, digest);
  std::set<std::string> standings;
  for (u32 seed = 1; seed <= 3; ++seed) standings.insert(SeasonDriver_FormatStandings(Season(seed)));
  EXPECT_EQ(standings.size(), 3u);
}

TEST(SeasonRun, EverySeasonLengthKeepsItsBooksThroughTheDayLoop) {
  // Lengths 0-4 (10 ... 120 games); 162 is the season above. A schedule may
  // give a pair of clubs one game more than the length.
  for (i32 length = 0; length < 5; ++length) {
    SCOPED_TRACE(length);
    const SeasonDriverResult r = SeasonDriver_RunSeason(2, length);
    SKIP_WITHOUT_SIMULATION(r);
    ASSERT_EQ(r.failure, nullptr) << r.failure;
    EXPECT_EQ(r.played, r.entries);
    EXPECT_EQ(r.seasonEnds, 1);
    const i32 games = SEASON_GAMES_BY_LENGTH[length];
    i32 wins = 0, losses = 0;
    for (const SeasonDriverClub& c : r.clubs) {
      EXPECT_GE(c.wins + c.losses, games) << c.name;
      EXPECT_LE(c.wins + c.losses, games + 1) << c.name;
      wins += c.wins;
      losses += c.losses;
    }
    EXPECT_EQ(wins, losses);
    EXPECT_EQ(wins, static_cast<i32>(r.totals.games));
    EXPECT_EQ(SeasonDriver_RunSeason(2, length).digest, r.digest);
  }
}

}  // namespace
