// Special teams and the online league statistics accessors.
#include "league/specialteams.h"

#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "platform/sys.h"

OnlineLeagueStats gOnlineLeagueStats = {};

namespace {

// The table's block in the game heap. Every load takes a block of its own:
// an earlier block belongs to the heap phase it was taken in and is gone
// once that phase is popped (a game's start pops the shell's), so reading
// again into it would write over whatever holds that memory now.
u8* sBlock = nullptr;
u32 sRows = 0;

// Whole rows of an image: the header's count, cut to the rows it holds.
u32 RowsOf(const u8* data, u32 size) {
  if (!data || size < STATS_FILE_HEADER_SIZE) return 0;
  const u32 fit = (size - STATS_FILE_HEADER_SIZE) / SPECIAL_TEAM_ROW_SIZE;
  const u32 count = StatsFile_GetCount(data);
  return count < fit ? count : fit;
}

const SpecialTeamRow* RowAt(u32 i) {
  return reinterpret_cast<const SpecialTeamRow*>(sBlock + STATS_FILE_HEADER_SIZE + i * SPECIAL_TEAM_ROW_SIZE);
}

u8* NewBlock(u32 size) {
  sRows = 0;
  sBlock = static_cast<u8*>(Mem_Alloc("Special Teams DB", size, 0));
  return sBlock;
}

}  // namespace

u32 SpecialTeams_LoadFromMemory(const u8* data, u32 size) {
  if (!data || size == 0) return sRows;
  std::memcpy(NewBlock(size), data, size);
  sRows = RowsOf(sBlock, size);
  return sRows;
}

void SpecialTeams_Load() {
  const int archive = StatsDB_OpenArchive();
  if (!archive) {
    Sys_Print("SpecialTeams_Load: STATS\\STATS.dir could not be opened\n");
    return;
  }
  const u32 size = SkyFS_GetEntrySize(archive, SPECIAL_TEAMS_ENTRY);
  if (size != 0 && SkyFS_ReadEntry(archive, SPECIAL_TEAMS_ENTRY, NewBlock(size), 0)) sRows = RowsOf(sBlock, size);
  StatsDB_CloseArchive();
}

u32 SpecialTeams_GetRowCount() { return sRows; }

PlayerRecord* SpecialTeams_GetPlayer(i32 team, u32 n) {
  for (u32 i = 0; i < sRows; ++i) {
    if (RowAt(i)->team != team) continue;
    PlayerRecord* player = StatsDB_FindPlayerById(static_cast<i16>(ReadLE16(RowAt(i)->playerId)));
    if (player && n-- == 0) return player;
  }
  return nullptr;
}

void SpecialTeams_Forget() {
  sBlock = nullptr;
  sRows = 0;
}

void SpecialTeams_AddToGTDB(i32 side, i32 team) {
  u32 i = 0;
  while (i < sRows && RowAt(i)->team != team) ++i;
  for (; i < sRows && RowAt(i)->team == team; ++i) {
    const SpecialTeamRow* row = RowAt(i);
    PlayerRecord* player = StatsDB_FindPlayerById(static_cast<i16>(ReadLE16(row->playerId)));
    if (!player) continue;
    PlayerRecord* copy = StatsDB_AddToGTDB(side, player);
    if (!copy) return;
    StatsDB_SetPlayerTeam(copy, team, 1);
    PR_SetI8(copy, PR_MAJOR_ROSTER, 1);
    PR_SetI8(copy, PR_ORDER_NODH_VS_L, row->orderNoDhVsL);
    PR_SetI8(copy, PR_POS_NODH_VS_L, row->posNoDhVsL);
    PR_SetI8(copy, PR_ORDER_DH_VS_L, row->orderDhVsL);
    PR_SetI8(copy, PR_POS_DH_VS_L, row->posDhVsL);
    PR_SetI8(copy, PR_ORDER_NODH_VS_R, row->orderNoDhVsR);
    PR_SetI8(copy, PR_POS_NODH_VS_R, row->posNoDhVsR);
    PR_SetI8(copy, PR_ORDER_DH_VS_R, row->orderDhVsR);
    PR_SetI8(copy, PR_POS_DH_VS_R, row->posDhVsR);
    PR_SetI8(copy, PR_STAFF_ROLE, row->staffRole);
    PR_SetI8(copy, PR_ROTATION_SLOT, row->rotationSlot);
  }
}

// Nothing fills the per-team table: every n is at or past its count.
PlayerRecord* OnlineStats_GetRecord(i32, i32) { return nullptr; }
i32 OnlineStats_GetRecordCount() { return 0; }
char* OnlineStats_GetMessageText() { return gOnlineLeagueStats.message; }
f32 OnlineStats_GetAvgGameLength() { return gOnlineLeagueStats.avgGameLength; }
f32 OnlineStats_GetRunsPer9() { return gOnlineLeagueStats.runsPer9; }
f32 OnlineStats_GetBattingAverage() { return gOnlineLeagueStats.battingAverage; }
f32 OnlineStats_GetSluggingAverage() { return gOnlineLeagueStats.sluggingAverage; }
f32 OnlineStats_GetOnBaseAverage() { return gOnlineLeagueStats.onBaseAverage; }
f32 OnlineStats_GetStolenBasesPer9() { return gOnlineLeagueStats.stolenBasesPer9; }
f32 OnlineStats_GetHomeRunsPer9() { return gOnlineLeagueStats.homeRunsPer9; }
f32 OnlineStats_GetEarnedRunAverage() { return gOnlineLeagueStats.earnedRunAverage; }
f32 OnlineStats_GetStrikeoutsPer9() { return gOnlineLeagueStats.strikeoutsPer9; }
f32 OnlineStats_GetAvgTeamRating() { return gOnlineLeagueStats.avgTeamRating; }
i32* OnlineStats_GetWinsByLevel() { return gOnlineLeagueStats.winsByLevel; }
i32* OnlineStats_GetLossesByLevel() { return gOnlineLeagueStats.lossesByLevel; }
i32* OnlineStats_GetQuitsByLevel() { return gOnlineLeagueStats.quitsByLevel; }
