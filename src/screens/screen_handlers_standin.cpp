// Stand-ins for the screens' message handlers until those screens exist:
// none answers. The list views' cell formatter writes the slot and the
// cell's id, filled out to the room it is given (so a caller's room is
// tested), and logs the call.
#include <cstdio>
#include <cstring>

#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void* ListView_InGameDispatcher(const ScreenMessage&) { return nullptr; }
void* TeamSelect_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SetupScreens_MenuHandler(const ScreenMessage&) { return nullptr; }
void* CareerGraph_MenuHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_MessageHandler(const ScreenMessage&) { return nullptr; }

i32 ListView_FormatCell(char* text, i32 room, i32 slot, i32 id) {
  StandIn_Log("ListView_FormatCell", slot, id);
  if (!text || room <= 0) return 0;
  const int n = std::snprintf(text, static_cast<size_t>(room), "%d:%d ", static_cast<int>(slot), static_cast<int>(id));
  i32 length = n < room - 1 ? n : room - 1;
  std::memset(text + length, '.', static_cast<size_t>(room - 1 - length));
  text[room - 1] = 0;
  return room - 1;
}
