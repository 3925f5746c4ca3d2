// The season's calendar: moving dates with and without bounds, weekdays,
// day numbers and differences.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "season/calendar.h"

namespace {

struct Date {
  i32 weekday, month, day, year, time;
};

void Put(u8* out, const Date& d) { Calendar_SetDate(out, d.weekday, d.month, d.day, d.year, d.time); }
Date Get(const u8* in) {
  return {static_cast<i8>(in[0]), static_cast<i8>(in[1]), static_cast<i8>(in[2]), in[3], Calendar_TimeOf(in)};
}
bool operator==(const Date& a, const Date& b) {
  return a.weekday == b.weekday && a.month == b.month && a.day == b.day && a.year == b.year && a.time == b.time;
}
std::ostream& operator<<(std::ostream& os, const Date& d) {
  return os << "{wd " << d.weekday << ", " << d.month << "/" << d.day << " y" << d.year << " " << d.time << "}";
}

TEST(Calendar, MovingADate) {
  const Date upper{6, 9, 31, 1, 0};  // October 31 00:00 of the built-in bounds
  // from, delta, bounded by October 31 -> result, changed
  const struct {
    const char* what;
    Date from;
    i32 delta;
    bool bounded;
    Date expected;
    int changed;
  } cases[] = {
      {"a day past December 31", {5, 11, 31, 4, 1200}, 2400, false, {6, 0, 1, 4, 1200}, 1},
      {"a day back from March 1", {1, 2, 1, 4, 0}, -2400, false, {0, 1, 28, 4, 0}, 1},
      {"two days held at the bound", {6, 9, 30, 4, 2359}, 4800, true, {6, 9, 31, 1, 0}, 1},
      {"41 days and 1600 in 42 steps", {4, 3, 1, 4, 0}, 100000, false, {3, 4, 12, 4, 1600}, 1},
      {"past midnight, Saturday to Sunday", {6, 6, 3, 4, 2300}, 200, false, {0, 6, 4, 4, 100}, 1},
      {"back past midnight, Sunday to Saturday", {0, 6, 4, 4, 100}, -200, false, {6, 6, 3, 4, 2300}, 1},
      {"nothing moves", {2, 6, 4, 4, 1905}, 0, false, {2, 6, 4, 4, 1905}, 0},
      {"already at the bound", {6, 9, 31, 1, 0}, 2400, true, {6, 9, 31, 1, 0}, 0},
  };
  for (const auto& c : cases) {
    u8 in[6], out[6], bound[6];
    Put(in, c.from);
    Put(bound, upper);
    EXPECT_EQ(Calendar_AddTime(out, in, c.delta, nullptr, c.bounded ? bound : nullptr), c.changed) << c.what;
    EXPECT_EQ(Get(out), c.expected) << c.what;
    // In and out may be the same record.
    EXPECT_EQ(Calendar_AddTime(in, in, c.delta, nullptr, c.bounded ? bound : nullptr), c.changed) << c.what;
    EXPECT_EQ(Get(in), c.expected) << c.what;
  }
}

TEST(Calendar, TheLowerBoundHoldsAfterEveryStepAndAnyDeltaEnds) {
  u8 d[6], lower[6];
  Put(d, {1, 2, 3, 4, 1200});
  Put(lower, {1, 2, 1, 1, 0});
  EXPECT_EQ(Calendar_AddTime(d, d, -4 * 2400, lower, nullptr), 1);
  EXPECT_EQ(Get(d), (Date{1, 2, 1, 1, 0}));
  // The largest deltas take their steps and end on a valid date.
  for (const i32 delta : {INT_MAX, INT_MIN}) {
    Put(d, {1, 5, 1, 4, 0});
    Calendar_AddTime(d, d, delta, nullptr, nullptr);
    const Date r = Get(d);
    EXPECT_TRUE(r.month >= 0 && r.month <= 11 && r.day >= 1 && r.day <= Calendar_MonthLength(r.month)) << delta;
    EXPECT_TRUE(r.time >= 0 && r.time < 2400 && r.weekday >= 0 && r.weekday <= 6) << delta;
  }
}

TEST(Calendar, WeekdaysAndDayNumbers) {
  // month, day, year byte -> weekday
  const struct {
    i32 month, day, year, weekday;
  } cases[] = {
      {2, 1, 4, 1},      // Monday March 1
      {6, 4, 4, 0},      // Sunday July 4
      {3, 5, 4, 1},      // Monday April 5, the sample season's opening day
      {9, 3, 4, 0},      // Sunday October 3, its last day
      {11, 31, 4, 5},    // Friday December 31
      {0, 1, 5, 6},      // January 1 of the year after: Saturday
      {1, 28, 5, 1},     // February 28: Monday
      {2, 1, 104, 1},    // year bytes over 100 are taken modulo 100
  };
  for (const auto& c : cases) {
    u8 d[6];
    Put(d, {0, c.month, c.day, c.year, 0});
    EXPECT_EQ(Calendar_WeekdayOf(d), c.weekday) << c.month << "/" << c.day << " y" << c.year;
  }
  for (i32 year = 0; year < 256; ++year)
    for (i32 month = 0; month < 12; ++month) {
      u8 d[6];
      Put(d, {0, month, 1, year, 0});
      const i32 w = Calendar_WeekdayOf(d);
      ASSERT_TRUE(w >= 0 && w <= 6) << month << " y" << year;
    }
  u8 d[6];
  Put(d, {0, 2, 1, 4, 0});
  EXPECT_EQ(Calendar_DayNumber(d), 60);
  Put(d, {0, 11, 31, 4, 0});
  EXPECT_EQ(Calendar_DayNumber(d), 365);
}

TEST(Calendar, DifferencesAreDateShapedAndSigned) {
  u8 a[6], b[6], out[6];
  Put(b, {0, 0, 1, 1, 0});
  Put(a, {0, 1, 5, 2, 0});  // 400 days after b
  Calendar_Difference(out, a, b);
  EXPECT_EQ(Get(out), (Date{0, 1, 4, 1, 0})) << "1 year, 1 month (January) and 4 days";
  Calendar_Difference(out, b, a);
  EXPECT_EQ(Get(out), (Date{0, -1, -4, 255, 0})) << "every field negated (the year byte unsigned)";
  EXPECT_EQ(static_cast<i8>(out[3]), -1);
  // Within a day: hours and minutes.
  Put(b, {0, 5, 3, 4, 1905});
  Put(a, {0, 5, 3, 4, 2240});
  Calendar_Difference(out, a, b);
  EXPECT_EQ(Get(out), (Date{0, 0, 0, 0, 335}));
  Calendar_Difference(out, a, a);
  EXPECT_EQ(Get(out), (Date{0, 0, 0, 0, 0}));
  EXPECT_EQ(Calendar_MinutesOf(a) - Calendar_MinutesOf(b), 215);
}

}  // namespace
