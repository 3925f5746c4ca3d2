// Stand-in for the online match link's per-step state exchange until it
// exists: logged only.
#include "base/standin_log.h"
#include "online/online.h"

void Online_ExchangeStep() { StandIn_Log("Online_ExchangeStep"); }
