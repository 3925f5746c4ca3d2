// Stand-ins for the 3D audio until it exists: logged, nothing positioned.
#include "base/standin_log.h"
#include "sound/audio3d.h"

void Audio3d_Register() { StandIn_Log("Audio3d_Register"); }
void Audio3d_Update() {}
