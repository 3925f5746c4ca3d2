// Stand-in for the graphics device's raster console fields and texture
// cache: a side table of fields per raster and a top-down page allocator.
#include <algorithm>
#include <map>

#include "platform/kit/kit_local.h"
#include "render/kitconsole_standin.h"

namespace {

// Fields per raster and the locked ranges (first page, page count), both
// cleared as rasters are forgotten.
std::map<const KitRaster*, KitRasterConsole> sFields;
// A raster has an entry here exactly while its locked field is 1; lock, unlock and forget change
// the two together.
std::map<const KitRaster*, std::pair<u32, u32>> sLocked;
int sRefuse = 0;

u32 PagesOf(u32 words) { return (words + KIT_VRAM_PAGE_WORDS - 1) / KIT_VRAM_PAGE_WORDS; }

}  // namespace

// Sums palette and all levels, then rounds up to blocks of 64 words: 1030 bytes are 258 words,
// which gives 320.
u32 Kit_RasterComputeSizeWords(const KitRaster* raster) {
  u64 bytes = Kit_RasterGetPaletteSize(raster);
  for (int i = 0; i < Kit_RasterGetNumLevels(raster); ++i) bytes += Kit_RasterGetLevelSize(raster, i);
  u64 words = (bytes + 3) / 4;
  return static_cast<u32>((words + 63) / 64 * 64);
}

// Creates the fields on first use, with the size computed once at that point. The pointer stays
// valid until the raster is forgotten, as map entries do not move.
KitRasterConsole* Kit_RasterGetConsole(const KitRaster* raster) {
  if (!raster) return nullptr;
  auto it = sFields.find(raster);
  if (it == sFields.end()) {
    KitRasterConsole c{};
    c.sizeWords = Kit_RasterComputeSizeWords(raster);
    it = sFields.emplace(raster, std::move(c)).first;
  }
  return &it->second;
}

// Rebuilds the list from nothing: one record for the pixels and, if there is a palette, a second
// one aimed at the first 64-word block after them.
void Kit_RasterBuildTransferList(KitRaster* raster) {
  KitRasterConsole* c = Kit_RasterGetConsole(raster);
  c->transfers.clear();
  u32 pixels = 0;
  for (int i = 0; i < Kit_RasterGetNumLevels(raster); ++i) pixels += Kit_RasterGetLevelSize(raster, i);
  u32 palette = Kit_RasterGetPaletteSize(raster);
  u32 pixelBlocks = (pixels / 4 + 63) / 64;
  auto add = [&](u32 destBlocks, u32 qwords) {
    size_t at = c->transfers.size();
    c->transfers.resize(at + KIT_TRANSFER_RECORD_SIZE, 0);
    // BITBLTBUF: destination base (64-word units) in bits 32-45.
    u64 bitblt = static_cast<u64>(destBlocks) << 32;
    u64 tag = (static_cast<u64>(3) << 28) | qwords;  // a reference tag of qwords quadwords
    for (int b = 0; b < 8; ++b) {
      c->transfers[at + 32 + b] = static_cast<u8>(bitblt >> (8 * b));
      c->transfers[at + 48 + b] = static_cast<u8>(tag >> (8 * b));
    }
  };
  add(0, (pixels + 15) / 16);
  if (palette) add(pixelBlocks, (palette + 15) / 16);
}

int Kit_RasterHasTransferList(const KitRaster* raster) {
  auto it = sFields.find(raster);
  return it != sFields.end() && !it->second.transfers.empty();
}

// Entries are keyed by address, so one left behind would be taken over by a later raster at the
// same address.
void Kit_RasterForgetConsole(const KitRaster* raster) {
  sLocked.erase(raster);
  sFields.erase(raster);
}

void Kit_RasterDestroyWithConsole(KitRaster* raster) {
  if (!raster) return;
  Kit_RasterForgetConsole(raster);
  Kit_RasterDestroy(raster);
}

// Locking again succeeds without moving the raster, unless refusal is switched on, which is tested
// first. Nothing is evicted to make room.
int Kit_TexCacheLockRaster(KitRaster* raster) {
  if (!raster || sRefuse) return 0;
  KitRasterConsole* c = Kit_RasterGetConsole(raster);
  if (c->locked) return 1;
  u32 pages = PagesOf(c->sizeWords);
  // Highest free run of pages below the top of video memory.
  std::vector<std::pair<u32, u32>> used;
  for (auto& e : sLocked) used.push_back(e.second);
  std::sort(used.begin(), used.end(), [](auto a, auto b) { return a.first > b.first; });
  u32 top = KIT_VRAM_WORDS / KIT_VRAM_PAGE_WORDS;
  for (auto& u : used) {
    // Walks down from the top, lowering it past each range with too little room above. With 10
    // pages, ranges {8, 2} and {3, 2} and 3 pages wanted, top drops to 8, the gap above page 5
    // fits, and the raster gets pages 5-7.
    if (u.first + u.second + pages <= top) break;
    top = u.first;
  }
  if (pages > top) return 0;
  u32 first = top - pages;
  sLocked[raster] = {first, pages};
  c->locked = 1;
  // Only the low 14 bits, the base in 64-word units, are replaced.
  c->tex0 = (c->tex0 & ~u64{0x3FFF}) | ((first * KIT_VRAM_PAGE_WORDS / 64) & 0x3FFF);
  return 1;
}

void Kit_TexCacheUnlockRaster(KitRaster* raster) {
  auto it = sFields.find(raster);
  if (it == sFields.end()) return;
  it->second.locked = 0;
  sLocked.erase(raster);
}

int Kit_TexCacheIsLocked(const KitRaster* raster) {
  auto it = sFields.find(raster);
  return it != sFields.end() && it->second.locked;
}

// Only counts the requests; it neither locks the raster nor gives it pages.
void Kit_TexCacheMakeResident(KitRaster* raster, int flush) {
  if (!raster) return;
  KitRasterConsole* c = Kit_RasterGetConsole(raster);
  ++c->residentCount;
  if (flush) ++c->flushCount;
}

int Kit_RasterTransferPending(const KitRaster*) { return 0; }
void Kit_DmaPoll() {}
void Kit_TexCacheStandInRefuse(int refuse) { sRefuse = refuse; }
