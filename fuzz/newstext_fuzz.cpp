// A downloaded news body from the web server, through the cut and the wrap
// into the 528-byte news area: the area must end within itself and the bytes
// after it must be untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/menus/online_menu_state.h"
#include "online/online_waits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Guarded {
    char area[ONLINE_MENU_NEWS_BYTES];
    char guard[32];
  } g;
  std::memset(&g, 0x5A, sizeof g);
  OnlineWait_WrapNews(g.area, reinterpret_cast<const char*>(data), static_cast<u32>(size));
  for (char c : g.guard)
    if (c != 0x5A) std::abort();
  if (!std::memchr(g.area, 0, sizeof g.area)) std::abort();
  return 0;
}
