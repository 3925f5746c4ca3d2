// The upload table and LOD register blocks of textures, and locking their
// rasters into video memory within the locked budget.
#include <algorithm>

#include "platform/kit/kit_local.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/render.h"
#include "render/texture.h"
#include "resource/resource.h"

namespace {

constexpr u64 TEX0_SIZE_MASK = 0xFFFFFFFC03F03FFFull;  // TEX0 without TBW, TW, TH
constexpr u64 TEX0_TCC = 1ull << 34;
constexpr u64 PSMCT32 = 0x00, PSMCT16 = 0x02, PSMCT16S = 0x0A, PSMT8 = 0x13;

// TEX0 templates of compressed textures (written once by the renderer's
// chain set-up) and the decompression addresses.
u64 sIndexTemplates[8];
u64 sColorTemplates[8];
u32 sDecompressBase = 0;
u32 sDecompressWork = 0;

// The lock table and budget: budget 0 until the renderer starts (nothing
// locks); the table empties with Tex_UnlockAllRasters.
u32 sBudget = 0;
// Counted in 32-bit words, as sBudget and sTotal are. LockOne turns down a single raster whose
// page-rounded size is above it.
u32 sLargest = 0;
TexLockEntry sTable[TEX_LOCK_TABLE_SIZE];
int sCount = 0;
u32 sTotal = 0;

constexpr u32 kPageWords = 2048;  // the cache places whole pages
// Rounds up to whole pages: 1 word gives 2048, 2049 words give 4096 and 0 stays 0.
u32 Pages(u32 words) { return (words + kPageWords - 1) / kPageWords * kPageWords; }
// A missing raster costs nothing, so callers can add up optional slots without testing them.
u32 RoundedSize(const KitRaster* r) { return r ? Pages(Kit_RasterGetConsoleConst(r)->vramSize) : 0; }

u64 Tex0(const KitRaster* r) { return r ? Kit_RasterGetTex0(r) : 0; }
u32 Base(u64 tex0) { return static_cast<u32>(tex0 & 0x3FFF); }

// Each field is masked to its width so that a large value cannot spill into its neighbour. The
// arguments are 64-bit because th starts at bit 30 and crosses the 32-bit boundary.
u64 MakeTex0(u64 base, u64 tbw, u64 psm, u64 tw, u64 th) {
  return (base & 0x3FFF) | (tbw & 0x3F) << 14 | (psm & 0x3F) << 20 | (tw & 0xF) << 26 | (th & 0xF) << 30;
}

// Level n (1-6) of a raster whose level 0 is t, with mip bases m1, m2.
u64 LevelTex0(u64 t, u64 m1, u64 m2, int n, u64 tw, u64 th) {
  // Each mip register packs three levels of 20 bits, a 14-bit base and then a 6-bit width. Level 5
  // gives i = 1 in m2, so its base starts at bit 20 and its width at bit 34.
  const u64 m = n <= 3 ? m1 : m2;
  const int i = (n - 1) % 3;
  const u64 tbp = (m >> (20 * i)) & 0x3FFF, tbw = (m >> (20 * i + 14)) & 0x3F;
  u64 v = t & TEX0_SIZE_MASK & ~u64{0x3FFF};
  // Mip bases are stored relative to level 0, so they follow the raster wherever level 0 is
  // placed. The sum wraps within 14 bits.
  v |= (Base(t) + tbp) & 0x3FFF;
  return v | tbw << 14 | (tw & 0xF) << 26 | (th & 0xF) << 30;
}

// Rounds down: 64 and 100 both give 6. Zero gives -1, which Tex_BuildLodTable rejects by its lower
// limit.
int Log2(u32 v) {
  int n = -1;
  while (v) {
    v >>= 1;
    ++n;
  }
  return n;
}

// The raster at lock position 3: slot 4, or slot 2 when there is no slot 4.
KitRaster* Position3(const TexPluginData* d) {
  if (d->slot[3]) return d->slot[3];
  return (d->flags & TEXFLAG_SLOT2) ? d->slot[1] : nullptr;
}

int LockOne(KitRaster* r, KitTexture* texture, int position) {
  const u32 size = RoundedSize(r);
  // The cache lock comes last in the chain, so it is taken only once size, budget and table space
  // have passed. A refusal therefore leaves the table and the total unchanged.
  if (size > sLargest || sTotal + size > sBudget || sCount >= TEX_LOCK_TABLE_SIZE || !Kit_TexCacheLockRaster(r))
    return 0;
  sTable[sCount++] = TexLockEntry{r, texture, position};
  sTotal += size;
  // Read after the lock has succeeded. Both unlock functions set this position back to 0.
  if (TexPluginData* d = TexPlugin_GetData(texture)) d->lockedBase[position] = static_cast<u16>(Base(Tex0(r)));
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Upload table
// ---------------------------------------------------------------------------

u32 Tex_RasterUploadEntries(KitRaster* raster, u32 offsetWords, TexUploadEntry* out, u32 max) {
  if (!raster) return 0;
  u32 records = 0;
  const u8* list = Kit_RasterGetTransferList(raster, &records);
  if (!list) return 0;
  for (u32 i = 0; i < records && i < max; ++i) {
    const u8* rec = list + i * KIT_TRANSFER_RECORD_SIZE;
    TexUploadEntry& e = out[i];
    e.words[0] = ReadLE32(rec + 32);
    e.words[1] = ReadLE32(rec + 36);
    e.words[2] = ReadLE32(rec + 48);
    e.words[3] = ReadLE32(rec + 52);
    // The offset is in words and the low 14 bits count blocks of 64 words, so an offset of 2048
    // adds 32. The upper bits of the word are kept.
    e.words[1] = (e.words[1] & ~0x3FFFu) | (((e.words[1] & 0x3FFF) + offsetWords / 64) & 0x3FFF);
  }
  // The full record count, even when max cut the copy short: 10 records with max 6 fill six
  // entries and return 10. Tex_BuildUploadTable uses this to notice a table that is too small.
  return records;
}

// Lays the texture's rasters end to end in lock order and collects their transfer records. Returns
// 0 only when some records did not fit; a texture without plugin data has nothing to build and
// returns 1.
int Tex_BuildUploadTable(KitTexture* texture) {
  TexPluginData* d = TexPlugin_GetData(texture);
  if (!d) return 1;
  u32 offset = 0, count = 0, needed = 0;
  auto append = [&](KitRaster* r) {
    if (!r) return;
    const u32 records = Tex_RasterUploadEntries(r, offset, d->upload + count, TEX_UPLOAD_ENTRIES - count);
    needed += records;
    // count stops at the table's size, which keeps the remaining space from going below zero,
    // while needed goes on counting what was cut off.
    count += std::min(records, TEX_UPLOAD_ENTRIES - count);
    // The next raster starts on a page boundary, as in the cache: after one of 3000 words it
    // starts at 4096. A raster without a transfer list still takes its space.
    offset += RoundedSize(r);
  };
  append(Kit_TextureGetRaster(texture));
  // Taken before the extra rasters are appended, so the texture's own entries are the first
  // ownUploadCount of the table.
  d->ownUploadCount = static_cast<u8>(count);
  if (d->dataWord) {
    append(d->slot[0]);
    append(d->slot[2]);
    append(Position3(d));
  }
  d->uploadCount = static_cast<u8>(count);
  return needed <= TEX_UPLOAD_ENTRIES;
}

// ---------------------------------------------------------------------------
// LOD register blocks
// ---------------------------------------------------------------------------

void Tex_BuildLodTable(KitTexture* texture, u64 block[8]) {
  const KitRaster* own = Kit_TextureGetRaster(texture);
  const KitRasterConsole* c = own ? Kit_RasterGetConsoleConst(own) : nullptr;
  const u64 t = c ? c->tex0 : 0;
  // Every entry starts as level 0, so the early return below and the entries not rewritten later
  // still hold a usable value.
  for (int i = 0; i < 8; ++i) block[i] = t;
  if (!c || !(c->tex1Word & 0xFF)) return;
  const u64 tw = (t >> 26) & 0xF, th = (t >> 30) & 0xF;
  auto level = [&](int n) { return LevelTex0(t, c->miptbp1, c->miptbp2, n, tw - n, th - n); };
  const int width = Kit_RasterGetWidth(own);
  const int lg = Log2(static_cast<u32>(width));
  if ((width & (width - 1)) || lg < 3 || lg > 9) {
    // Other widths: entry 6 is level 1; the rest keep entry 7's value.
    block[6] = level(1);
    return;
  }
  // k is the number of halvings down to a width of 8. A width of 64 gives k = 3: entries 6, 5 and
  // 4 become levels 1 to 3 (32, 16 and 8 wide), and entries 3 to 0 repeat entry 4.
  const int k = lg - 3;
  for (int n = 1; n <= k; ++n) block[7 - n] = level(n);
  for (int e = 7 - k - 1; e >= 0; --e) block[e] = k ? block[7 - k] : t;
  block[0] = block[1];
}

void Kvq_BuildTex0Templates() {
  static constexpr u64 kIndexTbw[4] = {2, 2, 4, 8};
  static constexpr u64 kColorTbw0[4] = {1, 2, 4, 8};
  static constexpr u64 kColorTbw1[4] = {1, 1, 2, 4};
  for (int i = 0; i < 4; ++i) {
    const u64 side = 6 + static_cast<u64>(i);
    const u64 index = MakeTex0(0, kIndexTbw[i], PSMT8, side, side) | TEX0_TCC | (1ull << 61);
    // Both entries of a pair are equal here because they show the same index image;
    // Kvq_BuildLodTable later moves only the palette base of the second.
    sIndexTemplates[2 * i] = index;
    sIndexTemplates[2 * i + 1] = index;
    sColorTemplates[2 * i] = MakeTex0(0, kColorTbw0[i], PSMCT32, side, side) | TEX0_TCC;
    // The second colour entry is half as wide and high as the first, for sides of 64, 128, 256 and
    // 512. Bases stay 0 until Kvq_BuildLodTable puts in the decompression addresses.
    sColorTemplates[2 * i + 1] = MakeTex0(0, kColorTbw1[i], PSMCT32, side - 1, side - 1) | TEX0_TCC;
  }
}

u64 Kvq_GetIndexTemplate(int i) { return i >= 0 && i < 8 ? sIndexTemplates[i] : 0; }
u64 Kvq_GetColorTemplate(int i) { return i >= 0 && i < 8 ? sColorTemplates[i] : 0; }
// Both addresses are in words; they are divided by 64 where a TEX0 base is made from them.
void Kvq_SetDecompressBases(u32 base, u32 work) {
  sDecompressBase = base;
  sDecompressWork = work;
}

void Kvq_BuildLodTable(KitTexture* texture, int decompressed, u64 block[8]) {
  const TexPluginData* d = TexPlugin_GetData(texture);
  const KitRaster* own = Kit_TextureGetRaster(texture);
  for (int i = 0; i < 8; ++i) block[i] = 0;
  if (!d || !own) return;
  const KitRasterConsole* c = Kit_RasterGetConsoleConst(own);
  const u64 s = c->tex0;
  const u32 w = d->width;
  // Any width other than 128, 256 or 512 is handled as 64.
  const int sizeIndex = w == 128 ? 1 : w == 256 ? 2 : w == 512 ? 3 : 0;
  const u32 width = sizeIndex ? w : 64;
  const bool slot2 = (d->flags & TEXFLAG_SLOT2) && d->slot[1];
  block[5] = slot2 ? Tex0(d->slot[1]) : s;
  // Entries 4 down to the 8 x 8 one: halvings of the quarter-size image.
  int e = 4;
  u32 size = width / 8;
  // With a slot 2 raster the texture's own level 0 is already the quarter-size image's first
  // halving. For width 256 without one, entries 4, 3 and 2 are levels 1, 2 and 3 (32, 16 and 8
  // wide), and entries 1 and 0 repeat entry 2.
  int n = slot2 ? 0 : 1;
  for (; size >= 8 && e >= 0; --e, size /= 2, ++n) {
    const u64 side = static_cast<u64>(Log2(size));
    block[e] = n == 0 ? s : LevelTex0(s, c->miptbp1, c->miptbp2, n, side, side);
  }
  for (; e >= 0; --e) block[e] = block[e + 1];
  // Without decompressed data the two largest entries fall back on entry 5. Otherwise the
  // templates are used, so Kvq_BuildTex0Templates must have run.
  if (!decompressed) {
    block[7] = block[6] = block[5];
    return;
  }
  if (d->slot[3]) {
    const KitRaster* clut = d->slot[2];
    const bool clut32 = clut && Kit_RasterGetDepth(clut) == 32;
    u64 v = (sIndexTemplates[2 * sizeIndex] & ~u64{0x3FFF}) | ((sDecompressBase / 64) & 0x3FFF);
    v |= static_cast<u64>(Base(Tex0(clut))) << 37;
    v |= (clut32 ? PSMCT32 : PSMCT16) << 51;
    block[7] = v;
    // Entry 6 shows the same image through the palette directly behind the first. A palette of 256
    // colours takes 4 blocks of 64 words at 32 bits and 2 at 16 bits.
    const u64 cbp = ((v >> 37) & 0x3FFF) + (clut32 ? 4 : 2);
    block[6] = (v & ~(u64{0x3FFF} << 37)) | (cbp & 0x3FFF) << 37;
  } else {
    const u64 psm = (d->dataWord & 0x60001) == 0x60000 ? PSMCT32 : PSMCT16S;
    const u64 psmMask = ~(u64{0x3F} << 20) & ~u64{0x3FFF};
    block[7] = (sColorTemplates[2 * sizeIndex] & psmMask) | psm << 20 | ((sDecompressBase / 64) & 0x3FFF);
    block[6] = (sColorTemplates[2 * sizeIndex + 1] & psmMask) | psm << 20 | ((sDecompressWork / 64) & 0x3FFF);
  }
}

// ---------------------------------------------------------------------------
// Raster locking
// ---------------------------------------------------------------------------

void Tex_SetLockBudget(u32 budgetBytes, u32 largestBytes) {
  // Zero selects defaults, which are already in words: 0x1C000 is 114688 words or 56 pages, and
  // the largest raster is one page.
  if (budgetBytes == 0) {
    sBudget = 0x1C000;
    sLargest = 2048;
    return;
  }
  sBudget = budgetBytes / 4;
  sLargest = largestBytes / 4;
}

void Render_GetVramCounts(i32* freeCount, i32* lockedCount) {
  // Clamped because a new budget can be smaller than what is already locked, and the unsigned
  // difference would wrap.
  if (freeCount) *freeCount = static_cast<i32>(sBudget > sTotal ? sBudget - sTotal : 0);
  if (lockedCount) *lockedCount = static_cast<i32>(sTotal);
}

KitTexture* Render_GetPlayfieldTexture(i32 index) {
  const KitTexDictionary* dict = Main_GetResources()->texDicts[RESOURCE_TXD_BALLPARK];
  if (!dict || index < 0 || index >= Kit_TexDictCount(dict)) return nullptr;
  return Kit_TexDictGetTexture(dict, index);
}

// TEXLOCK_OWN takes precedence over TEXLOCK_SET. With neither flag nothing is locked, and the
// rasters are only made resident.
void Tex_LockRasterSet(KitTexture* texture, u32 flags) {
  if (!texture) return;
  TexPluginData* d = TexPlugin_GetData(texture);
  KitRaster* own = Kit_TextureGetRaster(texture);
  if (flags & TEXLOCK_OWN) {
    LockOne(own, texture, 0);
    return;
  }
  if (flags & TEXLOCK_SET) {
    u32 need = RoundedSize(own);
    if (d && d->dataWord) {
      need += RoundedSize(d->slot[0]) + RoundedSize(d->slot[2]);
      if (d->flags & TEXFLAG_SLOT2) need += RoundedSize(d->slot[1]);
      need += RoundedSize(d->slot[3]);
    }
    // Room for the whole set is tested before its first lock. The estimate counts slots 2 and 4
    // both, although Position3 locks just one of them.
    if (!(sCount + 4 < TEX_LOCK_TABLE_SIZE && sTotal + need <= sBudget)) return;
    int ok = own ? LockOne(own, texture, 0) : 1;
    if (d) {
      KitRaster* set[3] = {d->slot[0], d->slot[2], Position3(d)};
      for (int p = 0; p < 3; ++p)
        if (set[p] && !LockOne(set[p], texture, p + 1)) ok = 0;
    }
    // Pixels go only when the whole set is locked, since a raster outside the locked area may have
    // to be uploaded again. Slot 2 can be unlocked even then, and Tex_DropRasterPixels leaves such
    // a raster alone.
    if ((flags & TEXLOCK_DROP_PIXELS) && ok) {
      Tex_DropRasterPixels(own);
      if (d) {
        Tex_DropRasterPixels(d->slot[0]);
        Tex_DropRasterPixels(d->slot[2]);
        if (d->flags & TEXFLAG_SLOT2) Tex_DropRasterPixels(d->slot[1]);
        Tex_DropRasterPixels(d->slot[3]);
      }
    }
    Sys_Printf("Total locked rasters %d, total locked vram %d\n", sCount, static_cast<int>(sTotal));
    return;
  }
  Kit_TexCacheMakeResident(own, !(flags & TEXLOCK_NO_FLUSH));
  if (!d) return;
  if (d->dataWord && !(flags & TEXLOCK_SKIP_EXTRA)) {
    Kit_TexCacheMakeResident(d->slot[0], 1);
    Kit_TexCacheMakeResident(d->slot[2], 1);
    Kit_TexCacheMakeResident(d->slot[3], 1);
  }
  if (d->flags & TEXFLAG_SLOT2) Kit_TexCacheMakeResident(d->slot[1], 1);
}

void Tex_UnlockAllRasters() {
  for (int i = 0; i < sCount; ++i) {
    Kit_TexCacheUnlockRaster(sTable[i].raster);
    if (TexPluginData* d = TexPlugin_GetData(sTable[i].texture)) d->lockedBase[sTable[i].position] = 0;
  }
  sCount = 0;
  sTotal = 0;
}

// Closes the gaps in place: entries A, B, A, C become B, C when A is unlocked. kept never passes
// i, so no unread entry is overwritten.
void Tex_UnlockTexture(KitTexture* texture) {
  int kept = 0;
  for (int i = 0; i < sCount; ++i) {
    if (sTable[i].texture == texture) {
      // The size is worked out again from the raster, so it must be the same as when it was locked
      // or the total drifts.
      sTotal -= RoundedSize(sTable[i].raster);
      Kit_TexCacheUnlockRaster(sTable[i].raster);
      if (TexPluginData* d = TexPlugin_GetData(texture)) d->lockedBase[sTable[i].position] = 0;
    } else {
      sTable[kept++] = sTable[i];
    }
  }
  sCount = kept;
}

void Tex_DropRasterPixels(KitRaster* raster) {
  if (!raster || !Kit_TexCacheIsLocked(raster)) return;
  Kit_RasterDropPixels(raster);
}

int Tex_GetLockCount() { return sCount; }
u32 Tex_GetLockedWords() { return sTotal; }
// Points into the table itself, so it is good only until the next unlock moves or drops entries.
const TexLockEntry* Tex_GetLockEntry(int i) { return i >= 0 && i < sCount ? &sTable[i] : nullptr; }
