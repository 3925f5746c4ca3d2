// Stand-in for the ballpark announcer's batter cue until the announcer
// exists: logged.
#include "base/standin_log.h"

void PA_PlayBatterCue() { StandIn_Log("PA_PlayBatterCue"); }
