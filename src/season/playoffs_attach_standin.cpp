// Stand-in until the playoff brackets exist: attaching the postseason
// record makes it the current playoff record and nothing else (logged).
#include "base/standin_log.h"
#include "season/playoffs.h"
#include "season/season_local.h"

void Playoffs_Attach(u8* record) {
  StandIn_Log("Playoffs_Attach");
  Playoffs_SetCurrentRecord(record);
}
