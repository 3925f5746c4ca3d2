// The season's calendar: SeasonDates (season/season_record.h) with a time
// of day, a fixed month-length table without leap years, day numbers, and
// time arithmetic that moves a date at most one day per step and can hold
// it between two bounds. Works on any dates; no season is needed.
#pragma once

#include "platform/types.h"

// month x 2^24 + day x 2^16 + time: the order of dates (the year and the
// weekday take no part).
inline i32 Calendar_DateKey(const u8* date) {
  return (static_cast<i32>(static_cast<i8>(date[1])) << 24) + (static_cast<i32>(static_cast<i8>(date[2])) << 16) +
         static_cast<i16>(static_cast<u16>(date[4] | (date[5] << 8)));
}
// Days in a month 0-11 (February 28); a month outside 0-11 is taken modulo 12.
i32 Calendar_MonthLength(i32 month);
// Moves `in` by delta time units (2400 a day) into `out` (they may be the
// same), one day at most per step; after every step the date is held at or
// below `upper` and then at or above `lower` (either may be null). -> 1 when
// the date's key changed.
int Calendar_AddTime(u8* out, const u8* in, i32 delta, const u8* lower, const u8* upper);
// The lengths of the months before the date's month plus its day (March 1
// is 60).
i32 Calendar_DayNumber(const u8* date);
// The weekday 0-6 (0 Sunday) of the date in its year byte's year of the
// century (taken modulo 100); January and February count as months 11 and
// 12 of the year before.
i32 Calendar_WeekdayOf(const u8* date);
// Minutes since the start of year 1.
i32 Calendar_MinutesOf(const u8* date);
// a - b as a date-shaped duration: byte 0 = 0, byte 1 months, byte 2 days,
// byte 3 years, bytes 4-5 time hhmm; every field negated when a <= b.
void Calendar_Difference(u8* out, const u8* a, const u8* b);
// A date from its fields (weekday taken as given).
void Calendar_SetDate(u8* out, i32 weekday, i32 month, i32 day, i32 year, i32 time);
inline i32 Calendar_TimeOf(const u8* date) { return static_cast<i16>(static_cast<u16>(date[4] | (date[5] << 8))); }
void Calendar_SetTime(u8* date, i32 time);

// The built-in bounds of every season search, March 1 and October 31 at
// 00:00 (year byte 1), and the trading deadline, July 31 at 2359.
extern const u8 CALENDAR_SEASON_START[6];
extern const u8 CALENDAR_SEASON_END[6];
extern const u8 CALENDAR_TRADE_DEADLINE[6];
