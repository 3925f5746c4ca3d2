// Stand-in of the simulation start box's callback until the day loop's
// prompts exist: each event is logged and nothing else happens.
#include "base/standin_log.h"
#include "season/season_prompts.h"

int Season_SimProgressCallback(int event, int value, char*) {
  StandIn_Log("Season_SimProgressCallback", event, value);
  return 0;
}
