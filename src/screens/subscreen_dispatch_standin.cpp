// Stand-in until the pre-game lineup screen exists: it answers no message.
#include "screens/subscreen.h"

void* SubScreen_PregameHandler(const ScreenMessage&) { return nullptr; }
