#include "base/standin_log.h"
#include "frontend/shell.h"

// Stand-in of the pause camera; calls logged.
void Shell_ResetBackgroundCamera() { StandIn_Log("Shell_ResetBackgroundCamera"); }
