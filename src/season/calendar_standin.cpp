// Stand-in of the season calendar's day number until the calendar exists:
// the day of a 365-day year from the date's month and day.
#include "season/calendar.h"

i32 Calendar_DayNumber(const u8* date) {
  static constexpr i32 kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (!date) return 0;
  const i32 month = static_cast<i8>(date[1]);
  const i32 day = static_cast<i8>(date[2]);
  return (month >= 0 && month < 12 ? kDaysBefore[month] : 0) + day;
}
