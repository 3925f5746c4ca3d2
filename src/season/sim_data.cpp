// The quick simulation's data: SimData and the four simulation tables of
// "STATS\STATS.dir", loaded one read per call, and the small accessors the
// other subsystems ask.
#include <cstdio>

#include "base/event.h"
#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "platform/sys.h"
#include "roster/injury.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// SimData and the tables: in the game heap from the title's loading and
// again from a game's initialisation; forgotten (not freed) when that heap
// region is given back. Never saved.
SimData* sData = nullptr;
const u8* sRows[SIM_TABLE_COUNT] = {};
i32 sRowCount[SIM_TABLE_COUNT] = {};

// The loader's state between its calls.
int sArchive = 0;
u32 sTableIndex = 0;
u8* sBuffer = nullptr;
u32 sBufferSize = 0;
i32 sInjuryStep = 0;
// The in-game step's own step word.
i32 sInGameStep = 0;

[[noreturn]] void RefuseTable(const char* name, const char* why) {
  static char message[128];
  std::snprintf(message, sizeof(message), "%s: %s", name, why);
  Err_Error(message);
}

}  // namespace

const char* Sim_CheckTable(u32 table, const u8* data, u32 size) {
  const SimTableInfo& info = SIM_TABLES[table];
  const u32 capacity = size / info.rowSize + 1;
  if (const char* why = StatsFile_Check(data, size, info.rowSize, capacity)) return why;
  if (StatsFile_GetCount(data) < info.minRows) return "stats table holds fewer rows than its indexes reach";
  return nullptr;
}

void Sim_InstallTable(u32 table, const u8* data) {
  sRows[table] = data + STATS_FILE_HEADER_SIZE;
  sRowCount[table] = static_cast<i32>(StatsFile_GetCount(data));
}

void Sim_ForgetTables() {
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) {
    sRows[t] = nullptr;
    sRowCount[t] = 0;
  }
}

void Sim_SetData(SimData* data) { sData = data; }

i32 Sim_LoadDataStep(i32 step) {
  if (step == 0) {
    if (sData) return 0;
    sData = static_cast<SimData*>(Mem_Alloc("Simulation Data", sizeof(SimData), 0));
    *sData = SimData{};
    Sim_ResetMissingReports();
    sArchive = StatsDB_OpenArchive();
    if (!sArchive) RefuseTable(STATS_ARCHIVE_PATH, "the statistics archive cannot be opened");
    sTableIndex = 0;
    sInjuryStep = 0;
    step = 1;
  }
  switch (step) {
    case 1: {
      if (sTableIndex >= SIM_TABLE_COUNT) return 3;
      const char* name = SIM_TABLES[sTableIndex].name;
      sBufferSize = SkyFS_GetEntrySize(sArchive, name);
      if (sBufferSize == 0) RefuseTable(name, "missing from the statistics archive");
      sBuffer = static_cast<u8*>(Mem_Alloc("Stats", sBufferSize, 0));
      if (!SkyFS_ReadEntry(sArchive, name, sBuffer, sBufferSize)) RefuseTable(name, "cannot be read");
      return 2;
    }
    case 2: {
      const char* name = SIM_TABLES[sTableIndex].name;
      if (const char* why = Sim_CheckTable(sTableIndex, sBuffer, sBufferSize)) RefuseTable(name, why);
      Sim_InstallTable(sTableIndex, sBuffer);
      Sys_Trace("sim: %s %u bytes", name, static_cast<unsigned>(sBufferSize));
      ++sTableIndex;
      return 1;
    }
    case 3:
      sInjuryStep = Injury_LoadTableStep(sArchive, sInjuryStep);
      if (sInjuryStep != 0) return 3;
      StatsDB_CloseArchive();
      sArchive = 0;
      return 0;
    default:
      return 0;
  }
}

// The title's loading and the game's initialisation run the whole load in
// one call: the reads wait for the disc anyway, and spreading them over
// updates would move every later update of the title and of the game's
// set-up (and with them the recorded inputs that drive a session).
i32 Sim_LoadInGameData(i32 state, GameSettings*) {
  if (state != 0 && state != 1) return sInGameStep != 0 ? 1 : 0;
  do {
    sInGameStep = Sim_LoadDataStep(sInGameStep);
  } while (sInGameStep != 0);
  return 0;
}

// The injury table's block lives in the same heap region: its reference
// goes with the data, and the next load reads it again.
void Sim_ClearDataPointer() {
  sData = nullptr;
  Injury_ForgetTable();
}

SimData* Sim_GetData() { return sData; }

const void* Sim_GetTableRow(u32 table, i32 row) {
  if (table >= SIM_TABLE_COUNT || !sRows[table]) return nullptr;
  return sRows[table] + static_cast<size_t>(row) * SIM_TABLES[table].rowSize;
}

i32 Sim_GetTableRowCount(u32 table) { return table < SIM_TABLE_COUNT ? sRowCount[table] : 0; }

i32 Sim_GetBattingIndexOfSide(i32 side) { return sData ? sData->nextBatter[side != 0 ? 1 : 0] : 0; }

i32 Sim_GetCurrentBattingIndex() {
  if (!sData) return 0;
  return sData->nextBatter[Sim_IsHomeBatting()];
}

i32 Sim_IsHomeBatting() { return sData && sData->inning != 0 && sData->half != 0 ? 1 : 0; }

i32 Sim_IsVisitorBatting() { return Sim_IsHomeBatting() ? 0 : 1; }

f32 Sim_Clamp(f32 value, f32 low, f32 high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
