// The schedule's questions over a small schedule: windows, the games of a
// day, series, relative indexes, swaps and earlier meetings.
#include "season/calendar.h"
#include "season/schedule.h"
#include "season/season_local.h"
#include "season_support.h"

namespace {

class ScheduleTest : public SeasonTest {
 protected:
  // April 5-10: clubs 1 and 2 meet three times around an off day (the
  // first two played), then twice with the other club at home; 3 at 4 three
  // days running (the first played); the All-Star game on April 10.
  void SetUp() override {
    SeasonTest::SetUp();
    season_.Game(3, 5, 1905, 1, 2, 3, 2);  // 0
    season_.Game(3, 5, 1905, 3, 4, 1, 0);  // 1
    season_.Game(3, 6, 1905, 1, 2, 4, 5);  // 2
    season_.Game(3, 6, 1905, 3, 4);        // 3
    season_.Game(3, 7, 1905, 3, 4);        // 4: an off day for 1 and 2
    season_.Game(3, 8, 1305, 1, 2);        // 5
    season_.Game(3, 9, 1905, 2, 1);        // 6: home and away swapped
    season_.Game(3, 9, 1905, 5, 6);        // 7
    season_.Game(3, 10, 1905, 2, 1);       // 8
    season_.Game(3, 10, 2005, 30, 31);     // 9
    season_.Attach();
  }
  u8* E(i32 k) { return season_.Entry(k); }
  i32 IndexOf(const u8* e) { return e ? static_cast<i32>((e - E(0)) / SCHEDULE_ENTRY_SIZE) : -1; }
  struct Date {
    u8 d[6];
  };
  static Date Day(i32 month, i32 day, i32 time = 0) {
    Date out;
    SeasonFixture_Date(out.d, month, day, time);
    return out;
  }
  SeasonFixture season_;
};

TEST_F(ScheduleTest, TheGamesOfADay) {
  // date, time, team, after entry (-1 none) -> next entry (-1 none)
  const struct {
    i32 day, time, team, after, expected;
  } cases[] = {
      {5, 0, -1, -1, 0},    {5, 0, -1, 0, 1},    {5, 0, -1, 1, -1},  // time 0: the whole day
      {5, 0, 3, -1, 1},     {5, 1905, -1, -1, 0}, {8, 1905, -1, -1, -1},  // only games at 1905
      {8, 1305, 2, -1, 5},  {10, 0, 7, -1, 9},   {10, 0, 2, 8, 9},   // the All-Star game matches every club
      {11, 0, -1, -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IndexOf(Schedule_FindNextGameOnDate(Day(3, c.day, c.time).d, c.after < 0 ? nullptr : E(c.after), c.team)),
              c.expected)
        << "April " << c.day << " at " << c.time << " team " << c.team << " after " << c.after;
}

TEST_F(ScheduleTest, WindowSearches) {
  // Unplayed only: the window starts at the start of its first day.
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 6, 1905).d, Day(3, 8, 1305).d, nullptr, 1, 1)), 3);
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 6, 2000).d, Day(3, 8, 1305).d, nullptr, 1, 1)), 3);
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindowExact(Day(3, 6, 2000).d, Day(3, 8, 1305).d, nullptr, 1, 1)), 4);
  // Played games count when asked; the end is inclusive or not.
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 5, 0).d, Day(3, 9, 0).d, nullptr, 1, 0)), 0);
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 7, 0).d, Day(3, 8, 1305).d, E(4), 1, 0)), 5);
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 7, 0).d, Day(3, 8, 1305).d, E(4), 0, 0)), -1);
  EXPECT_EQ(IndexOf(Schedule_FindGameInWindow(Day(3, 11, 0).d, Day(9, 30, 0).d, nullptr, 1, 1)), -1);
  EXPECT_EQ(Schedule_FindGameInWindow(Day(3, 5, 0).d, Day(3, 9, 0).d, E(12), 1, 0), nullptr) << "not an entry in use";
  // The first game of a club from the first unplayed game on.
  EXPECT_EQ(IndexOf(Schedule_FindFirstGameOfTeam(5)), 7);
  EXPECT_EQ(IndexOf(Schedule_FindFirstGameOfTeam(1)), 5);
  EXPECT_EQ(Schedule_FindFirstGameOfTeam(20), nullptr);
  EXPECT_EQ(Season_IsOpeningDay(), 1);
  SeasonFixture_Date(season_.Record() + SEASON_TODAY, 3, 6, 0);
  EXPECT_EQ(Season_IsOpeningDay(), 0);
}

TEST_F(ScheduleTest, SeriesAroundAGame) {
  // visitor, home, day -> length, game number
  const struct {
    i32 visitor, home, day, length, game;
  } cases[] = {
      {1, 2, 5, 3, 1}, {1, 2, 6, 3, 2}, {1, 2, 8, 3, 3},  // the off day is passed over
      {2, 1, 9, 2, 1}, {2, 1, 10, 2, 2},                  // the swap starts a new series
      {3, 4, 6, 3, 2}, {1, 2, 9, 0, 0}, {5, 6, 9, 1, 1},
  };
  for (const auto& c : cases) {
    i32 game = -7;
    EXPECT_EQ(Schedule_GetSeriesInfo(c.visitor, c.home, Day(3, c.day).d, &game), c.length)
        << c.visitor << " at " << c.home << " on April " << c.day;
    EXPECT_EQ(game, c.game) << c.visitor << " at " << c.home << " on April " << c.day;
    // Walking every slot of the table gives the same answer.
    i32 full = -7;
    EXPECT_EQ(Schedule_GetSeriesInfoUpTo(season_.Record(), SCHEDULE_CAPACITY, c.visitor, c.home, Day(3, c.day).d, &full),
              c.length);
    EXPECT_EQ(full, c.game);
  }
  EXPECT_EQ(Schedule_GetSeriesInfo(1, 2, Day(3, 5).d, nullptr), 3);
  EXPECT_EQ(Schedule_FindSeriesEnd(E(0)), E(5));
  EXPECT_EQ(Schedule_FindSeriesEnd(E(6)), E(8)) << "the return series";
  EXPECT_EQ(Schedule_FindSeriesEnd(E(1)), E(4));
}

TEST_F(ScheduleTest, RelativeGameIndexes) {
  // entry, home side -> index
  const struct {
    i32 entry, home, index;
  } cases[] = {
      {2, 1, -1},  // the game team 2 just played
      {0, 1, -2},
      {5, 1, 0},   // team 2's next game
      {6, 0, 1},
      {1, 0, -1},
      {3, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Schedule_GetRelativeGameIndex(E(c.entry), c.home), c.index) << c.entry << " home " << c.home;
  EXPECT_EQ(Schedule_GetRelativeGameIndex(nullptr, 0), 0);
}

TEST_F(ScheduleTest, SwappingHomeAndAwayLeavesPlayedGames) {
  Schedule_SwapHomeAndAway();
  // entry -> visitor, home after the swap
  const struct {
    i32 entry, visitor, home;
  } cases[] = {{0, 1, 2}, {1, 3, 4}, {2, 1, 2}, {3, 4, 3}, {5, 2, 1}, {6, 1, 2}, {9, 31, 30}};
  for (const auto& c : cases) {
    EXPECT_EQ(E(c.entry)[SCHEDULE_VISITOR_TEAM], c.visitor) << c.entry;
    EXPECT_EQ(E(c.entry)[SCHEDULE_HOME_TEAM], c.home) << c.entry;
  }
}

TEST_F(ScheduleTest, EarlierMeetingsAndRivals) {
  // teams, day -> the latest played meeting before that day (-1 none)
  const struct {
    i32 a, b, day, entry;
  } cases[] = {{1, 2, 8, 2}, {2, 1, 6, 0}, {1, 2, 5, -1}, {4, 3, 9, 1}, {5, 6, 10, -1}, {1, 1, 9, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(IndexOf(Schedule_FindPreviousMeeting(c.a, c.b, Day(3, c.day, 1905).d)), c.entry)
        << c.a << " and " << c.b << " before April " << c.day;
  // pairs in both orders, and pairs that are not
  for (const auto& [a, b] : {std::pair{5, 20}, std::pair{20, 5}, std::pair{0, 2}, std::pair{2, 0}, std::pair{11, 14}})
    EXPECT_EQ(Season_IsRivalPair(a, b), 1) << a << " " << b;
  for (const auto& [a, b] : {std::pair{3, 4}, std::pair{5, 5}, std::pair{20, 20}, std::pair{-1, 2}})
    EXPECT_EQ(Season_IsRivalPair(a, b), 0) << a << " " << b;
}

TEST_F(ScheduleTest, WithoutASeasonNothingIsFound) {
  Season_Detach();
  i32 game = 5;
  EXPECT_EQ(Schedule_GetSeriesInfo(1, 2, Day(3, 5).d, &game), 0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(Schedule_FindGameInWindow(Day(3, 5).d, Day(9, 30).d, nullptr, 1, 0), nullptr);
  EXPECT_EQ(Schedule_FindNextGameOnDate(Day(3, 5).d, nullptr, -1), nullptr);
  EXPECT_EQ(Schedule_FindPreviousMeeting(1, 2, Day(3, 8).d), nullptr);
  EXPECT_EQ(Season_IsOpeningDay(), 0);
}

}  // namespace
