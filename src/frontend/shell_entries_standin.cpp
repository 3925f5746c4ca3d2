// Stand-ins of the front end's later chain entries until the main menus and
// Ziv Azuz's menus exist: none answers, and the shell's pictures draw
// nothing.
#include "frontend/shell_entries.h"

void* Shell_MainMenuHandler(const ScreenMessage&) { return nullptr; }
void* Duel_FrontEndHandler(const ScreenMessage&) { return nullptr; }
void Shell_DrawPlayerPortrait(FlashRtcObject*, const void*) {}
void Shell_DrawControllerPicture(FlashRtcObject*) {}
