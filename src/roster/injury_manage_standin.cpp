// Stand-in until the injury questions exist: any answer clears the day
// loop's stop and lets the simulation go on.
#include "base/standin_log.h"
#include "roster/injury_manage_standin.h"
#include "season/season_lineup.h"

int Injury_ManageCallback(int event, int value, char*) {
  if (event != 3) return 0;
  StandIn_Log("Injury_ManageCallback", value);
  Season_SetSimContinue(1);
  return 0;
}
