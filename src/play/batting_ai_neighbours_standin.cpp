// Stand-in for what the batting AI asks of the computer team's decisions
// until they exist: the pitching change after a charge of the mound is
// logged.
#include "base/standin_log.h"
#include "play/play.h"

void AI_FlagPitchingChange() { StandIn_Log("AI_FlagPitchingChange"); }
