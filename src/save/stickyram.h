// The persistent image: one 0xC2000-byte block that every save writes whole.
// Blocks are carved from it once, in start-up order, by a bump allocator and
// are never freed; a load puts the whole image back over the same memory, so
// every block keeps its offset.
#pragma once

#include "platform/types.h"

inline constexpr u32 STICKYRAM_IMAGE_SIZE = 0xC2000;  // 794,624 bytes

// Clears the image and sets the carve position to its start, then carves
// "Validation Header" (0 bytes) and "Check Sum" (4 bytes). Called once by
// the title loader before anything else is carved; tests call it again to
// start over.
void StickyRam_Init();
// The next `size` bytes of the image; the carve position advances by size.
// No alignment; the tag only names the block in the overflow message. A
// block that would run past the image's end halts.
void* StickyRam_Alloc(const char* tag, u32 size);
// The image's first byte and the bytes carved so far.
u8* StickyRam_GetImage();
u32 StickyRam_GetUsedSize();
