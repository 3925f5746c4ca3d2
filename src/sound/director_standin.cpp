// Stand-ins for the audio director until it exists: logged.
#include "base/standin_log.h"
#include "sound/sound.h"

void Audio_RegisterDirector() { StandIn_Log("Audio_RegisterDirector"); }
void Audio_ResetEventClock() { StandIn_Log("Audio_ResetEventClock"); }
