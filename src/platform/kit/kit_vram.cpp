// Rasters in video memory: the console fields of texture rasters, their
// prebuilt transfer lists, camera and depth rasters in video memory, and the
// texture cache (allocated from the top of video memory down).
#include <algorithm>
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/kit/kit_local.h"

namespace {

// Works out how rasters lie in video memory, packs the register words and transfer lists that
// describe them, and keeps textures there in a least-recently-used cache. KitVram_OnCreate gives a
// raster its layout; camera and depth rasters also get their place then, while a texture waits for
// Kit_TexCacheMakeResident. That call finds room through Allocate, which may evict older textures,
// then Place writes the address into tex0 and Upload copies the pixels. Changed pixels must be
// reported to KitVram_OnWrite, which marks the transfer list stale and refreshes a resident copy.
// One Cache object holds the shared state.
constexpr u32 kMainFramePage = 0;
constexpr u32 kMainDepthPage = 140;
// A 640 x 448 buffer of 32-bit pixels takes 286,720 words, or 140 pages of 2,048 words. The frame
// thus fills pages 0 to 139, the depth buffer 140 to 279, and the cache has the rest.
constexpr u32 kCacheStartPage = 280;

// The cache and the two fixed buffers' owners; reset by nothing (rasters
// leave the cache when destroyed). Live for the run.
struct Cache {
  // In words and on a page boundary; the cache uses the range from here to the end of video
  // memory.
  u32 start = kCacheStartPage * GS_PAGE_WORDS;
  // Borrowed pointers in order of arrival, not of address. Camera and depth rasters without a
  // fixed place are listed too, locked.
  std::vector<KitRaster*> residents;
  // Goes up by one at each use of a raster and is copied into its cacheStamp, so the lowest stamp
  // is the one longest unused.
  u64 clock = 0;
  int suspended = 0;
  KitRaster* mainFrame = nullptr;
  KitRaster* mainDepth = nullptr;
  int mipLimit = 0;
};

Cache& C() {
  // Never freed, so that rasters destroyed while the program exits can still leave the cache.
  static Cache* c = new Cache{};
  return *c;
}

u32 RoundPage(u32 words) { return (words + GS_PAGE_WORDS - 1) / GS_PAGE_WORDS * GS_PAGE_WORDS; }

// Smallest n with 2^n at least v, capped at 10: 256 gives 8, 300 gives 9, and anything above 512
// gives 10.
u32 Log2Up(i32 v) {
  u32 n = 0;
  while ((1 << n) < v && n < 10) ++n;
  return n;
}

// The raster type and then the palette flags decide before the depth does, so a PAL4 raster is
// 4-bit in video memory whatever its depth says.
u32 RasterPsm(const KitRaster* r) {
  if (r->type == KIT_RASTER_ZBUFFER) return r->depth == 16 ? GS_PSMZ16 : (r->depth == 24 ? GS_PSMZ24 : GS_PSMZ32);
  if (r->format & KIT_RASTER_FORMAT_PAL8) return GS_PSMT8;
  if (r->format & KIT_RASTER_FORMAT_PAL4) return GS_PSMT4;
  switch (r->depth) {
    case 8: return GS_PSMT8;
    case 16: return GS_PSMCT16;
    case 24: return GS_PSMCT24;
    default: return GS_PSMCT32;
  }
}

u32 LevelWidth(const KitRaster* r, int n) { return static_cast<u32>(std::max(1, r->width >> n)); }
u32 LevelHeight(const KitRaster* r, int n) { return static_cast<u32>(std::max(1, r->height >> n)); }
// Row pitch in units of 64 pixels, rounded up: 32 pixels give 1, 65 give 2.
u32 LevelBw(const KitRaster* r, int n) { return (LevelWidth(r, n) + 63) / 64; }
// Bits an element takes in video memory: 24-bit colour takes a word.
u32 StoreBits(u32 psm) { return psm == GS_PSMCT24 ? 32 : Gs_PsmBits(psm); }
// Counts rows at the full pitch and rounds up to whole blocks, as base pointers count blocks. A 32
// x 32 level of 8 bits takes 64 * 32 * 8 / 32 = 512 words, or 8 blocks; a 4 x 4 level of 4 bits
// needs 32 words and takes 64.
u32 LevelWords(const KitRaster* r, int n) {
  u64 bits = static_cast<u64>(LevelBw(r, n)) * 64 * LevelHeight(r, n) * StoreBits(RasterPsm(r));
  u64 words = (bits + 31) / 32;
  return static_cast<u32>((words + GS_BLOCK_WORDS - 1) / GS_BLOCK_WORDS * GS_BLOCK_WORDS);
}
// Size in main memory, where rows follow each other without padding and only the end of the level
// is rounded up: 3 x 3 at 4 bits is 36 bits, so 5 bytes.
u32 LevelBytes(const KitRaster* r, int n) {
  return static_cast<u32>((static_cast<u64>(LevelWidth(r, n)) * LevelHeight(r, n) * static_cast<u64>(r->depth) + 7) / 8);
}
u32 LevelBlock(const KitRaster* r, int n) {
  u32 words = 0;
  for (int i = 0; i < n; ++i) words += LevelWords(r, i);
  return words / GS_BLOCK_WORDS;
}

u32 PaletteEntries(const KitRaster* r) { return KitRaster_PaletteEntries(r); }
// The palette's pixel format in video memory (TEX0's CPSM).
u32 PalettePsm(const KitRaster* r) { return KitRaster_PaletteEntryBytes(r) == 2 ? GS_PSMCT16 : GS_PSMCT32; }

// Replaces the two 14-bit base fields of TEX0, the texture's at bit 0 and the palette's at bit 37,
// and keeps the rest. Base 8,960 with palette offset 32 gives 8,960 and 8,992.
u64 WithBase(u64 tex0, u32 base, u32 paletteOffset) {
  u64 out = tex0 & ~0x3FFFull & ~(0x3FFFull << 37);
  out |= base & 0x3FFF;
  out |= static_cast<u64>((base + paletteOffset) & 0x3FFF) << 37;
  return out;
}

void Place(KitRaster* r, u32 address) {
  r->vramAddress = address;
  u32 base = address / GS_BLOCK_WORDS;
  r->console.tex0 = WithBase(r->console.tex0, base, r->console.paletteOffset);
}

// Clears the bookkeeping only: vramAddress and tex0 keep their old values, so they mean nothing
// until the raster is resident again. A raster that is not listed is no problem.
void Forget(KitRaster* r) {
  Cache& c = C();
  c.residents.erase(std::remove(c.residents.begin(), c.residents.end(), r), c.residents.end());
  r->resident = 0;
  r->cacheLocked = 0;
}

// Highest free range of size words at or above the start, or -1.
i64 FindRoom(u32 size) {
  Cache& c = C();
  std::vector<KitRaster*> byAddress = c.residents;
  std::sort(byAddress.begin(), byAddress.end(),
            [](const KitRaster* a, const KitRaster* b) { return a->vramAddress > b->vramAddress; });
  // The cursor is the lowest address taken so far, walking down. With it at 20,480 and a resident
  // at 12,288 to 16,384, a request for 4,096 words fits the gap and gets 16,384.
  u64 cursor = GS_VRAM_WORDS;
  for (KitRaster* r : byAddress) {
    u64 end = static_cast<u64>(r->vramAddress) + RoundPage(r->console.vramSize);
    if (end <= cursor && cursor - end >= size && cursor - size >= c.start) return static_cast<i64>(cursor - size);
    cursor = std::min<u64>(cursor, r->vramAddress);
  }
  // Written as a sum because cursor - size would wrap around when size is the larger.
  if (cursor >= c.start + static_cast<u64>(size)) return static_cast<i64>(cursor - size);
  return -1;
}

// Evicts the unlocked resident with the lowest stamp and tries again, until a gap is large enough
// or only locked rasters remain. The range is not reserved: the caller must Place the raster and
// list it before the next call.
i64 Allocate(u32 size) {
  Cache& c = C();
  for (;;) {
    i64 at = FindRoom(size);
    if (at >= 0) return at;
    KitRaster* oldest = nullptr;
    for (KitRaster* r : c.residents)
      if (!r->cacheLocked && (!oldest || r->cacheStamp < oldest->cacheStamp)) oldest = r;
    if (!oldest) return -1;
    Forget(oldest);
  }
}

// Needs Place first, as it writes from vramAddress. A level without pixels is skipped, but offset
// still moves past it.
void Upload(KitRaster* r) {
  u32 base = r->vramAddress / GS_BLOCK_WORDS;
  u32 psm = RasterPsm(r);
  u32 offset = 0;
  for (int n = 0; n < r->numLevels; ++n) {
    u32 bytes = LevelBytes(r, n);
    if (r->pixels.size() >= offset + bytes)
      Gs_WriteImage(base + LevelBlock(r, n), LevelBw(r, n), psm, 0, 0, static_cast<i32>(LevelWidth(r, n)),
                    static_cast<i32>(LevelHeight(r, n)), r->pixels.data() + offset);
    offset += bytes;
  }
  u32 entries = PaletteEntries(r);
  // The device expects a palette of 256 entries as a 16 x 16 image and one of 16 entries as 8 x 2.
  if (entries && r->palette.size() >= entries * KitRaster_PaletteEntryBytes(r))
    Gs_WriteImage(base + r->console.paletteOffset, 1, PalettePsm(r), 0, 0, entries == 256 ? 16 : 8,
                  entries == 256 ? 16 : 2, r->palette.data());
}

// The device layout of a new raster.
void Layout(KitRaster* r) {
  KitRasterConsole& k = r->console;
  k = KitRasterConsole{};
  u32 psm = RasterPsm(r);
  u32 words = 0;
  for (int n = 0; n < r->numLevels; ++n) words += LevelWords(r, n);
  u32 entries = PaletteEntries(r);
  k.paletteOffset = entries ? RoundPage(words) / GS_BLOCK_WORDS : 0;
  // The palette starts on the page after the levels and takes 16 or 2 rows of 64 words. A 64 x 64
  // raster of 8 bits has 1,024 words of pixels, so its palette is at block 32 and the size is
  // 2,048 + 1,024 = 3,072 words.
  k.vramSize = entries ? k.paletteOffset * GS_BLOCK_WORDS + (entries == 256 ? 1024u : 128u) : words;
  k.pixelBytes = 0;
  for (int n = 0; n < r->numLevels; ++n) k.pixelBytes += LevelBytes(r, n);
  k.paletteBytes = entries * KitRaster_PaletteEntryBytes(r);
  k.tex1Word = static_cast<u32>(std::min(r->numLevels - 1, 6)) << 2;
  // The palette base is still relative to the raster and the texture base is zero; Place fills in
  // both. Bit 61, set only with a palette, makes the device load it.
  k.tex0 = static_cast<u64>(LevelBw(r, 0)) << 14 | static_cast<u64>(psm) << 20 |
           static_cast<u64>(Log2Up(r->width)) << 26 | static_cast<u64>(Log2Up(r->height)) << 30 | 1ull << 34 |
           static_cast<u64>(k.paletteOffset & 0x3FFF) << 37 |
           (entries ? static_cast<u64>(PalettePsm(r)) << 51 | 1ull << 61 : 0);
  u64 m[2] = {0, 0};
  // Each register holds three levels of 20 bits, a 14-bit block and a 6-bit width. Level 5 goes to
  // the second register, slot 1, at bit 20. The blocks count from the raster's base and Place does
  // not change them.
  for (int n = 1; n < std::min(r->numLevels, 7); ++n) {
    int slot = (n - 1) % 3;
    u64 field = (LevelBlock(r, n) & 0x3FFF) | static_cast<u64>(LevelBw(r, n) & 0x3F) << 14;
    m[(n - 1) / 3] |= field << (20 * slot);
  }
  k.miptbp1 = m[0];
  k.miptbp2 = m[1];
  k.hasTransferList = (r->type == KIT_RASTER_TEXTURE && !r->parent) ? 1 : 0;
  r->transferDirty = 1;
}

void Unmap(KitRaster* r) {
  if (r->transferAddress) DevMem_Unmap(r->transferAddress);
  r->transferAddress = 0;
}

// The raster's levels as they lie in video memory from its base (each
// level at its block, rows at the device's pitch), `words` words long:
// what host-to-local transfers of whole 64-word rows of 32-bit elements
// write. Levels whose pixels are not made yet stay zero.
std::vector<u8> LevelImage(const KitRaster* r, u32 words) {
  std::vector<u8> out(static_cast<size_t>(words) * 4, 0);
  const u32 psm = RasterPsm(r), bits = Gs_PsmBits(psm), store = StoreBits(psm);
  u32 offset = 0;
  for (int n = 0; n < r->numLevels; ++n) {
    const u32 bytes = LevelBytes(r, n);
    // Levels are stored in order, so where one is missing the later ones are missing too.
    if (r->pixels.size() < static_cast<size_t>(offset) + bytes) break;
    const u8* src = r->pixels.data() + offset;
    offset += bytes;
    const u32 w = LevelWidth(r, n), h = LevelHeight(r, n), pitch = LevelBw(r, n) * 64;
    const u64 at = static_cast<u64>(LevelBlock(r, n)) * GS_BLOCK_WORDS * 4;  // bytes
    if (bits == 4) {
      for (u64 i = 0; i < static_cast<u64>(w) * h; ++i) {
        // The source is packed tightly, the target has the pitch. At width 32, pixel 33 is row 1,
        // column 1: it comes from the high half of byte 16 and goes to nibble 64 + 1 = 65, the
        // high half of byte 32.
        const u64 nib = at * 2 + (i / w) * pitch + i % w;
        if (nib / 2 >= out.size()) break;
        const u32 v = (src[i / 2] >> ((i & 1) * 4)) & 15;
        out[nib / 2] = static_cast<u8>(out[nib / 2] | v << ((nib & 1) * 4));
      }
    } else if (bits == store) {
      const u32 rowBytes = w * bits / 8, pitchBytes = pitch * bits / 8;
      for (u32 y = 0; y < h && at + static_cast<u64>(y) * pitchBytes + rowBytes <= out.size(); ++y)
        std::memcpy(out.data() + at + static_cast<u64>(y) * pitchBytes, src + static_cast<size_t>(y) * rowBytes, rowBytes);
    } else {  // 24-bit colour: three bytes into the low three of a word
      for (u64 i = 0; i < static_cast<u64>(w) * h; ++i) {
        const u64 d = at + ((i / w) * pitch + i % w) * 4;
        if (d + 3 > out.size()) break;
        std::memcpy(out.data() + d, src + i * 3, 3);
      }
    }
  }
  return out;
}

// Transfer images: per image a GIF A+D tag (TRXPOS, TRXREG, TRXDIR), an
// IMAGE tag and the data, padded to quadwords. A raster's pixels (every
// level) go as one 32-bit image of 64-word rows from its base, cut into
// records of at most kRowsPerRecord rows; the palette is one more image.
// So a raster of up to 512 KB takes one record and a palette one more: the
// texture layer's upload table holds two per raster.
constexpr u32 kRowsPerRecord = 2047;  // a transfer's rows stay below the device's 2,048

void BuildTransfers(KitRaster* r) {
  // The old mapping points into transferData, so it must go before that buffer is changed.
  Unmap(r);
  r->transferData.clear();
  r->transferRecords.clear();
  struct Image {
    u32 block, bw, psm, w, h;
    const u8* data;
    u32 bytes;
  };
  std::vector<Image> images;
  u32 words = 0;
  for (int n = 0; n < r->numLevels; ++n) words += LevelWords(r, n);
  const std::vector<u8> levels = LevelImage(r, words);
  const u32 rows = words / GS_BLOCK_WORDS;
  // A row is one block of 64 words, or 256 bytes. A raster of 3,000 blocks is cut into records of
  // 2,047 and 953 rows.
  for (u32 row = 0; row < rows; row += kRowsPerRecord) {
    const u32 h = std::min(kRowsPerRecord, rows - row);
    images.push_back(Image{row, 1, GS_PSMCT32, GS_BLOCK_WORDS, h, levels.data() + static_cast<size_t>(row) * 256,
                           h * 256});
  }
  u32 entries = PaletteEntries(r);
  if (entries) {
    const u32 bytes = entries * KitRaster_PaletteEntryBytes(r);
    images.push_back(Image{r->console.paletteOffset, 1, PalettePsm(r), entries == 256 ? 16u : 8u,
                           entries == 256 ? 16u : 2u, r->palette.size() >= bytes ? r->palette.data() : nullptr, bytes});
  }
  std::vector<u32> starts;
  for (const Image& im : images) {
    // Offsets are kept instead of addresses because the buffer may move as it grows; it is mapped
    // once, after the last image is in.
    starts.push_back(static_cast<u32>(r->transferData.size()));
    u32 qwc = (im.bytes + 15) / 16;
    const u64 head[10] = {GifTag(3, 0, 0, 0, GIF_PACKED, 1), GIF_AD,
                          0, GS_TRXPOS,
                          static_cast<u64>(im.w) | static_cast<u64>(im.h) << 32, GS_TRXREG,
                          0, GS_TRXDIR,
                          GifTag(qwc, 1, 0, 0, GIF_IMAGE, 0), 0};
    r->transferData.insert(r->transferData.end(), head, head + 10);
    size_t at = r->transferData.size();
    r->transferData.resize(at + qwc * 2, 0);
    // A palette that is too short has null data and is sent as the zeros already there.
    if (im.data) std::memcpy(r->transferData.data() + at, im.data, im.bytes);
  }
  r->transferAddress = DevMem_Map(r->transferData.data(), static_cast<u32>(r->transferData.size() * 8));
  r->transferRecords.resize(images.size() * KIT_TRANSFER_RECORD_SIZE);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i];
    // Five quadwords are the ten header words above, the rest is data: a palette of 1,024 bytes
    // gives 5 + 64 = 69.
    u64 qwc = 5 + (im.bytes + 15) / 16;
    // The target block counts from the raster's base, not from the start of video memory, so the
    // list does not depend on where the raster is placed.
    u64 rec[8] = {0x10000002ull, 0x5000000200000000ull, GifTag(1, 0, 0, 0, GIF_PACKED, 1), GIF_AD,
                  static_cast<u64>(im.block & 0x3FFF) << 32 | static_cast<u64>(im.bw & 0x3F) << 48 |
                      static_cast<u64>(im.psm & 0x3F) << 56,
                  GS_BITBLTBUF,
                  qwc | 3ull << 28 | static_cast<u64>(r->transferAddress + starts[i] * 8u) << 32, 0};
    std::memcpy(r->transferRecords.data() + i * KIT_TRANSFER_RECORD_SIZE, rec, sizeof rec);
  }
  r->transferDirty = 0;
}

}  // namespace

// Called by the raster code (kit_camera.cpp).
void KitVram_OnCreate(KitRaster* r) {
  Cache& c = C();
  if (r->parent) {
    r->console = r->parent->console;
    r->console.hasTransferList = 0;
    return;
  }
  if (r->type == KIT_RASTER_CAMERA || r->type == KIT_RASTER_ZBUFFER) {
    Layout(r);
    r->console.hasTransferList = 0;
    r->console.tex0 &= ~(1ull << 61);
    bool small = r->width <= 640 && r->height <= 448;
    // The fixed pages go to the first raster that fits, until it is destroyed; a second or larger
    // one takes room from the cache.
    if (r->type == KIT_RASTER_CAMERA && small && !c.mainFrame) {
      c.mainFrame = r;
      Place(r, kMainFramePage * GS_PAGE_WORDS);
      r->vramFixed = 1;
    } else if (r->type == KIT_RASTER_ZBUFFER && small && !c.mainDepth) {
      c.mainDepth = r;
      Place(r, kMainDepthPage * GS_PAGE_WORDS);
      r->vramFixed = 1;
    } else {
      i64 at = Allocate(RoundPage(r->console.vramSize));
      if (at < 0) return;  // keeps main-memory pixels: cannot be drawn into
      Place(r, static_cast<u32>(at));
      r->vramFixed = 1;
      r->resident = 1;
      // Locked, so that Allocate cannot evict it: its pixels live in video memory and would be
      // lost.
      r->cacheLocked = 1;
      r->cacheStamp = ++c.clock;
      c.residents.push_back(r);
    }
    // The frame's width field is the row pitch in 64-pixel units.
    return;
  }
  // A texture gets only its layout here and takes no video memory until it is asked for.
  Layout(r);
  if (r->type != KIT_RASTER_TEXTURE) r->console.hasTransferList = 0;
}

void KitVram_OnDestroy(KitRaster* r) {
  Cache& c = C();
  if (c.mainFrame == r) c.mainFrame = nullptr;
  if (c.mainDepth == r) c.mainDepth = nullptr;
  if (!r->parent) Forget(r);
  Unmap(r);
}

// Pixels of a raster in video memory (level 0), or null.
u8* KitVram_Pixels(KitRaster* r) {
  // A cached texture gives null as well: its main-memory pixels are the ones to change, and the
  // copy in video memory follows from them.
  if (!r->vramFixed) return nullptr;
  return reinterpret_cast<u8*>(Gs_Vram() + r->vramAddress);
}

void KitVram_OnWrite(KitRaster* r) {
  r->transferDirty = 1;
  // Fixed rasters are written in place and need no upload; after a drop there is nothing to upload
  // from.
  if (r->resident && !r->vramFixed && !r->pixelsDropped) Upload(r);
}

int KitVram_MipLimit() { return C().mipLimit; }

u32 KitVram_RasterPsm(const KitRaster* r) { return RasterPsm(r); }
u32 KitVram_RowPitch(const KitRaster* r) { return LevelBw(r->parent ? r->parent : r, 0) * 64; }

KitRasterConsole* Kit_RasterGetConsole(KitRaster* raster) { return raster ? &raster->console : nullptr; }
const KitRasterConsole* Kit_RasterGetConsoleConst(const KitRaster* raster) { return raster ? &raster->console : nullptr; }
u64 Kit_RasterGetTex0(const KitRaster* raster) { return raster ? raster->console.tex0 : 0; }
void Kit_RasterSetTex0(KitRaster* raster, u64 tex0) {
  if (raster) raster->console.tex0 = tex0;
}

// Bytes from one row to the next: padded to 64 pixels in video memory, tight in main memory. A
// 16-bit raster 100 pixels wide gives 128 * 2 = 256 in the first case and 200 in the second.
u32 Kit_RasterGetStride(const KitRaster* r, int level) {
  if (!r) return 0;
  if (r->vramFixed || (r->parent && r->parent->vramFixed)) {
    const KitRaster* b = r->parent ? r->parent : r;
    return LevelBw(b, 0) * 64 * static_cast<u32>(b->depth) / 8;
  }
  const KitRaster* b = r->parent ? r->parent : r;
  return static_cast<u32>((static_cast<u64>(LevelWidth(b, r->parent ? 0 : level)) * static_cast<u64>(b->depth) + 7) / 8);
}

const u8* Kit_RasterGetTransferList(KitRaster* r, u32* count) {
  if (count) *count = 0;
  if (!r || !r->console.hasTransferList || r->pixelsDropped) return nullptr;
  // Built on first request and again after a write, so the returned pointer holds only until the
  // next rebuild, drop or destruction.
  if (r->transferDirty || r->transferRecords.empty()) BuildTransfers(r);
  if (count) *count = static_cast<u32>(r->transferRecords.size() / KIT_TRANSFER_RECORD_SIZE);
  return r->transferRecords.data();
}

int Kit_RasterDropPixels(KitRaster* r) {
  // Only a locked raster may drop its pixels, since an evicted one could not be uploaded again.
  // Unlocking it later brings that risk back.
  if (!r || !r->cacheLocked || r->pixelsDropped || r->vramFixed) return 0;
  Unmap(r);
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<u8>().swap(r->pixels);
  std::vector<u8>().swap(r->palette);
  std::vector<u64>().swap(r->transferData);
  std::vector<u8>().swap(r->transferRecords);
  r->pixelsDropped = 1;
  return 1;
}

int Kit_RasterHasPixels(const KitRaster* r) { return r && !r->pixelsDropped; }
void Kit_RasterSetMipLevelLimit(int levels) { C().mipLimit = levels < 0 ? 0 : levels; }
int Kit_RasterGetMipLevelLimit() { return C().mipLimit; }

// In words, or -1 when the raster is not in video memory. A sub-raster gets its parent's address,
// without its own offset.
i64 Kit_RasterGetVramAddress(const KitRaster* r) {
  if (!r) return -1;
  const KitRaster* b = r->parent ? r->parent : r;
  if (!b->vramFixed && !b->resident) return -1;
  return b->vramAddress;
}

u32 Kit_TexCacheGetStart() { return C().start; }

// Rounds up to a page: 600,000 words become 293 pages, or 600,064. A locked raster below the new
// start refuses the move before anything has changed; unlocked ones there are forgotten.
int Kit_TexCacheMoveStart(u32 words) {
  Cache& c = C();
  u64 rounded = (static_cast<u64>(words) + GS_PAGE_WORDS - 1) / GS_PAGE_WORDS * GS_PAGE_WORDS;
  if (rounded >= GS_VRAM_WORDS) return 0;
  for (KitRaster* r : c.residents)
    if (r->cacheLocked && r->vramAddress < rounded) return 0;
  c.start = static_cast<u32>(rounded);
  // Forget erases from the residents, so the loop walks a copy.
  std::vector<KitRaster*> copy = c.residents;
  for (KitRaster* r : copy)
    if (r->vramAddress < c.start) Forget(r);
  return 1;
}

// Works on the parent of a sub-raster. A raster already in video memory just gets a new stamp,
// even while the cache is suspended; suspension stops only new uploads.
int Kit_TexCacheMakeResident(KitRaster* raster, int flush) {
  Cache& c = C();
  if (!raster) return 0;
  KitRaster* r = raster->parent ? raster->parent : raster;
  if (r->vramFixed) {
    r->cacheStamp = ++c.clock;
    return 1;
  }
  if (r->resident) {
    r->cacheStamp = ++c.clock;
    return 1;
  }
  if (c.suspended || r->pixelsDropped) return 0;
  i64 at = Allocate(RoundPage(r->console.vramSize));
  if (at < 0) return 0;
  Place(r, static_cast<u32>(at));
  r->resident = 1;
  r->cacheStamp = ++c.clock;
  c.residents.push_back(r);
  Upload(r);
  // The device may still hold old texels for this memory, so a caller that passes 0 must flush
  // before drawing.
  if (flush) Gs_WriteRegister(GS_TEXFLUSH, 0);
  return 1;
}

int Kit_TexCacheLockRaster(KitRaster* raster) {
  if (!raster || !Kit_TexCacheMakeResident(raster, 1)) return 0;
  KitRaster* r = raster->parent ? raster->parent : raster;
  // A flag, not a count: one unlock undoes several locks. Fixed rasters are left as they are.
  if (!r->vramFixed) r->cacheLocked = 1;
  return 1;
}

void Kit_TexCacheUnlockRaster(KitRaster* raster) {
  if (!raster) return;
  KitRaster* r = raster->parent ? raster->parent : raster;
  if (!r->vramFixed) r->cacheLocked = 0;
}

void Kit_TexCacheForgetResidency() {
  // Locked rasters stay; the others are uploaded again at their next use.
  std::vector<KitRaster*> copy = C().residents;
  for (KitRaster* r : copy)
    if (!r->cacheLocked) Forget(r);
}

int Kit_TexCacheIsResident(const KitRaster* r) { return r && (r->resident || r->vramFixed); }
int Kit_TexCacheIsLocked(const KitRaster* r) { return r && r->cacheLocked; }
void Kit_TexCacheSuspend(int suspended) { C().suspended = suspended; }

// Gives 0 when there is no raster or no room. The word is good only while the raster stays
// resident, so lock it if other textures are made resident before the draw.
u64 Kit_TextureGetResidentTex0(KitTexture* texture) {
  KitRaster* r = texture ? Kit_TextureGetRaster(texture) : nullptr;
  if (!r || !Kit_TexCacheMakeResident(r, 1)) return 0;
  return r->console.tex0;
}
