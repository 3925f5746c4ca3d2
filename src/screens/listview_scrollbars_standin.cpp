// Stand-in of the list slots' scroll-bar symbols until the list views exist:
// no slot shows a menu unless a test names one.
#include "screens/screen_handlers.h"

namespace {
u16 sMenu = 0, sVertical = 0, sHorizontal = 0;
}  // namespace

i32 ListView_GetScrollBarSymbols(u16 menu, u16* vertical, u16* horizontal) {
  if (!sMenu || menu != sMenu) return 0;
  if (vertical) *vertical = sVertical;
  if (horizontal) *horizontal = sHorizontal;
  return 1;
}

void ListView_StandInSetScrollBars(u16 menu, u16 vertical, u16 horizontal) {
  sMenu = menu;
  sVertical = vertical;
  sHorizontal = horizontal;
}
