// Fuzz target of a loaded season: the first 12 bytes are the news ring's
// header, the rest the season record (43,884 bytes; a shorter input is
// zero-filled, a longer one cut). The record and the header go through the
// check a loaded season passes; an accepted record is attached and asked
// every question: the queries, the schedule's searches, its series walks and
// the news walk. Every entry an answer names must be one of the record's
// entries in use, every news entry one of the ring's, and every walk must
// end.
#include <cstdint>
#include <cstring>

#include "fuzz_buffer.h"
#include "fuzz_untraced.h"
#include "league/news.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

FuzzBuffer gRecord(SEASON_RECORD_SIZE);

FUZZ_UNTRACED void CheckEntry(const u8* record, const u8* entry) {
  if (!entry) return;
  if (!Season_ReferenceOfEntry(record, entry)) __builtin_trap();
}

FUZZ_UNTRACED void CheckNews(const NewsEntry* e) {
  if (!e) return;
  const u8* ring = Season_GetNewsBuffer();
  const auto* p = reinterpret_cast<const u8*>(e);
  if (p < ring + NEWS_HEADER_SIZE || p >= ring + NEWS_BUFFER_SIZE || (p - ring - NEWS_HEADER_SIZE) % 20 != 0)
    __builtin_trap();
}

void AskSchedule(u8* record) {
  const i32 count = Season_EntryCount(record);
  for (u8* e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1); e;
       e = Schedule_FindGameInWindow(CALENDAR_SEASON_START, CALENDAR_SEASON_END, e, 1, 1))
    CheckEntry(record, e);
  // The games of the first days, walked by the previous hit.
  for (i32 k = 0; k < count && k < 8; ++k) {
    const u8* date = Season_ScheduleEntry(record, k);
    i32 n = 0;
    for (u8* e = Schedule_FindNextGameOnDate(date, nullptr, -1); e; e = Schedule_FindNextGameOnDate(date, e, -1)) {
      CheckEntry(record, e);
      if (++n > count) __builtin_trap();
    }
  }
  // Series and indexes of a spread of entries.
  const i32 step = count > 48 ? count / 48 : 1;
  for (i32 k = 0; k < count; k += step) {
    u8* e = Season_ScheduleEntry(record, k);
    i32 game = -1;
    const i32 length = Schedule_GetSeriesInfo(e[SCHEDULE_VISITOR_TEAM], e[SCHEDULE_HOME_TEAM], e, &game);
    if (length < 1 || game < 1 || game > length) __builtin_trap();
    CheckEntry(record, Schedule_FindSeriesEnd(e));
    Schedule_GetRelativeGameIndex(e, k & 1);
    CheckEntry(record, Schedule_FindPreviousMeeting(e[SCHEDULE_VISITOR_TEAM], e[SCHEDULE_HOME_TEAM], e));
  }
  for (i32 t = 0; t < 32; t += 7) CheckEntry(record, Schedule_FindFirstGameOfTeam(t));
  Schedule_SwapHomeAndAway();
  Season_IsOpeningDay();
}

void AskQueries() {
  for (const i32 step : {0, 1, -1}) {
    const i32 t = Season_CycleUserTeam(step);
    if (t < 0 || t > 29 || Season_GetUserSlotOfTeam(t) < 0) __builtin_trap();
  }
  for (i32 t = -1; t <= 31; ++t) Season_GetUserSlotOfTeam(t);
  Season_GetGamesPerTeam();
  Season_GetTeamSeasonFraction(3);
  Season_IsPastTradeDeadline();
  Season_IsHitterFatigueOn();
  Season_IsDepthChartSubsOn();
  Season_GetSettingsByte13();
  Season_NLHasHomeField();
}

void WalkNews() {
  for (i32 n = 0; n < 40; ++n) {
    const NewsEntry* e = Season_FindNewsEntry(n, 43, 0);
    CheckNews(e);
    if (!e) break;
  }
  for (const i32 team : {3, 17, -1}) CheckNews(Season_FindNewsEntry(0, team, 1));
  CheckNews(Season_FindNewsEntry(2046, 43, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < NEWS_HEADER_SIZE) return 0;
  gSeasonDay = SeasonDayState{};
  Season_InitRecordSlot();
  Playoffs_InitRecordSlot();
  u8* ring = Season_GetNewsBuffer();
  // The ring's entries: every kind and team in turn; the header is the input's.
  for (u32 i = 0; i < NEWS_SLOTS; ++i) {
    auto* e = reinterpret_cast<NewsEntry*>(ring + NEWS_HEADER_SIZE + i * sizeof(NewsEntry));
    WriteLE16(e->kind, static_cast<u16>(i % 120));
    e->team = static_cast<i8>(static_cast<i32>(i % 32) - 1);
  }
  std::memcpy(ring, data, NEWS_HEADER_SIZE);
  u8* record = gRecord.Take(SEASON_RECORD_SIZE);
  const size_t n = size - NEWS_HEADER_SIZE < SEASON_RECORD_SIZE ? size - NEWS_HEADER_SIZE : SEASON_RECORD_SIZE;
  std::memcpy(record, data + NEWS_HEADER_SIZE, n);
  if (Season_CheckLoadedRecord(record)) return 0;
  Season_AttachLoaded(record);
  if (Season_GetRecord() != record) __builtin_trap();
  AskQueries();
  AskSchedule(record);
  WalkNews();
  Season_Detach();
  Playoffs_Detach();
  return 0;
}
