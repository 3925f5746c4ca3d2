// Stand-ins of the screens' chain entries until the screens exist: no
// handler answers.
#include "screens/screen_handlers.h"

void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }
