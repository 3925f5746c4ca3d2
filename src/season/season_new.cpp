// Creating a season: the schedule read and checked first, then the record
// filled step by step, every draw from the franchise generator.
#include "season/season_new.h"

#include <cstring>

#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "disc/skyfs.h"
#include "franchise/season_start.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/records.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_variant.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_record.h"

namespace {

// The schedule read for the season being created: its checked entries,
// taken before the record is touched. Rewritten by every Season_New; never
// saved.
u8 sSchedule[SCHEDULE_CAPACITY * SCHEDULE_ENTRY_SIZE];
u32 sScheduleCount = 0;

// The division groups the shuffle swaps clubs within: first club, clubs.
constexpr struct {
  i32 first, count;
} kDivisionGroups[] = {{0, 5}, {5, 6}, {11, 5}, {16, 4}, {20, 5}, {25, 5}};

char sFault[200];

// Reads the season length's schedule under a heap mark; a file that is
// missing or fails the check is a fatal data error.
void ReadSchedule(i32 length) {
  const char* name = SCHEDULE_FILE_NAMES[length];
  const int mark = Mem_PushMark();
  const int dir = SkyFS_OpenDir(SCHEDULE_ARCHIVE_PATH, 0);
  const u32 size = dir ? SkyFS_GetEntrySize(dir, name) : 0;
  const char* why = "it is missing";
  if (size > 0) {
    u8* file = static_cast<u8*>(Mem_Alloc("Season Schedule", size, 0));
    why = SkyFS_ReadEntry(dir, name, file, size) ? Schedule_CheckFile(file, size) : "it cannot be read";
    if (!why) {
      sScheduleCount = ReadLE32(file + 4);
      std::memcpy(sSchedule, file + SCHEDULE_FILE_HEADER, sScheduleCount * SCHEDULE_ENTRY_SIZE);
    }
  }
  Mem_PopMark(mark);
  if (dir) SkyFS_CloseDir(dir);
  if (why) {
    Str_Format(sFault, sizeof sFault, "The schedule %s\\%s is refused: %s", SCHEDULE_ARCHIVE_PATH, name, why);
    Err_Error(sFault);
  }
}

// The players' season fields and their re-signing attitude (step 14).
void ResetPlayers(bool firstYear) {
  static const StatQuery kEveryone[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kEveryone, 0); s; s = StatsDB_NextMatch(s, kEveryone, 0)) {
    PlayerRecord* p = StatsDB_SlotRecord(s);
    if (firstYear) PR_SetI16(p, PR_HISTORY_HEAD, 0);
    PR_SetI8(p, PR_ENERGY, 100);
    PR_SetI16(p, PR_ALLSTAR_VOTES, 0);
    for (const LineupVariantFields& v : LINEUP_VARIANTS) {
      PR_SetI16(p, v.backup, -1);
      PR_SetI8(p, v.startShare, PR_GetI8(p, v.battingOrder) != 0 ? 100 : 0);
    }
    PR_SetI8(p, PR_STREAK, 0);
    for (u32 at = PR_WEEK_AWARD_LAST; at < PR_WEEK_AWARD_LAST + 8; ++at) p->bytes[at] = 0;
    PR_SetI8(p, PR_RESIGN_ATTITUDE, Season_DrawResignAttitude(p));
  }
}

}  // namespace

i32 Season_DrawResignAttitude(const PlayerRecord* player) {
  // Byte 264 is the attitude value A (-99..99): a discontented player
  // refuses to re-sign with chance 25-39 in 100 by A; a good one not content
  // enough tests the market one time in four. Each draw is taken only when
  // its conditions hold.
  const i32 a = PR_GetI8(player, PR_TEAM_MOOD_B);
  if (a < 0 && Rand_Int(&gRandSecond) % 100 <= 10 - (a - 100) * 15 / 100) return 2;
  if (PR_GetI8(player, PR_OVERALL) >= 71 && a < 25 && Rand_Int(&gRandSecond) % 100 < 25) return 1;
  return 0;
}

const char* Schedule_CheckFile(const u8* file, u32 size) {
  if (!file || size < SCHEDULE_FILE_HEADER) return "it is shorter than its header";
  const u32 count = ReadLE32(file + 4);
  if (count < 1 || count > static_cast<u32>(SCHEDULE_CAPACITY)) return "its game count is outside 1-2431";
  if (size != SCHEDULE_FILE_HEADER + count * SCHEDULE_ENTRY_SIZE) return "its size is not 16 + 10 x its game count";
  if (const char* why = Schedule_CheckEntries(file + SCHEDULE_FILE_HEADER, static_cast<i32>(count))) return why;
  // The calendar is taken from the unplayed games of the season window.
  const i32 start = Calendar_DateKey(CALENDAR_SEASON_START), end = Calendar_DateKey(CALENDAR_SEASON_END);
  for (u32 k = 0; k < count; ++k) {
    const u8* e = file + SCHEDULE_FILE_HEADER + k * SCHEDULE_ENTRY_SIZE;
    const i32 key = Calendar_DateKey(e);
    if (key >= start && key <= end && !ScheduleEntry_IsPlayed(e)) return nullptr;
  }
  return "it has no game between March 1 and October 31";
}

void Season_DeriveCalendar(u8* record) {
  // The unplayed games of the season window give the days (the file's check
  // guarantees one); none leaves the dates as they are.
  const u8* first = Schedule_FindGameInWindowExact(CALENDAR_SEASON_START, CALENDAR_SEASON_END, nullptr, 1, 1);
  if (!first) return;
  const u8* last = first;
  for (const u8* e = last; e; e = Schedule_FindGameInWindowExact(CALENDAR_SEASON_START, CALENDAR_SEASON_END, e, 1, 1))
    last = e;
  std::memcpy(record + SEASON_OPENING_DAY, first, SEASON_DATE_SIZE);
  Calendar_SetTime(record + SEASON_OPENING_DAY, 0);
  std::memcpy(record + SEASON_LAST_REGULAR_DAY, last, SEASON_DATE_SIZE);
  Calendar_SetTime(record + SEASON_LAST_REGULAR_DAY, 2359);
  std::memcpy(record + SEASON_THIRD_DATE, last, SEASON_DATE_SIZE);
  Calendar_SetTime(record + SEASON_THIRD_DATE, 0);
  Calendar_AddTime(record + SEASON_ASSESSMENT_DATE, record + SEASON_LAST_REGULAR_DAY, 4800, CALENDAR_SEASON_START,
                   CALENDAR_SEASON_END);
  std::memcpy(record + SEASON_TODAY, record + SEASON_OPENING_DAY, SEASON_DATE_SIZE);
}

void Schedule_ShuffleDivisionSlots() {
  u8* record = Season_GetRecord();
  if (!record) return;
  i32 map[30];
  for (i32 t = 0; t < 30; ++t) map[t] = t;
  for (const auto& g : kDivisionGroups)
    for (i32 n = 0; n < 20; ++n) {
      const i32 i = Rand_Int(&gRandSecond) % g.count;
      const i32 j = Rand_Int(&gRandSecond) % g.count;
      const i32 swap = map[g.first + i];
      map[g.first + i] = map[g.first + j];
      map[g.first + j] = swap;
    }
  for (i32 k = 0, count = Season_EntryCount(record); k < count; ++k) {
    u8* e = Season_ScheduleEntry(record, k);
    if (e[SCHEDULE_VISITOR_TEAM] >= 30 || e[SCHEDULE_HOME_TEAM] >= 30) continue;  // the All-Star game
    e[SCHEDULE_VISITOR_TEAM] = static_cast<u8>(map[e[SCHEDULE_VISITOR_TEAM]]);
    e[SCHEDULE_HOME_TEAM] = static_cast<u8>(map[e[SCHEDULE_HOME_TEAM]]);
    e[DATE_WEEKDAY] = static_cast<u8>(Calendar_WeekdayOf(e));
  }
}

void Season_New(u8* record, const SeasonSettings* settings) {
  if (const char* why = SeasonSettings_Check(reinterpret_cast<const u8*>(settings))) {
    Str_Format(sFault, sizeof sFault, "Season_New: %s", why);
    Err_Error(sFault);
  }
  ReadSchedule(settings->seasonLength);

  // 1. The record; the records book is kept after the first year.
  Season_SetCurrentRecord(record);
  const i32 year = Franchise_GetYear();
  const bool firstYear = year == FRANCHISE_FIRST_YEAR;
  if (firstYear) {
    std::memset(record, 0, SEASON_RECORD_SIZE);
    Records_ResetToDefaults();
  } else {
    std::memset(record, 0, SEASON_CLEARED_EACH_YEAR);
  }
  // 2-5. The options, the real league back after a generated one, the day
  // state's copies.
  std::memcpy(record + SEASON_SETTINGS, settings, SEASON_SETTINGS_COUNT);
  if (gSeasonDay.fictionalLeagueFlag && settings->allFictional == 0) {
    Shell_RefreshLeagueData();
    gSeasonDay.fictionalLeagueFlag = 0;
  }
  gSeasonDay.seasonWordA = settings->seasonLength;
  gSeasonDay.fantasyDraftChoice = settings->fantasyDraft;
  WriteLE32(record + SEASON_GAMES_PER_TEAM, static_cast<u32>(SEASON_GAMES_BY_LENGTH[settings->seasonLength]));
  gSeasonDay.newSeasonFlag = 1;
  gSeasonDay.dayListCursor = 0;
  gSeasonDay.seasonOverPending = 0;
  gSeasonDay.sideTeam[0] = -1;

  // 6-7. The schedule, its clubs shuffled within their divisions from the
  // second year on.
  WriteLE32(record + SEASON_ENTRY_COUNT, sScheduleCount);
  std::memcpy(record + SEASON_SCHEDULE, sSchedule, sScheduleCount * SCHEDULE_ENTRY_SIZE);
  if (year >= FRANCHISE_FIRST_YEAR + 1) Schedule_ShuffleDivisionSlots();

  // 8-10. The calendar.
  Season_DeriveCalendar(record);
  std::memcpy(gSeasonDay.calendarDate, record + SEASON_TODAY, SEASON_DATE_SIZE);

  // 11-12. Every club computer-run until the team pick; the news afresh.
  for (i32 k = 0; k < USER_SLOT_COUNT; ++k) {
    u8* slot = record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE;
    WriteLE32(slot + USER_SLOT_TEAM, static_cast<u32>(k));
    WriteLE32(slot + USER_SLOT_PROFILE, 0);
  }
  std::memset(record + SEASON_RESERVED_WORDS, 0, 30 * 4);
  News_ResetRing();
  gSeasonDay.stopAtUserGames = 1;

  // 13. The clubs' season fields; every club last played the day before
  // the opening.
  const i32 dayBefore = Calendar_DayNumber(record + SEASON_TODAY) - 1;
  for (i32 t = 0; t < 30; ++t) {
    if (u8* team = TeamDB_GetTeam(t)) {
      team[TR_STANDINGS_MARK] = 0;
      std::memset(team + TR_STREAK, 0, TR_GAMES - TR_STREAK);  // streak, income, spending, bytes 304-309
    }
    WriteLE32(record + SEASON_LAST_GAME_DAY + 4 * t, static_cast<u32>(dayBefore));
  }
  // 14-17. The players; the career's ratings at the season's start; the
  // history; the home-field league.
  ResetPlayers(firstYear);
  if (Franchise_IsActive()) GMCareer_StoreStartRatings();
  WriteLE32(record + SEASON_TRADING_BLOCK_NEWS, 0);
  WriteLE32(record + SEASON_BUDGET_NEWS, 0);
  if (firstYear) StatsDB_ClearHistory();
  Season_SetHomeFieldLeague(record, Rand_Int(&gRandSecond) & 1);
  // 18. Every club's four stored lineups.
  for (i32 t = 0; t < 30; ++t)
    for (const auto& [right, dh] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
      RosterAI_BuildLineup(t, right, dh);
}

void Season_CreateFromMenu() {
  SeasonSettings settings;
  SeasonSettings_FromMenuOptions(&settings);
  Season_SetMenuListWord(0);
  Season_New(StickyRam_GetGameModeRam(), &settings);
  Screen_GotoMenu(nullptr, SYM_Season_PickTeams_Menu);
}
