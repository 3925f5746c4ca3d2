// Stand-in for the injury listener and the injury table until player
// development exists: the listener is logged only, and no player has an
// injury record.
#include "base/standin_log.h"
#include "roster/injury.h"
#include "roster/lineup.h"

void Injury_RegisterListener() { StandIn_Log("Injury_RegisterListener"); }

// No injury table is loaded yet: no player has an injury record.
const u8* Injury_GetRecordOfPlayer(const PlayerRecord*) { return nullptr; }
