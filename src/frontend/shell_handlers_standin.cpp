// Stand-ins of the shell's screen handlers the in-game chains name, until
// the option lists and the loading screens exist: neither answers.
#include "frontend/shell.h"

void* OptList_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Shell_MatchupScreenHandler(const ScreenMessage&) { return nullptr; }
