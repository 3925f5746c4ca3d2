// The league pages over a fuzzed season: the input gives the schedule's
// entries (byte 0 the count, at most 64, then 64 entries of 10 bytes), the
// news ring's two indexes and its first 32 entries, and the 30 clubs' name,
// abbreviation and time-zone bytes (21 a club), the records book (the
// record's last 2596 bytes) and each club's last-season text and titles (29
// bytes a club), then six coach records (64 bytes each), three user
// profiles' name and counters (24 bytes each), the season's award slots
// (100 bytes from record byte 41188) and the career's team-award ranks (18
// categories of 6 bytes), then the award page's index and league and the
// cursor rows; what the input lacks is 0.
// The record goes through the season's attach check first (a refused one
// is not shown). Every field of every league, news, injury, records and
// team panel page, and of the coach, offer, owner, draft roster, pool,
// user-record and online pages, is then asked for at
// rooms from 1 byte up to its whole text: each answer must end inside its
// room and leave the bytes past it alone; so must the award pages, and
// every cell of the month calendar's grid.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "fuzz_buffer.h"
#include "league/news.h"
#include "league/records.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/userblock.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/info_pages.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_local.h"
#include "season/season_record.h"
#include "season/season_summary_screens.h"

namespace {

constexpr size_t kEntries = 64, kNews = 32, kTeamBytes = 21;
constexpr size_t kNewsAt = 1 + kEntries * SCHEDULE_ENTRY_SIZE;
constexpr size_t kTeamsAt = kNewsAt + 8 + kNews * sizeof(NewsEntry);
constexpr size_t kRecordsAt = kTeamsAt + 30 * kTeamBytes;
constexpr size_t kRecordsBytes = SEASON_RECORD_SIZE - RECORDS_A_OFFSET;
constexpr size_t kHistoryAt = kRecordsAt + kRecordsBytes;
constexpr size_t kHistoryBytes = TEAM_PREVIOUS_SEASON_SIZE + 1;
constexpr size_t kCoaches = 6, kUsers = 3, kUserBytes = 24;
constexpr size_t kCoachesAt = kHistoryAt + 30 * kHistoryBytes;
constexpr size_t kUsersAt = kCoachesAt + kCoaches * COACH_RECORD_SIZE;
constexpr size_t kAwardsAt = kUsersAt + kUsers * kUserBytes;
constexpr size_t kAwardsBytes = SEASON_RECORDS_BOOK - SEASON_GOLD_GLOVE;  // 100
constexpr size_t kRanksAt = kAwardsAt + kAwardsBytes;
constexpr size_t kRanksBytes = TEAM_AWARD_KINDS * TEAM_AWARD_COLUMNS;
constexpr size_t kAwardPageAt = kRanksAt + kRanksBytes;  // award index, league, two cursor rows
constexpr size_t kInputBytes = kAwardPageAt + 4;
constexpr u32 kGuard = 16;

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
std::vector<u8> gRecord(SEASON_RECORD_SIZE);
std::vector<u8> gCareer(GMCAREER_RECORD_SIZE);
FuzzBuffer gOut(LIST_TEXT_BYTES + kGuard);

std::vector<u8> TeamTable() {
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = table.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_LEAGUE] = i < 16 ? 'N' : 'A';
    t[TR_DIVISION] = "WCE"[i % 3];
  }
  return table;
}

// A clean season of 162 games from April 5 to October 3, one user team.
void BaseRecord(u8* record) {
  std::memset(record, 0, SEASON_RECORD_SIZE);
  WriteLE32(record + SEASON_GAMES_PER_TEAM, 162);
  Calendar_SetDate(record + SEASON_OPENING_DAY, 1, 3, 5, 4, 0);
  Calendar_SetDate(record + SEASON_LAST_REGULAR_DAY, 0, 9, 3, 4, 2359);
  Calendar_SetDate(record + SEASON_THIRD_DATE, 0, 9, 3, 4, 0);
  Calendar_AddTime(record + SEASON_ASSESSMENT_DATE, record + SEASON_LAST_REGULAR_DAY, 4800, CALENDAR_SEASON_START,
                   CALENDAR_SEASON_END);
  Calendar_SetDate(record + SEASON_TODAY, 1, 3, 5, 4, 0);
  static constexpr u8 kFirstChoices[SEASON_SETTINGS_COUNT] = {1, 5, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
  std::memcpy(record + SEASON_SETTINGS, kFirstChoices, SEASON_SETTINGS_COUNT);
  for (i32 k = 0; k < USER_SLOT_COUNT; ++k)
    WriteLE32(record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_TEAM, static_cast<u32>(k));
  for (i32 t = 0; t < 30; ++t) WriteLE32(record + SEASON_WEAKNESS + 4 * t, 0xFFFFFFFFu);
}

void Ask(ListSlot* slot, u16 field) {
  // The whole text first, then every room up to it.
  u8* full = gOut.Take(LIST_TEXT_BYTES);
  slot->text(reinterpret_cast<char*>(full), LIST_TEXT_BYTES, slot, field);
  if (strnlen(reinterpret_cast<char*>(full), LIST_TEXT_BYTES) >= LIST_TEXT_BYTES) __builtin_trap();
  const u32 length = static_cast<u32>(std::strlen(reinterpret_cast<char*>(full)));
  for (u32 room = 1; room <= length + 1; room += room < 64 ? 1 : 29) {
    u8* out = gOut.Take(room + kGuard, 0xA5);
    out[0] = 0;
    slot->text(reinterpret_cast<char*>(out), static_cast<i32>(room), slot, field);
    if (strnlen(reinterpret_cast<char*>(out), room) >= room) __builtin_trap();
    for (u32 g = room; g < room + kGuard; ++g)
      if (out[g] != 0xA5) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<u8> teams = TeamTable();
  std::vector<u8> input(kInputBytes, 0);
  std::memcpy(input.data(), data, size < kInputBytes ? size : kInputBytes);

  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  gSeasonDay = SeasonDayState{};
  Season_InitRecordSlot();
  gAppDirector.current = APPDIR_MODE_SHELLDMV;

  u8* record = gRecord.data();
  BaseRecord(record);
  const u32 count = input[0] < kEntries ? input[0] : kEntries;
  WriteLE32(record + SEASON_ENTRY_COUNT, count);
  std::memcpy(record + SEASON_SCHEDULE, input.data() + 1, count * SCHEDULE_ENTRY_SIZE);
  u8* ring = Season_GetNewsBuffer();
  std::memset(ring, 0, NEWS_BUFFER_SIZE);
  std::memcpy(ring + NEWS_WRITE_INDEX, input.data() + kNewsAt, 8);
  std::memcpy(ring + NEWS_HEADER_SIZE, input.data() + kNewsAt + 8, kNews * sizeof(NewsEntry));
  for (i32 t = 0; t < 30; ++t) {
    u8* team = TeamDB_GetTeam(t);
    const u8* bytes = input.data() + kTeamsAt + static_cast<size_t>(t) * kTeamBytes;
    std::memcpy(team + TR_NAME, bytes, 16);
    std::memcpy(team + TR_ABBREVIATION, bytes + 16, 4);
    team[TR_TIME_ZONE] = bytes[20];
    const u8* history = input.data() + kHistoryAt + static_cast<size_t>(t) * kHistoryBytes;
    std::memcpy(team + TR_PREVIOUS_SEASON, history, TEAM_PREVIOUS_SEASON_SIZE);
    team[TR_CHAMPIONSHIPS] = history[TEAM_PREVIOUS_SEASON_SIZE];
  }
  std::memcpy(record + RECORDS_A_OFFSET, input.data() + kRecordsAt, kRecordsBytes);
  std::memcpy(record + SEASON_GOLD_GLOVE, input.data() + kAwardsAt, kAwardsBytes);
  if (Season_CheckLoadedRecord(record)) return 0;
  Season_SetCurrentRecord(record);

  static constexpr struct {
    u16 kind;
    u16 fields[5];
  } kPages[] = {
      {SYM_Season_TeamStandings_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field, SYM_StatName_Field, 0, 0}},
      {SYM_Franchise_Simulation_Menu,
       {SYM_News_Field, SYM_NewsDate_Field, SYM_GameInfo_Field, SYM_StatsDisp_Field, SYM_StatName_Field}},
      {SYM_Season_Day_Menu, {SYM_StatsDisp_Field, SYM_StatName_Field, SYM_TeamName_Field, 0, 0}},
      {SYM_Season_Schedule_Menu, {SYM_Matchup_Field, SYM_Month_Field, 0, 0, 0}},
      {SYM_Franchise_PowerAlley_Menu, {SYM_StatsDisp_Field, SYM_StatsTitle_Field, 0, 0, 0}},
      {SYM_Season_TeamStats_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field, 0, 0, 0}},
      {SYM_Season_AllStar_Menu, {SYM_StatsDisp_Field, SYM_StatName_Field, 0, 0, 0}},
      {SYM_Season_LeagueLeaders_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field, 0, 0, 0}},
      {SYM_Season_News_Menu,
       {SYM_StatsTopA_Field, SYM_StatsBotmB_Field, SYM_StatsBotmA_Field, SYM_PlayerName_Field, SYM_TeamName_Field}},
      {SYM_Franchise_Regression_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field, 0, 0, 0}},
      {SYM_Season_InjuredReserve_Menu, {SYM_StatsTopA_Field, SYM_StatsBotmB_Field, SYM_StatsBotmA_Field, 0, 0}},
      {SYM_Season_PLVRecords_Menu, {SYM_StatName_Field, SYM_StatsTitle_Field, SYM_StatsDisp_Field, 0, 0}},
      {SYM_Season_PickTeams_Menu, {SYM_CurrentTeamStats_Field, SYM_StatsTopA_Field, SYM_StatsBotmA_Field, 0, 0}},
  };
  const u8* first = count ? Season_ScheduleEntry(record, 0) : record + SEASON_TODAY;
  for (const auto& page : kPages) {
    for (i32 league = 0; league < 2; ++league) {
      ListView_Open(0, page.kind, 0);
      ListView_SetLeagueFilter(0, league);
      ListView_SetPage(0, input[kTeamsAt] % 4);
      ListView_SetDate(0, first);
      std::memcpy(gSeasonDay.calendarDate, first, SEASON_DATE_SIZE);
      gSeasonDay.sideTeam[0] = first[SCHEDULE_VISITOR_TEAM];
      ListView_GetSlot(0)->team = static_cast<i8>(first[SCHEDULE_HOME_TEAM]);
      // The news lists every club's news on team 43; the records book's
      // category comes from the input.
      if (page.kind == SYM_Season_News_Menu && league == 1) ListView_GetSlot(0)->team = 43;
      ListView_SetUserWord(0, 0, input[kRecordsAt] % 5);
      for (const u16 field : page.fields)
        if (field) Ask(ListView_GetSlot(0), field);
    }
  }

  // The franchise's and the users' pages over fuzzed coaches and profiles.
  std::vector<u8> coaches(COACHDB_HEADER_SIZE + kCoaches * COACH_RECORD_SIZE, 0);
  WriteLE32(coaches.data() + COACHDB_COUNT_WORD, static_cast<u32>(kCoaches));
  std::memcpy(coaches.data() + COACHDB_HEADER_SIZE, input.data() + kCoachesAt, kCoaches * COACH_RECORD_SIZE);
  CoachDB_LoadFromMemory(coaches.data(), static_cast<u32>(coaches.size()));
  UserRec_LoadImage(nullptr, 0);
  for (size_t u = 0; u < kUsers; ++u)
    if (u8* r = Profile_CreateUser()) std::memcpy(r + USER_NAME, input.data() + kUsersAt + u * kUserBytes, kUserBytes);
  static constexpr struct {
    u16 kind;
    u16 fields[5];
  } kFranchisePages[] = {
      {SYM_Franchise_OffSeasonHireCoaches_Menu,
       {SYM_StatsDisp_Field, SYM_PositionName_Field, SYM_statOfferedBU_field, SYM_statRemainingBU_field, 0}},
      {SYM_Franchise_CoachSigning_Menu, {SYM_StatsDisp_Field, SYM_PositionName_Field, 0, 0, 0}},
      {SYM_Franchise_Coaches_Scouts_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field, 0, 0, 0}},
      {SYM_Franchise_CoachSigningsLog_Menu, {SYM_StatsDisp_Field, SYM_StatsTitle_Field, 0, 0, 0}},
      {SYM_Franchise_HireCoaches_Menu, {SYM_StatsDisp_Field, 0, 0, 0, 0}},
      {SYM_Franchise_CoachesOffer_Menu, {SYM_StatsTitle_Field, SYM_PlayerName_Field, SYM_StatsTopA_Field, 0, 0}},
      {SYM_Franchise_CoachReports_Menu, {SYM_StatsTopB_Field, 0, 0, 0, 0}},
      {SYM_Franchise_Owner_Menu, {SYM_StatDisp_Field, 0, 0, 0, 0}},
      {SYM_Season_Draft_Roster_Menu, {SYM_StatsTopB_Field, SYM_statC_field, SYM_statRP_field, SYM_PlayerName_Field, 0}},
      {SYM_Season_FreeAgent_Menu, {SYM_StatsDisp_Field, SYM_StatName_Field, SYM_PositionName_Field, 0, 0}},
      {SYM_UR_Stats_Menu, {SYM_StatsDisp_Field, 0, 0, 0, 0}},
      {SYM_Change_User_Menu, {SYM_StatsDisp_Field, 0, 0, 0, 0}},
      {SYM_UR_Highscores_Menu, {SYM_StatsDisp_Field, SYM_StatName_Field, 0, 0, 0}},
      {SYM_UR_BatTendencies2_Menu, {SYM_StatsDisp_Field, SYM_PitchTypes_Field, 0, 0, 0}},
      {SYM_UR_BatTendencies2a_Menu, {SYM_StatsTopA_Field, SYM_PitchTypes_Field, 0, 0, 0}},
      {SYM_Online_UserCard_Menu, {SYM_StatsTopA_Field, SYM_StatBotmA_Field, SYM_StatBotmB_Field, 0, 0}},
      {SYM_Online_News, {SYM_StatsDisp_Field, 0, 0, 0, 0}},
      {SYM_Online_Lobby_Menu, {SYM_StatsDisp_Field, 0, 0, 0, 0}},
  };
  for (const auto& page : kFranchisePages) {
    ListView_Open(0, page.kind, 0);
    ListSlot* slot = ListView_GetSlot(0);
    if (!slot->text) continue;
    slot->page = input[kCoachesAt] % 8;
    slot->team = static_cast<i8>(input[kCoachesAt + 1] % 31);
    slot->contextRecord = Staff_GetCoach(input[kCoachesAt + 2] % kCoaches);
    for (const u16 field : page.fields)
      if (field) Ask(slot, field);
  }
  CoachDB_Clear();
  // The award pages: the contenders of the input's award (-1 .. 22) and
  // league, the winners and the team awards under the input's cursor rows.
  std::memset(gCareer.data(), 0, gCareer.size());
  std::memcpy(gCareer.data() + GMC_AWARD_TABLE, input.data() + kRanksAt, kRanksBytes);
  GMCareer_SetRecord(gCareer.data());
  const u8* award = input.data() + kAwardPageAt;
  Info_SetAwardCursor(award[0] % 24 - 1, award[1] & 1);
  static constexpr struct {
    u16 kind;
    u16 fields[5];
  } kAwardPages[] = {
      {SYM_Season_AwardContenders_Menu,
       {SYM_StatsTitle_Field, SYM_StatsTopA_Field, SYM_StatName_Field, SYM_AwardName_Field, SYM_StatsDisp_Field}},
      {SYM_Season_IndividualAwards_Menu, {SYM_StatsBotmB_Field, SYM_StatTitle_Field, SYM_StatsDisp_Field, 0, 0}},
      {SYM_Franchise_TeamAwards_Menu, {SYM_StatsDisp_Field, SYM_StatTitle_Field, SYM_StatsBotmB_Field, 0, 0}},
  };
  for (const auto& page : kAwardPages) {
    ListView_Open(0, page.kind, 0);
    ListView_SetTopRow(0, award[2] % 24);
    ListView_SetCursorRow(0, award[3] % 8);
    for (const u16 field : page.fields)
      if (field) Ask(ListView_GetSlot(0), field);
  }
  GMCareer_SetRecord(nullptr);
  // The month calendar's cells around the first entry's date.
  ListView_Open(0, SYM_Season_Schedule_Menu, 0);
  ListView_SetDate(0, first);
  for (i32 cell = -1; cell <= CALENDAR_CELLS; ++cell) {
    const CalendarCell c = ListView_GetCalendarCell(cell);
    if (strnlen(c.text, sizeof c.text) >= sizeof c.text) __builtin_trap();
    if (c.logo < 0 || c.logo > 30 || c.image < 0 || c.image > 2) __builtin_trap();
  }
  Season_SetCurrentRecord(nullptr);
  return 0;
}
