// The schedule's questions: linear walks over the season record's entries,
// which rely on their date order (nothing re-sorts them).
#include "season/schedule.h"

#include <cstring>

#include "season/calendar.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_record.h"

namespace {

// The fixed rival pairs.
struct RivalPair {
  u8 a, b;
};
constexpr RivalPair kRivalPairs[] = {
    {5, 20},  {2, 16},  {14, 27}, {4, 2},   {27, 26}, {27, 0},  {29, 13}, {12, 28}, {23, 10},
    {7, 19},  {16, 4},  {4, 0},   {4, 17},  {17, 16}, {16, 18}, {4, 10},  {27, 29}, {27, 4},
    {27, 2},  {5, 8},   {20, 24}, {20, 26}, {17, 27}, {26, 14}, {3, 2},   {11, 14}, {0, 2},
};
static_assert(sizeof(kRivalPairs) / sizeof(kRivalPairs[0]) == 27);

i32 Visitor(const u8* e) { return e[SCHEDULE_VISITOR_TEAM]; }
i32 Home(const u8* e) { return e[SCHEDULE_HOME_TEAM]; }
bool Involves(const u8* e, i32 team) { return Visitor(e) == team || Home(e) == team; }

// The index of an entry of the record's table in use, -1 for any other
// pointer.
i32 IndexOf(const u8* record, const u8* entry) {
  if (!entry || entry < record + SEASON_SCHEDULE) return -1;
  const auto at = static_cast<std::size_t>(entry - (record + SEASON_SCHEDULE));
  if (at % SCHEDULE_ENTRY_SIZE != 0) return -1;
  const auto k = static_cast<i32>(at / SCHEDULE_ENTRY_SIZE);
  return k < Season_EntryCount(record) ? k : -1;
}

u8* Window(const u8* from, const u8* to, const u8* after, int inclusive, int unplayedOnly, bool dropToDayStart) {
  u8* record = Season_GetRecord();
  if (!record || !from || !to) return nullptr;
  i32 start = Calendar_DateKey(from);
  const i32 end = Calendar_DateKey(to);
  if (dropToDayStart && unplayedOnly) start -= Calendar_TimeOf(from);
  i32 k = 0;
  if (after) {
    k = IndexOf(record, after);
    if (k < 0) return nullptr;  // not an entry: nothing comes after it
    ++k;
  }
  // Keys stay far from the i32 limits (months and days are bytes), so the
  // inclusive end can be taken as the key after it.
  const i32 stop = inclusive ? end + 1 : end;
  const i32 count = Season_EntryCount(record);
  u8* e = Season_ScheduleEntry(record, k);
  for (; k < count; ++k, e += SCHEDULE_ENTRY_SIZE) {
    const i32 key = Calendar_DateKey(e);
    if (key < start) continue;
    if (key >= stop) return nullptr;
    if (!unplayedOnly || !ScheduleEntry_IsPlayed(e)) return e;
  }
  return nullptr;
}

}  // namespace

i32 Schedule_GetSeriesInfoUpTo(const u8* record, i32 slots, i32 visitor, i32 home, const u8* date, i32* gameNumber) {
  if (gameNumber) *gameNumber = 0;
  if (!record || !date) return 0;
  i32 at = -1;
  for (i32 k = 0; k < slots && at < 0; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (Visitor(e) == visitor && Home(e) == home && Schedule_IsSameDate(e, date)) at = k;
  }
  if (at < 0) return 0;
  // A game of the same pairing counts; a game of neither team is passed
  // over; either team in any other pairing ends the series.
  const auto step = [&](const u8* e, i32* counted) {
    if (Visitor(e) == visitor && Home(e) == home) {
      ++*counted;
      return true;
    }
    return !Involves(e, visitor) && !Involves(e, home);
  };
  i32 before = 0, after = 0;
  for (i32 k = at - 1; k >= 0 && step(Season_ScheduleEntry(record, k), &before); --k) {
  }
  for (i32 k = at + 1; k < slots && step(Season_ScheduleEntry(record, k), &after); ++k) {
  }
  if (gameNumber) *gameNumber = before + 1;
  return before + 1 + after;
}

int Season_IsOpeningDay() {
  const u8* record = Season_GetRecord();
  if (!record) return 0;
  return Calendar_DayNumber(record + SEASON_TODAY) == Calendar_DayNumber(record + SEASON_OPENING_DAY) ? 1 : 0;
}

int Schedule_IsSameDate(const u8* a, const u8* b) {
  return a[DATE_MONTH] == b[DATE_MONTH] && a[DATE_DAY] == b[DATE_DAY] && a[DATE_YEAR] == b[DATE_YEAR] ? 1 : 0;
}

u8* Schedule_FindGameInWindow(const u8* from, const u8* to, const u8* after, int inclusive, int unplayedOnly) {
  return Window(from, to, after, inclusive, unplayedOnly, true);
}

u8* Schedule_FindGameInWindowExact(const u8* from, const u8* to, const u8* after, int inclusive, int unplayedOnly) {
  return Window(from, to, after, inclusive, unplayedOnly, false);
}

u8* Schedule_FindNextGameOnDate(const u8* date, const u8* after, i32 team) {
  if (!date) return nullptr;
  // A date at time 0 means its whole day.
  u8 to[6];
  std::memcpy(to, date, 6);
  if (Calendar_TimeOf(date) == 0) Calendar_SetTime(to, 2400);
  for (u8* e = Schedule_FindGameInWindowExact(date, to, after, 1, 0); e;
       e = Schedule_FindGameInWindowExact(date, to, e, 1, 0)) {
    if (team == -1 || Involves(e, team) || Visitor(e) == ALLSTAR_TEAM_NL || Visitor(e) == ALLSTAR_TEAM_AL) return e;
  }
  return nullptr;
}

i32 Schedule_GetSeriesInfo(i32 visitor, i32 home, const u8* date, i32* gameNumber) {
  // Slots past the last entry in use are zero: they end a series of team 0
  // and are passed over otherwise, so the walk may stop at the last entry.
  const u8* record = Season_GetRecord();
  return Schedule_GetSeriesInfoUpTo(record, record ? Season_EntryCount(record) : 0, visitor, home, date, gameNumber);
}

u8* Schedule_FindSeriesEnd(u8* entry) {
  u8* record = Season_GetRecord();
  const i32 at = record ? IndexOf(record, entry) : -1;
  if (at < 0) return entry;
  u8* end = entry;
  const i32 v = Visitor(entry), h = Home(entry);
  // The last entry in use is not examined.
  for (i32 k = at + 1, last = Season_EntryCount(record) - 1; k < last; ++k) {
    u8* e = Season_ScheduleEntry(record, k);
    if (Visitor(e) == v && Home(e) == h) end = e;
    else if (Involves(e, v) || Involves(e, h)) break;
  }
  return end;
}

i32 Schedule_GetRelativeGameIndex(const u8* entry, int homeSide) {
  const u8* record = Season_GetRecord();
  const i32 at = record ? IndexOf(record, entry) : -1;
  if (at < 0) return 0;
  const i32 team = homeSide ? Home(entry) : Visitor(entry);
  i32 n = 0;
  if (ScheduleEntry_IsPlayed(entry)) {
    for (i32 k = at + 1, count = Season_EntryCount(record); k < count; ++k) {
      const u8* e = Season_ScheduleEntry(record, k);
      if (ScheduleEntry_IsPlayed(e) && Involves(e, team)) ++n;
    }
    return -1 - n;
  }
  for (i32 k = 0; k < at; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (!ScheduleEntry_IsPlayed(e) && Involves(e, team)) ++n;
  }
  return n;
}

u8* Schedule_FindFirstGameOfTeam(i32 team) {
  u8* record = Season_GetRecord();
  u8* first = Schedule_FindGameInWindowExact(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1);
  if (!record || !first) return nullptr;
  for (i32 k = IndexOf(record, first), count = Season_EntryCount(record); k < count; ++k) {
    u8* e = Season_ScheduleEntry(record, k);
    if (Involves(e, team)) return e;
  }
  return nullptr;
}

void Schedule_SwapHomeAndAway() {
  for (u8* e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1); e;
       e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, e, 1, 1)) {
    const u8 v = e[SCHEDULE_VISITOR_TEAM];
    e[SCHEDULE_VISITOR_TEAM] = e[SCHEDULE_HOME_TEAM];
    e[SCHEDULE_HOME_TEAM] = v;
  }
}

int Season_IsRivalPair(i32 teamA, i32 teamB) {
  for (const RivalPair& p : kRivalPairs)
    if ((p.a == teamA && p.b == teamB) || (p.a == teamB && p.b == teamA)) return 1;
  return 0;
}

const u8* Schedule_FindPreviousMeeting(i32 teamA, i32 teamB, const u8* date) {
  const u8* record = Season_GetRecord();
  if (!record || !date) return nullptr;
  const i32 dayStart = Calendar_DateKey(date) - Calendar_TimeOf(date);
  const u8* found = nullptr;
  for (i32 k = 0, count = Season_EntryCount(record); k < count; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (Calendar_DateKey(e) >= dayStart) break;
    if (ScheduleEntry_IsPlayed(e) && Involves(e, teamA) && Involves(e, teamB) && teamA != teamB) found = e;
  }
  return found;
}
