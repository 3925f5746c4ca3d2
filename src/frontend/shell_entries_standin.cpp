// Stand-ins of the shell's pictures: they draw nothing.
#include "frontend/shell_entries.h"

void Shell_DrawPlayerPortrait(FlashRtcObject*, const void*) {}
void Shell_DrawControllerPicture(FlashRtcObject*) {}
