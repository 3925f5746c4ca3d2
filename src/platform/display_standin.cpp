// Stand-in for the display until the window half exists: keeps the last
// presented picture.
#include <vector>

#include "platform/display.h"

namespace {
// The kept picture; live for the run.
struct Picture {
  std::vector<u8> rgba = std::vector<u8>(640 * 448 * 4, 0);
  i32 width = 640, height = 448;
};
Picture& P() {
  static Picture* p = [] {
    Picture* q = new Picture{};
    for (size_t i = 3; i < q->rgba.size(); i += 4) q->rgba[i] = 255;
    return q;
  }();
  return *p;
}
}  // namespace

void Display_Present(const u8* rgba, i32 width, i32 height) {
  if (!rgba || width <= 0 || height <= 0) return;
  Picture& p = P();
  p.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  p.width = width;
  p.height = height;
}

const u8* Display_GetPicture(i32* width, i32* height) {
  Picture& p = P();
  if (width) *width = p.width;
  if (height) *height = p.height;
  return p.rgba.data();
}
