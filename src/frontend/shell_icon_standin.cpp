// Stand-in for the shell's team icons until the shell's pictures exist:
// nothing is drawn.
#include "frontend/shell_entries.h"

void Shell_DrawTeamIcon(i32, FlashRtcObject*) {}
