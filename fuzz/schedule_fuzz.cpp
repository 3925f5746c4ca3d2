// Fuzz target of a schedule file as the new season reads it: the whole
// input is the file. It goes through the loader's check; an accepted file
// becomes a season's schedule (its count and entries), whose calendar is
// derived, whose clubs are shuffled within their divisions, and which every
// schedule question is asked of. The calendar's dates must stay valid dates
// in the season window's order, every entry an answer names must be one of
// the entries in use, and every walk must end.
#include <cstdint>
#include <cstring>

#include "base/rand.h"
#include "fuzz_buffer.h"
#include "fuzz_untraced.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_new.h"
#include "season/season_record.h"

namespace {

FuzzBuffer gRecord(SEASON_RECORD_SIZE);

FUZZ_UNTRACED void CheckEntry(const u8* record, const u8* entry) {
  if (entry && !Season_ReferenceOfEntry(record, entry)) __builtin_trap();
}

FUZZ_UNTRACED void CheckCalendar(const u8* record) {
  for (const u32 at : {SEASON_OPENING_DAY, SEASON_LAST_REGULAR_DAY, SEASON_THIRD_DATE, SEASON_ASSESSMENT_DATE,
                       SEASON_TODAY})
    if (Calendar_CheckDate(record + at)) __builtin_trap();
  const i32 opening = Calendar_DateKey(record + SEASON_OPENING_DAY);
  if (opening > Calendar_DateKey(record + SEASON_LAST_REGULAR_DAY) ||
      Calendar_DateKey(record + SEASON_ASSESSMENT_DATE) > Calendar_DateKey(CALENDAR_SEASON_END) ||
      opening < Calendar_DateKey(CALENDAR_SEASON_START))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 + SCHEDULE_CAPACITY * SCHEDULE_ENTRY_SIZE + 64) return 0;
  if (Schedule_CheckFile(data, static_cast<u32>(size))) return 0;
  u8* record = gRecord.Take(SEASON_RECORD_SIZE);
  const u32 count = ReadLE32(data + 4);
  WriteLE32(record + SEASON_ENTRY_COUNT, count);
  std::memcpy(record + SEASON_SCHEDULE, data + 16, count * SCHEDULE_ENTRY_SIZE);
  gSeasonDay = SeasonDayState{};
  Season_SetCurrentRecord(record);
  Season_DeriveCalendar(record);
  CheckCalendar(record);
  Rand_Seed(&gRandSecond, static_cast<u32>(size));
  Schedule_ShuffleDivisionSlots();
  for (u8* e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1); e;
       e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, e, 1, 1))
    CheckEntry(record, e);
  const i32 step = count > 32 ? static_cast<i32>(count) / 32 : 1;
  for (i32 k = 0; k < static_cast<i32>(count); k += step) {
    u8* e = Season_ScheduleEntry(record, k);
    i32 game = 0;
    const i32 length = Schedule_GetSeriesInfo(e[SCHEDULE_VISITOR_TEAM], e[SCHEDULE_HOME_TEAM], e, &game);
    if (length < 1 || game < 1 || game > length) __builtin_trap();
    CheckEntry(record, Schedule_FindSeriesEnd(e));
    CheckEntry(record, Schedule_FindNextGameOnDate(e, nullptr, e[SCHEDULE_HOME_TEAM]));
    Schedule_GetRelativeGameIndex(e, 1);
  }
  CheckEntry(record, Schedule_FindFirstGameOfTeam(7));
  Schedule_SwapHomeAndAway();
  Season_SetCurrentRecord(nullptr);
  return 0;
}
