// Stand-ins for the franchise subsystem until it exists: no career is
// attached unless a test attaches one, scouting changes nothing and the
// coach table is reported missing.
#include "franchise/franchise.h"
#include "franchise/franchise_standin.h"

#include "league/playerrecord.h"
#include "platform/sys.h"

namespace {
// The attached career record; set by tests only, never saved.
u8* sCareer = nullptr;
int sAcquired = 0;
}  // namespace

u8* GMCareer_GetRecord() { return sCareer; }
int GMCareer_IsActive() { return sCareer != nullptr; }
void GMCareer_OnPlayerAcquired(PlayerRecord*) { ++sAcquired; }
i32 Scout_EstimateForUser(i32 value, i32, i32, const PlayerRecord*) { return value; }
i32 Scout_GetScoutedOverall(const PlayerRecord* record) { return PR_GetI8(record, PR_OVERALL); }
void CoachDB_Load(int) { Sys_Print("CoachDB_Load: COACHDB.stats not loaded (no coach table yet)\n"); }

void GMCareer_StandinAttach(u8* record) { sCareer = record; }
int GMCareer_StandinAcquiredCount() { return sAcquired; }
