// Loading the league from "STATS\STATS.dir": the archive pair, the start-up
// sequence and the player table's archive path.
#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "core/testhooks.h"
#include "disc/skyfs.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "screens/profile.h"

namespace {

// The archive handle kept between StatsDB_OpenArchive and
// StatsDB_CloseArchive; 0 when none is open.
int sArchive = 0;

struct EntryRead {
  int archive;
  const char* name;
};

bool ReadWholeEntry(u8* dst, void* user) {
  const EntryRead* e = static_cast<const EntryRead*>(user);
  return SkyFS_ReadEntry(e->archive, e->name, dst, 0) != 0;
}

}  // namespace

int StatsDB_OpenArchive() {
  sArchive = SkyFS_OpenDir(STATS_ARCHIVE_PATH, 0);
  return sArchive;
}

void StatsDB_CloseArchive() {
  if (sArchive) SkyFS_CloseDir(sArchive);
  sArchive = 0;
}

void StatsDB_Init() {
  StatsDB_ResetState();
  const int archive = StatsDB_OpenArchive();
  if (!archive) Err_Error("STATS\\STATS.dir could not be opened");
  TeamDB_Load(archive);
  StatsDB_LoadLeague(archive);
  Stadium_LoadDB(archive);
  UserRec_Load(archive);
  CoachDB_Load(archive);
  PitchingAI_LoadProfiles(archive);
  BattingAI_LoadProfiles(archive);
  PlayBase_LoadTable(archive);
  StatsDB_CloseArchive();
}

void StatsDB_LoadLeague(int archive) {
  const u32 size = SkyFS_GetEntrySize(archive, STATS_PLAYER_ENTRY);
  if (size == 0) Err_Error("FullLeagueStats.stats is missing from STATS\\STATS.dir");
  u8 header[STATS_FILE_HEADER_SIZE] = {};
  if (size >= STATS_FILE_HEADER_SIZE &&
      !SkyFS_ReadEntryPart(archive, STATS_PLAYER_ENTRY, header, 0, STATS_FILE_HEADER_SIZE))
    Err_Error("FullLeagueStats.stats could not be read");
  EntryRead read{archive, STATS_PLAYER_ENTRY};
  StatsDB_LoadLeagueChecked(size, header, ReadWholeEntry, &read);
  TestHooks_AfterLeagueLoad();
}

void TeamDB_Load(int archive) {
  const u32 size = SkyFS_GetEntrySize(archive, STATS_TEAM_ENTRY);
  if (size == 0) Err_Error("TeamDB.stats is missing from STATS\\STATS.dir");
  // Read under a mark so the table's check comes before anything is
  // overwritten; the sort list is carved before the mark, which would free
  // it with the read's buffer.
  TeamDB_ReserveSortList();
  Mem_PushMark();
  const u8* data = static_cast<const u8*>(SkyFS_LoadEntry(archive, STATS_TEAM_ENTRY, "TeamDB.stats"));
  if (!data) Err_Error("TeamDB.stats could not be read");
  TeamDB_LoadFromMemory(data, size);
  Mem_PopMark(0);
}

void StatsDB_SeedFranchiseRandom(u32 seed) {
  Rand_Seed(&gRandSecond, seed);
  Rand_SeedFresh(seed);
}
