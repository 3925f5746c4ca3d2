#include "save/stickyram.h"

#include <cstring>

#include "platform/sys.h"

namespace {

// The image and its carve position: cleared by StickyRam_Init; the image is
// what a save writes, the position is not saved.
alignas(64) u8 sImage[STICKYRAM_IMAGE_SIZE];
u32 sCarve = 0;

}  // namespace

void StickyRam_Init() {
  std::memset(sImage, 0, sizeof sImage);
  sCarve = 0;
  StickyRam_Alloc("Validation Header", 0);
  StickyRam_Alloc("Check Sum", 4);
}

void* StickyRam_Alloc(const char* tag, u32 size) {
  if (size > STICKYRAM_IMAGE_SIZE - sCarve) {
    Sys_Print("StickyRam_Alloc: the persistent image has no room for \"");
    Sys_Print(tag ? tag : "");
    Sys_Print("\"\n");
    Sys_Halt("StickyRam_Alloc");
  }
  u8* block = sImage + sCarve;
  sCarve += size;
  return block;
}

u8* StickyRam_GetImage() { return sImage; }
u32 StickyRam_GetUsedSize() { return sCarve; }
