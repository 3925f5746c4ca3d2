// Stand-ins for the base runners' forces and awards and the plate umpire's
// call motion that the ballpark's calls make, until the runners' and the
// umpires' code exists: each call is logged.
#include "base/standin_log.h"
#include "play/roles.h"

void BaseRunner_MarkForcedRunners() { StandIn_Log("BaseRunner_MarkForcedRunners"); }
void BaseRunner_AwardHomeRun() { StandIn_Log("BaseRunner_AwardHomeRun"); }
void BaseRunner_AwardTwoBases() { StandIn_Log("BaseRunner_AwardTwoBases"); }
void Ump_PlayCallMotion() { StandIn_Log("Ump_PlayCallMotion"); }
