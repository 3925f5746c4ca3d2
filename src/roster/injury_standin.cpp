// Stand-in for the injury listener and the injury table until player
// development exists: the listener is logged only, and no player has an
// injury record.
#include "base/standin_log.h"
#include "roster/injury.h"
#include "roster/lineup.h"

void Injury_RegisterListener() { StandIn_Log("Injury_RegisterListener"); }

// No injury table is loaded yet: no player has an injury record.
const u8* Injury_GetRecordOfPlayer(const PlayerRecord*) { return nullptr; }

// No "INJURIES.stats" is read yet: the table's loader finishes at once.
i32 Injury_LoadTableStep(int archive, i32 step) {
  StandIn_Log("Injury_LoadTableStep", archive, step);
  return 0;
}
