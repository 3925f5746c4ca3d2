// Season records for tests, written through the record's layout
// (season/season_record.h) and attached as a loaded season would be. A new
// fixture is a clean new season of 162 games from Monday April 5 to Sunday
// October 3 (year byte 4), today its opening day, one user team (team 0),
// every option on its first choice and no games; the builders below change
// it. Attaching resumes menu 0, which switches no menu.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "league/news.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_record.h"

inline constexpr i32 SEASON_FIXTURE_YEAR = 4;

// A season date of the fixtures' year (its weekday computed).
inline void SeasonFixture_Date(u8* out, i32 month, i32 day, i32 time) {
  Calendar_SetDate(out, 0, month, day, SEASON_FIXTURE_YEAR, time);
  out[DATE_WEEKDAY] = static_cast<u8>(Calendar_WeekdayOf(out));
}

// The season's state at program start: the record slots sized (the news
// ring taken), no season or playoff record, the day state zero, the news
// ring empty with filter 0 "All".
inline void SeasonFixture_Reset() {
  gSeasonDay = SeasonDayState{};
  Season_InitRecordSlot();
  Playoffs_InitRecordSlot();
  std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
}

class SeasonFixture {
 public:
  SeasonFixture() : bytes(SEASON_RECORD_SIZE, 0) {
    GamesPerTeam(162);
    Opening(3, 5);
    LastDay(9, 3);
    Today(3, 5, 0);
    static constexpr u8 kFirstChoices[SEASON_SETTINGS_COUNT] = {1, 5, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
    std::memcpy(bytes.data() + SEASON_SETTINGS, kFirstChoices, SEASON_SETTINGS_COUNT);
    for (i32 k = 0; k < USER_SLOT_COUNT; ++k) WriteLE32(Slot(k) + USER_SLOT_TEAM, static_cast<u32>(k));
    for (i32 t = 0; t < 30; ++t) WriteLE32(bytes.data() + SEASON_WEAKNESS + 4 * t, 0xFFFFFFFFu);
  }

  u8* Record() { return bytes.data(); }
  u8* Entry(i32 k) { return Season_ScheduleEntry(bytes.data(), k); }
  i32 Count() const { return static_cast<i32>(ReadLE32(bytes.data() + SEASON_ENTRY_COUNT)); }

  SeasonFixture& GamesPerTeam(i32 games) {
    WriteLE32(bytes.data() + SEASON_GAMES_PER_TEAM, static_cast<u32>(games));
    return *this;
  }
  SeasonFixture& Opening(i32 month, i32 day) {
    SeasonFixture_Date(bytes.data() + SEASON_OPENING_DAY, month, day, 0);
    return *this;
  }
  // The last regular-season day at 2359 and at 0, and the assessment date
  // 4800 units after it (held at October 31).
  SeasonFixture& LastDay(i32 month, i32 day) {
    u8* last = bytes.data() + SEASON_LAST_REGULAR_DAY;
    SeasonFixture_Date(last, month, day, 2359);
    SeasonFixture_Date(bytes.data() + SEASON_THIRD_DATE, month, day, 0);
    Calendar_AddTime(bytes.data() + SEASON_ASSESSMENT_DATE, last, 4800, CALENDAR_SEASON_START, CALENDAR_SEASON_END);
    return *this;
  }
  SeasonFixture& Today(i32 month, i32 day, i32 time = 0) {
    SeasonFixture_Date(bytes.data() + SEASON_TODAY, month, day, time);
    return *this;
  }
  SeasonFixture& Setting(u32 byte, u8 value) {
    bytes[SEASON_SETTINGS + byte] = value;
    return *this;
  }
  // The user-run teams: slots 0..n-1 (the other slots keep their teams).
  SeasonFixture& Users(std::initializer_list<i32> teams) {
    i32 k = 0;
    for (const i32 t : teams) WriteLE32(Slot(k++) + USER_SLOT_TEAM, static_cast<u32>(t));
    bytes[SEASON_SETTINGS] = static_cast<u8>(k);
    return *this;
  }
  SeasonFixture& Profile(i32 slot, i32 profile) {
    WriteLE32(Slot(slot) + USER_SLOT_PROFILE, static_cast<u32>(profile));
    return *this;
  }
  // Appends a game (callers keep date order); -> the entry.
  u8* Game(i32 month, i32 day, i32 time, i32 visitor, i32 home, i32 visitorRuns = 0, i32 homeRuns = 0) {
    const i32 k = Count();
    u8* e = Entry(k);
    SeasonFixture_Date(e, month, day, time);
    e[SCHEDULE_VISITOR_RUNS] = static_cast<u8>(visitorRuns);
    e[SCHEDULE_HOME_RUNS] = static_cast<u8>(homeRuns);
    e[SCHEDULE_VISITOR_TEAM] = static_cast<u8>(visitor);
    e[SCHEDULE_HOME_TEAM] = static_cast<u8>(home);
    WriteLE32(bytes.data() + SEASON_ENTRY_COUNT, static_cast<u32>(k + 1));
    return e;
  }
  SeasonFixture& Select(const u8* entry) {
    WriteLE32(bytes.data() + SEASON_SELECTED_GAME, Season_ReferenceOfEntry(bytes.data(), entry));
    return *this;
  }
  SeasonFixture& Simulating(const u8* entry) {
    WriteLE32(bytes.data() + SEASON_SIMULATED_GAME, Season_ReferenceOfEntry(bytes.data(), entry));
    return *this;
  }

  // Attaches the record as a loaded season; it must pass the check.
  void Attach() {
    ASSERT_EQ(Season_CheckLoadedRecord(bytes.data()), nullptr) << Season_CheckLoadedRecord(bytes.data());
    Season_AttachLoaded(bytes.data());
    ASSERT_EQ(Season_GetRecord(), bytes.data());
  }

  std::vector<u8> bytes;

 private:
  u8* Slot(i32 k) { return bytes.data() + SEASON_USER_SLOTS + k * USER_SLOT_SIZE; }
};

// The news ring's entry i written directly (kind, team, month, day, id).
inline NewsEntry* SeasonFixture_PutNews(u32 i, i32 kind, i32 team, i32 month = 3, i32 day = 5, i32 id = -1) {
  auto* e = reinterpret_cast<NewsEntry*>(Season_GetNewsBuffer() + NEWS_HEADER_SIZE + i * sizeof(NewsEntry));
  std::memset(e, 0, sizeof *e);
  WriteLE16(e->kind, static_cast<u16>(kind));
  e->team = static_cast<i8>(team);
  e->month = static_cast<i8>(month);
  e->day = static_cast<i8>(day);
  WriteLE32(e->id, static_cast<u32>(id));
  return e;
}
inline void SeasonFixture_SetNewsIndexes(u32 write, u32 oldest) {
  WriteLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX, write);
  WriteLE32(Season_GetNewsBuffer() + NEWS_OLDEST_INDEX, oldest);
}
