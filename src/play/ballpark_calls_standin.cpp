// Stand-in for the plate umpire's call motion that the ballpark's foul-ball
// call makes, until the umpires' code exists: the call is logged.
#include "base/standin_log.h"
#include "play/roles.h"

void Ump_PlayCallMotion() { StandIn_Log("Ump_PlayCallMotion"); }
