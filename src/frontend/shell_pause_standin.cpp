// Stand-ins until the shell modes' pause services exist: the replay's start
// and end are logged; the settings screens are never up.
#include "base/standin_log.h"
#include "frontend/shell_pause.h"

void Shell_StartInstantReplay() { StandIn_Log("Shell_StartInstantReplay"); }
void Shell_ResumePauseWithCamera() { StandIn_Log("Shell_ResumePauseWithCamera"); }
int Shell_IsSettingsMode() { return 0; }
