// Stand-in of the shell's screen handler the in-game chains name, until the
// loading screens exist: it answers nothing.
#include "frontend/shell.h"

void* Shell_MatchupScreenHandler(const ScreenMessage&) { return nullptr; }
