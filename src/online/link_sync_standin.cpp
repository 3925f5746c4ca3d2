#include "base/standin_log.h"
#include "online/online_start.h"

// Stand-in until the online records exist: the result report answers 1
// (sent).
int Online_ReportGameResult() {
  StandIn_Log("Online_ReportGameResult");
  return 1;
}
