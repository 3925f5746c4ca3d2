// Stand-in of the online screens' handler until they exist: not answered.
#include "online/online_menus.h"

void* OnlineMenuEvent(const ScreenMessage&) { return nullptr; }
