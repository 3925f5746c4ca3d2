// Stand-in until the day loop's progress tasks exist: the box is logged
// when it opens and closes at once.
#include "base/standin_log.h"
#include "frontend/frontend.h"
#include "season/sim_progress.h"

int Season_SimProgressCallback(int event, int, char*) {
  if (event == 0) {
    StandIn_Log("Season_SimProgressCallback");
    DMV_AbortDialog();
  }
  return 0;
}
