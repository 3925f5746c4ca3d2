// Stand-ins of the screens' chain entries and list views until the screens
// exist: no handler answers, no list has items or texts, and the player
// card's choice is logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void* BoxScore_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SetupScreens_MenuHandler(const ScreenMessage&) { return nullptr; }
void* RosterEdit_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage&) { return nullptr; }
void* Profile_ScreenHandler(const ScreenMessage&) { return nullptr; }
void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }

const u8* ListView_GetItem(i32, i32) { return nullptr; }
i32 ListView_MoveCursor(i32, i32, i32) { return 0; }
i32 ListView_GetFocusedSlot() { return 0; }
char* ListView_FormatCell(char* out, i32 capacity, i32, u16) {
  if (out && capacity > 0) out[0] = 0;
  return out;
}

void CareerCard_SetPlayer(const void*) { StandIn_Log("CareerCard_SetPlayer"); }
const void* CareerCard_GetPlayer() { return nullptr; }
