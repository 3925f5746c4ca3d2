// Stand-ins for the menu sounds' block until the sound system exists: the
// calls are logged.
#include "base/standin_log.h"
#include "sound/sfx.h"

void Sfx_BlockMenuSounds() { StandIn_Log("Sfx_BlockMenuSounds"); }
void Sfx_UnblockMenuSounds() { StandIn_Log("Sfx_UnblockMenuSounds"); }
