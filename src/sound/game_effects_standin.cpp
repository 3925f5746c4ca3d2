// Stand-ins for the game's sound effects until the sound system exists:
// logged only.
#include "base/standin_log.h"
#include "sound/sound.h"

void Audio_PreloadGameEffects() { StandIn_Log("Audio_PreloadGameEffects"); }
void Audio_ReleaseGameEffects() { StandIn_Log("Audio_ReleaseGameEffects"); }
void Audio_ReleaseInGameSets() { StandIn_Log("Audio_ReleaseInGameSets"); }
