// Stand-ins of the screens' chain entries and list views until the screens
// exist: no handler answers and no list has items; the player card's choice
// is logged. The cell formatter writes the slot and the cell's id, filled
// out to the room it is given (so a caller's room is tested), and logs the
// call.
#include <cstdio>
#include <cstring>

#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void* BoxScore_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SetupScreens_MenuHandler(const ScreenMessage&) { return nullptr; }
void* RosterEdit_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage&) { return nullptr; }
void* Profile_ScreenHandler(const ScreenMessage&) { return nullptr; }
void* EditPlayer_MenuHandler(const ScreenMessage&) { return nullptr; }
void* ListView_InGameDispatcher(const ScreenMessage&) { return nullptr; }
void* TeamSelect_MenuHandler(const ScreenMessage&) { return nullptr; }
void* CareerGraph_MenuHandler(const ScreenMessage&) { return nullptr; }

const u8* ListView_GetItem(i32, i32) { return nullptr; }
i32 ListView_MoveCursor(i32, i32, i32) { return 0; }
i32 ListView_GetFocusedSlot() { return 0; }
char* ListView_FormatCell(char* out, i32 capacity, i32 slot, u16 field) {
  StandIn_Log("ListView_FormatCell", slot, field);
  if (!out || capacity <= 0) return out;
  const int n = std::snprintf(out, static_cast<size_t>(capacity), "%d:%d ", static_cast<int>(slot), static_cast<int>(field));
  const i32 length = n < capacity - 1 ? n : capacity - 1;
  std::memset(out + length, '.', static_cast<size_t>(capacity - 1 - length));
  out[capacity - 1] = 0;
  return out;
}

void CareerCard_SetPlayer(const void*) { StandIn_Log("CareerCard_SetPlayer"); }
const void* CareerCard_GetPlayer() { return nullptr; }
