// The console fields of a kit raster and the kit's texture cache in video
// memory, as the texture layer uses them, until the graphics device keeps
// them itself. A raster's fields live in a side table keyed by the raster;
// the texture layer forgets them when it destroys a raster.
#pragma once

#include <vector>

#include "platform/types.h"

struct KitRaster;

inline constexpr u32 KIT_VRAM_WORDS = 1u << 20;   // 32-bit words of video memory
inline constexpr u32 KIT_VRAM_PAGE_WORDS = 2048;  // the cache moves whole pages
inline constexpr u32 KIT_TRANSFER_RECORD_SIZE = 64;

struct KitRasterConsole {
  u64 tex0;            // texture base pointer bits 0-13, palette base bits 37-50
  u32 paletteOffset;   // GS blocks from the texture base
  u32 tex1;            // low word of TEX1
  u64 miptbp1, miptbp2;
  u32 sizeWords;       // video memory the raster takes, 32-bit words
  u16 k;
  int paletteLayoutV1; // 8-bit raster with the version-1 palette layout
  int pixelsDropped;   // main-memory pixels freed after locking
  int locked;
  int residentCount;   // times made resident (tests)
  int flushCount;      // of which with a texture flush
  // Prebuilt transfer list: 64-byte records, quadword 2 the BITBLTBUF
  // value, quadword 3 the DMA tag of the transfer's data.
  std::vector<u8> transfers;
};

// The raster's fields, made (zeroed, size computed) on first use.
KitRasterConsole* Kit_RasterGetConsole(const KitRaster* raster);
// Recomputes the size in video words for the raster's levels and palette.
u32 Kit_RasterComputeSizeWords(const KitRaster* raster);
// One transfer for the pixels of every level and one for the palette.
void Kit_RasterBuildTransferList(KitRaster* raster);
int Kit_RasterHasTransferList(const KitRaster* raster);
// Forgets the fields (and unlocks) before the raster is destroyed.
void Kit_RasterForgetConsole(const KitRaster* raster);
// Destroys the raster and its fields.
void Kit_RasterDestroyWithConsole(KitRaster* raster);
// Texture cache: lock (TEX0 base set to where it lies), unlock, make
// resident with or without a texture flush.
int Kit_TexCacheLockRaster(KitRaster* raster);
void Kit_TexCacheUnlockRaster(KitRaster* raster);
int Kit_TexCacheIsLocked(const KitRaster* raster);
void Kit_TexCacheMakeResident(KitRaster* raster, int flush);
// Transfers of the raster still pending; the DMA completion poll.
int Kit_RasterTransferPending(const KitRaster* raster);
void Kit_DmaPoll();
// Test control: the cache refuses every lock while set.
void Kit_TexCacheStandInRefuse(int refuse);
