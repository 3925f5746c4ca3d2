/*
 * Keeps one display-sized RGBA picture and a count of presented frames. A frame comes in by copy
 * through Display_Present, or in place, where the producer writes through Display_PictureToFill
 * and then calls Display_PresentFilled to count it. Readers share that same buffer, so they can
 * see in-place rows before they are presented.
 */
#include "platform/display.h"

#include <vector>

#include "platform/sys.h"

namespace {

constexpr size_t kPictureBytes = static_cast<size_t>(DISPLAY_WIDTH) * DISPLAY_HEIGHT * 4;

// Opaque black: RGB 0, alpha 255.
std::vector<u8> BlackPicture() {
  std::vector<u8> p(kPictureBytes, 0);
  for (size_t i = 3; i < p.size(); i += 4) p[i] = 0xFF;
  return p;
}

std::vector<u8>& Picture() {
  static std::vector<u8> picture = BlackPicture();
  return picture;
}

u32 sPresentCount = 0;

}  // namespace

void Display_Present(const u8* rgba, i32 width, i32 height) {
  if (!rgba || width < 1 || height < 1) {
    Sys_Warnf("display: refused a frame of %d x %d pixels\n", width, height);
    return;
  }
  std::vector<u8>& picture = Picture();
  if (width == DISPLAY_WIDTH && height == DISPLAY_HEIGHT) {
    std::memcpy(picture.data(), rgba, kPictureBytes);
  } else {
    for (i32 y = 0; y < DISPLAY_HEIGHT; ++y) {
      // Rounding down keeps the source row below height: for a frame of 224 rows, y = 447 gives
      // 447 * 224 / 448 = 223.
      const i64 sy = static_cast<i64>(y) * height / DISPLAY_HEIGHT;
      for (i32 x = 0; x < DISPLAY_WIDTH; ++x) {
        const i64 sx = static_cast<i64>(x) * width / DISPLAY_WIDTH;
        std::memcpy(&picture[(static_cast<size_t>(y) * DISPLAY_WIDTH + x) * 4],
                    rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4);
      }
    }
  }
  ++sPresentCount;
}

u8* Display_PictureToFill() { return Picture().data(); }

void Display_PresentFilled() { ++sPresentCount; }

const u8* Display_GetPicture(i32* width, i32* height) {
  if (width) *width = DISPLAY_WIDTH;
  if (height) *height = DISPLAY_HEIGHT;
  return Picture().data();
}

u32 Display_PresentCount() { return sPresentCount; }

void Display_Reset() {
  // This can replace the storage, so fetch picture pointers again afterwards.
  Picture() = BlackPicture();
  sPresentCount = 0;
}
