// Stand-in of the shell's player portraits until the player records name
// their portraits: nothing is drawn.
#include "frontend/shell_entries.h"

void Shell_DrawPlayerPortrait(FlashRtcObject*, const void*) {}
