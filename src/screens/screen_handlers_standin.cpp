// Stand-ins of the screens' chain entries until the screens exist: no
// handler answers but the trophy room's (passed on to its own handler) and
// the change-user page's advance, which opens the keyboard on a new user's
// name (the keyboard logs the name it finishes with); the player card's
// choice is logged.
#include <cstring>

#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/keyboard.h"
#include "screens/screen_handlers.h"
#include "screens/trophy.h"

namespace {
char sNewUserName[12];
}

void* BoxScore_MenuHandler(const ScreenMessage&) { return nullptr; }
void* RosterEdit_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage&) { return nullptr; }
void* Profile_ScreenHandler(const ScreenMessage& m) {
  if (m.menu == SYM_UR_TrophyRoom_Menu) return TrophyRoom_MenuHandler(m);
  if (m.menu != SYM_Change_User_Menu || m.kind != SYM_advanceButton) return nullptr;
  StandIn_Log("Profile_ScreenHandler: a new user's name");
  std::strcpy(sNewUserName, "USER0");
  Keyboard_Open(sNewUserName, sizeof sNewUserName, 0, nullptr, 1, KEYBOARD_TITLE_USERNAME);
  return Screen_ReplyInt(-1);
}
void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }
void* TeamSelect_MenuHandler(const ScreenMessage&) { return nullptr; }
void* CareerGraph_MenuHandler(const ScreenMessage&) { return nullptr; }

void CareerCard_SetPlayer(const void*) { StandIn_Log("CareerCard_SetPlayer"); }
const void* CareerCard_GetPlayer() { return nullptr; }
