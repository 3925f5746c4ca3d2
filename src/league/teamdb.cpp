#include "league/teamdb.h"

#include <cstring>

#include "base/event.h"
#include "base/mem.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "save/stickyram.h"

static_assert(STICKYRAM_TEAM_TABLE_SIZE == STATS_FILE_HEADER_SIZE + STATS_TEAM_TABLE_ROWS * TEAM_RECORD_SIZE);

namespace {

// The team table: the "statsload" block of the persistent image, taken by
// the first load and re-read by later loads; the image travels with every
// save. The block has room for every row a table may hold (teams 0-42);
// the loaded table fills its first rows.
u8* sTable = nullptr;
u32 sTableSize = 0;

// The team view over the "Team Sort List": allocated from the game heap by
// the first load and kept for the program's life; forgotten only by tests.
TeamView sView = {nullptr, nullptr, nullptr};

// The season list: {offset, width}, 47 pairs, ended by width 0.
constexpr SeasonClearPair TEAM_SEASON_LIST[] = {
    {124, 1}, {166, 2}, {168, 2}, {314, 2}, {174, 2}, {176, 2}, {178, 2}, {180, 2},
    {310, 2}, {316, 2}, {182, 2}, {318, 2}, {184, 2}, {186, 2}, {312, 2}, {194, 2},
    {196, 2}, {198, 2}, {200, 2}, {202, 2}, {192, 2}, {208, 2}, {210, 2}, {88, 4},
    {150, 2}, {152, 1}, {130, 2}, {132, 2}, {134, 2}, {136, 2}, {138, 2}, {140, 2},
    {142, 2}, {154, 2}, {144, 2}, {146, 2}, {148, 2}, {156, 2}, {158, 2}, {160, 2},
    {162, 2}, {164, 2}, {10, 2},  {12, 2},  {14, 2},  {170, 2}, {188, 2}, {0, 0},
};
static_assert(sizeof(TEAM_SEASON_LIST) / sizeof(TEAM_SEASON_LIST[0]) == 48);

void CheckOrHalt(const u8* header, u32 size) {
  const char* why = StatsFile_Check(header, size, TEAM_RECORD_SIZE, STATS_TEAM_TABLE_ROWS);
  if (!why && StatsFile_GetCount(header) < STATS_TEAM_COUNT) why = "TeamDB.stats must hold the 30 clubs";
  if (!why && sTable && size != sTableSize) why = "TeamDB.stats changed size since the first load";
  if (why) Err_Error(why);
}

}  // namespace

void TeamDB_LoadFromMemory(const u8* data, u32 size) {
  CheckOrHalt(data, size);
  if (!sTable) {
    sTable = StickyRam_GetTeamTable();
    sTableSize = size;
  }
  std::memcpy(sTable, data, size);
  sView.header = sTable;
  TeamDB_ReserveSortList();
}

void TeamDB_ReserveSortList() {
  if (sView.first) return;
  sView.first = static_cast<u32*>(Mem_Alloc("Team Sort List", STATS_TEAM_COUNT * 4, 0));
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) sView.first[i] = i;
  sView.last = sView.first + (STATS_TEAM_COUNT - 1);
}

TeamView* TeamDB_GetView() { return &sView; }

u8* TeamDB_SlotTeam(const u32* slot) {
  return sTable + STATS_FILE_HEADER_SIZE + *slot * TEAM_RECORD_SIZE;
}

u8* TeamDB_GetTeam(i32 index) {
  if (!sTable || index < 0 || index >= static_cast<i32>(StatsFile_GetCount(sTable))) return nullptr;
  return sTable + STATS_FILE_HEADER_SIZE + static_cast<u32>(index) * TEAM_RECORD_SIZE;
}

u32 TeamDB_GetCount() { return sTable ? StatsFile_GetCount(sTable) : 0; }
u32 TeamDB_GetDataSize() { return TeamDB_GetCount() * TEAM_RECORD_SIZE; }

void TeamDB_ClearSeasonFields(u8* team) {
  for (const SeasonClearPair* p = TEAM_SEASON_LIST; p->width > 0; ++p) {
    std::memset(team + p->offset, 0, static_cast<u32>(p->width));
  }
  team[TR_NEXT_ROTATION] = 1;
}

// Every team of the team view: the clubs; the special teams' rows keep theirs.
void TeamDB_ResetSeasonStats() {
  if (!sTable || !sView.first) return;
  for (const u32* slot = sView.first; slot <= sView.last; ++slot) TeamDB_ClearSeasonFields(TeamDB_SlotTeam(slot));
}

void TeamDB_Forget() {
  sTable = nullptr;
  sTableSize = 0;
  sView = {nullptr, nullptr, nullptr};
}
