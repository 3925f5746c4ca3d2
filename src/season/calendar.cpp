/*
 * Does arithmetic on six-byte dates: weekday, zero-based month, day, year, then a low-byte-first
 * time written as hour x 100 + minute. Stepping works on those fields directly, while differences
 * go through a minute count and are split back into fields. Both rest on one month table with a
 * 28-day February, so a year is 365 days.
 */
#include "season/calendar.h"

#include <cstring>

namespace {

constexpr i32 kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// One day in clock units (hour x 100 + minute), the most one pass of Calendar_AddTime moves.
constexpr i32 kDaysPerStep = 2400;
constexpr i32 kMinutesPerDay = 1440;
constexpr i32 kMinutesPerYear = 365 * kMinutesPerDay;

// The second remainder brings negative months into range: -1 gives 11.
i32 MonthIndex(i32 month) { return ((month % 12) + 12) % 12; }

i32 DaysBefore(i32 month) {
  i32 days = 0;
  for (i32 m = 0; m < MonthIndex(month); ++m) days += kMonthLength[m];
  return days;
}

// Takes the bound's first four bytes and its time.
void TakeBound(u8* date, const u8* bound) { std::memcpy(date, bound, 6); }

}  // namespace

const u8 CALENDAR_SEASON_START[6] = {0, 2, 1, 1, 0, 0};
const u8 CALENDAR_SEASON_END[6] = {0, 9, 31, 1, 0, 0};
const u8 CALENDAR_TRADE_DEADLINE[6] = {0, 6, 31, 1, 2359 & 0xFF, 2359 >> 8};

i32 Calendar_MonthLength(i32 month) { return kMonthLength[MonthIndex(month)]; }

void Calendar_SetTime(u8* date, i32 time) {
  date[4] = static_cast<u8>(time & 0xFF);
  date[5] = static_cast<u8>((time >> 8) & 0xFF);
}

void Calendar_SetDate(u8* out, i32 weekday, i32 month, i32 day, i32 year, i32 time) {
  out[0] = static_cast<u8>(weekday);
  out[1] = static_cast<u8>(month);
  out[2] = static_cast<u8>(day);
  out[3] = static_cast<u8>(year);
  Calendar_SetTime(out, time);
}

int Calendar_AddTime(u8* out, const u8* in, i32 delta, const u8* lower, const u8* upper) {
  const i32 before = Calendar_DateKey(in);
  u8 d[6];
  // Working on a copy lets out and in be the same date.
  std::memcpy(d, in, 6);
  // Each step takes at most a day, so any delta ends within |delta| / 2400
  // + 1 steps.
  while (delta != 0) {
    const i32 s = delta > kDaysPerStep ? kDaysPerStep : delta < -kDaysPerStep ? -kDaysPerStep : delta;
    delta -= s;
    i32 time = Calendar_TimeOf(d) + s;
    i32 day = static_cast<i8>(d[2]);
    i32 weekday = static_cast<i8>(d[0]);
    i32 month = static_cast<i8>(d[1]);
    if (time >= kDaysPerStep) {
      time -= kDaysPerStep;
      ++day;
      ++weekday;
    } else if (time < 0) {
      time += kDaysPerStep;
      --day;
      --weekday;
    }
    if (weekday == 7) weekday = 0;
    if (weekday == -1) weekday = 6;
    if (day > Calendar_MonthLength(month)) {
      day -= Calendar_MonthLength(month);
      month = month >= 11 ? 0 : month + 1;
    } else if (day < 1) {
      // The month steps back first, since the day counts from the end of the new month: March 1
      // less a day is day 0, then February 28.
      month = month <= 0 ? 11 : month - 1;
      day += Calendar_MonthLength(month);
    }
    d[0] = static_cast<u8>(weekday);
    d[1] = static_cast<u8>(month);
    d[2] = static_cast<u8>(day);
    Calendar_SetTime(d, time);
    // Clamping follows each step; the lower bound is checked last, so it wins if the two cross.
    if (upper && Calendar_DateKey(upper) < Calendar_DateKey(d)) TakeBound(d, upper);
    if (lower && Calendar_DateKey(d) < Calendar_DateKey(lower)) TakeBound(d, lower);
  }
  std::memcpy(out, d, 6);
  return Calendar_DateKey(out) != before ? 1 : 0;
}

// January 1 is 1 and March 1 is 60; the year is ignored.
i32 Calendar_DayNumber(const u8* date) {
  return DaysBefore(static_cast<i8>(date[1])) + static_cast<i8>(date[2]);
}

i32 Calendar_WeekdayOf(const u8* date) {
  i32 month = MonthIndex(static_cast<i8>(date[1]));
  i32 year = date[3] % 100;
  // March is month 1 of the rule, December 10; January and February are
  // months 11 and 12 of the year before.
  i32 m = month - 1;
  if (month < 2) {
    m = month + 11;
    year = year == 0 ? 99 : year - 1;
  }
  const i32 day = static_cast<i8>(date[2]);
  // April 1 of year 2 has m = 2: (1 + 5 + 2 + 0) % 7 = 1, a Monday, with Sunday as 0.
  const i32 w = (day + (13 * m - 1) / 5 + year + year / 4) % 7;
  return w < 0 ? w + 7 : w;
}

i32 Calendar_MinutesOf(const u8* date) {
  const i32 time = Calendar_TimeOf(date);
  const i32 day = static_cast<i8>(date[2]);
  const i32 year = date[3];
  i32 minutes = (time / 100) * 60 + time % 100;
  if (day >= 2) minutes += (day - 1) * kMinutesPerDay;
  minutes += kMinutesPerDay * DaysBefore(static_cast<i8>(date[1]));
  if (year >= 2) minutes += (year - 1) * kMinutesPerYear;
  return minutes;
}

void Calendar_Difference(u8* out, const u8* a, const u8* b) {
  const i32 ma = Calendar_MinutesOf(a), mb = Calendar_MinutesOf(b);
  const bool negative = ma <= mb;
  i32 d = negative ? mb - ma : ma - mb;
  i32 years = 0, months = 0, days = 0;
  // An exact unit stays in the smaller fields: 1440 minutes come out as day 0, time 2400.
  if (d >= kMinutesPerYear + 1) {
    years = d / kMinutesPerYear;
    d -= years * kMinutesPerYear;
  }
  // Months come off in table order from January, whatever months the dates lie in: 45 days become
  // 1 month and 14 days.
  for (i32 m = 0; m < 12 && kMinutesPerDay * kMonthLength[m] < d; ++m) {
    d -= kMinutesPerDay * kMonthLength[m];
    ++months;
  }
  if (d >= kMinutesPerDay + 1) {
    days = d / kMinutesPerDay;
    d -= days * kMinutesPerDay;
  }
  const i32 time = (d / 60) * 100 + d % 60;
  // The sign goes on each field, so a negative one is stored as a two's complement byte; equal
  // dates give all zeros.
  const i32 sign = negative ? -1 : 1;
  out[0] = 0;
  out[1] = static_cast<u8>(sign * months);
  out[2] = static_cast<u8>(sign * days);
  out[3] = static_cast<u8>(sign * years);
  Calendar_SetTime(out, sign * time);
}
