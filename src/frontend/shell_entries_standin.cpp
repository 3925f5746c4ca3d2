// Stand-ins of the front end's later chain entries until the main menus
// and Ziv Azuz's menus exist: none answers but the main menus'
// handler, which hands the credits menu to its own handler, and the shell's
// pictures draw nothing.
#include "frontend/credits.h"
#include "frontend/shell_entries.h"

void* Shell_MainMenuHandler(const ScreenMessage& m) {
  return m.menu == SYM_Credits_Menu ? Credits_MenuHandler(m) : nullptr;
}
void* Duel_FrontEndHandler(const ScreenMessage&) { return nullptr; }
void Shell_DrawPlayerPortrait(FlashRtcObject*, const void*) {}
void Shell_DrawControllerPicture(FlashRtcObject*) {}
