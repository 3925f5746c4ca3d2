// Season records for the benches, written through the record's layout: a
// new season of 162 games from April 5 to October 3 (year byte 4), one
// user team, every option on its first choice; `games` schedule entries
// spread over the season in date order (two clubs a game, every club about
// as often), none played.
#pragma once

#include <vector>

#include "season/calendar.h"
#include "season/season_record.h"

inline void BenchSeason_Date(u8* out, i32 month, i32 day, i32 time) {
  Calendar_SetDate(out, 0, month, day, 4, time);
  out[DATE_WEEKDAY] = static_cast<u8>(Calendar_WeekdayOf(out));
}

inline std::vector<u8> BenchSeason_Record(i32 games) {
  std::vector<u8> r(SEASON_RECORD_SIZE, 0);
  u8* record = r.data();
  WriteLE32(record + SEASON_GAMES_PER_TEAM, 162);
  BenchSeason_Date(record + SEASON_OPENING_DAY, 3, 5, 0);
  BenchSeason_Date(record + SEASON_LAST_REGULAR_DAY, 9, 3, 2359);
  BenchSeason_Date(record + SEASON_THIRD_DATE, 9, 3, 0);
  BenchSeason_Date(record + SEASON_ASSESSMENT_DATE, 9, 5, 2359);
  BenchSeason_Date(record + SEASON_TODAY, 3, 5, 0);
  static constexpr u8 kFirstChoices[SEASON_SETTINGS_COUNT] = {1, 5, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
  for (u32 b = 0; b < SEASON_SETTINGS_COUNT; ++b) record[SEASON_SETTINGS + b] = kFirstChoices[b];
  for (i32 k = 0; k < USER_SLOT_COUNT; ++k) WriteLE32(record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE, static_cast<u32>(k));
  for (i32 t = 0; t < 30; ++t) WriteLE32(record + SEASON_WEAKNESS + 4 * t, 0xFFFFFFFFu);
  // 182 days from April 5; the games of a day at 1905 in pairs of clubs.
  u8 day[6];
  BenchSeason_Date(day, 3, 5, 1905);
  const i32 perDay = (games + 181) / 182;
  for (i32 k = 0; k < games; ++k) {
    if (k > 0 && k % perDay == 0) Calendar_AddTime(day, day, 2400, nullptr, nullptr);
    u8* e = Season_ScheduleEntry(record, k);
    for (u32 i = 0; i < 6; ++i) e[i] = day[i];
    const i32 slot = k % perDay;
    e[SCHEDULE_VISITOR_TEAM] = static_cast<u8>((2 * slot + k / perDay) % 30);
    e[SCHEDULE_HOME_TEAM] = static_cast<u8>((2 * slot + 1 + k / perDay) % 30);
  }
  WriteLE32(record + SEASON_ENTRY_COUNT, static_cast<u32>(games));
  return r;
}
