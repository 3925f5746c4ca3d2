// Stand-ins of the screens' chain entries until the screens exist: no
// handler answers (the substitution handler only for the bullpen menus).
#include "screens/screen_handlers.h"
#include "screens/subscreen_bullpen.h"

void* BoxScore_MenuHandler(const ScreenMessage&) { return nullptr; }
void* RosterEdit_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage& m) { return SubScreen_BullpenHandler(m); }
void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }
void* TeamSelect_MenuHandler(const ScreenMessage&) { return nullptr; }
