// Stand-in until the stand-alone playoffs attach a loaded record: the
// attach is logged and nothing is installed.
#include "base/standin_log.h"
#include "season/season.h"

void Playoffs_AttachLoaded(u8*) { StandIn_Log("Playoffs_AttachLoaded"); }
