// Stand-ins of the front end's later chain entries until Ziv Azuz's menus
// exist: none answers, and the shell's pictures draw nothing.
#include "frontend/shell_entries.h"

void* Duel_FrontEndHandler(const ScreenMessage&) { return nullptr; }
void Shell_DrawPlayerPortrait(FlashRtcObject*, const void*) {}
void Shell_DrawControllerPicture(FlashRtcObject*) {}
