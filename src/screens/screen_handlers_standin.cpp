// Stand-ins of the screens' chain entries until the screens exist: no
// handler answers; the player card's choice is logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void* BoxScore_MenuHandler(const ScreenMessage&) { return nullptr; }
void* RosterEdit_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage&) { return nullptr; }
void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }
void* TeamSelect_MenuHandler(const ScreenMessage&) { return nullptr; }
void* CareerGraph_MenuHandler(const ScreenMessage&) { return nullptr; }

void CareerCard_SetPlayer(const void*) { StandIn_Log("CareerCard_SetPlayer"); }
const void* CareerCard_GetPlayer() { return nullptr; }
