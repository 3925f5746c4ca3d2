// Upload tables, LOD register blocks and locking rasters into video memory.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "render/render.h"
#include "resource/resource.h"
#include "texture_support.h"

namespace {

using texture_support::TextureTest;

constexpr u64 kTbwTwTh = 0x00000003FC0FC000ull;  // TBW, TW and TH of TEX0

u64 Tex0(u64 base, u64 tbw, u64 tw, u64 th) { return base | tbw << 14 | 0x13ull << 20 | tw << 26 | th << 30; }
u64 Tw(u64 t) { return (t >> 26) & 0xF; }
u64 Base(u64 t) { return t & 0x3FFF; }

KitTexture* Plain(int width, bool mip) {
  KitRaster* r = Kit_RasterCreate(width, width, 0,
                                  KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888 | (mip ? KIT_RASTER_FORMAT_MIPMAP : 0));
  KitRasterConsole* c = Kit_RasterGetConsole(r);
  u64 lg = 0;
  while ((1 << lg) < width) ++lg;
  c->tex0 = Tex0(100, 4, lg, lg);
  c->tex1Word = mip ? (static_cast<u32>(std::min<u64>(lg, 6)) << 2) : 0;
  // Level n at base + 10 n, buffer width 4 - n.
  c->miptbp1 = 10ull | 3ull << 14 | 20ull << 20 | 2ull << 34 | 30ull << 40 | 1ull << 54;
  c->miptbp2 = 40ull | 1ull << 14 | 50ull << 20 | 1ull << 34 | 60ull << 40 | 1ull << 54;
  return Kit_TextureCreate(r);
}

TEST_F(TextureTest, PlainLodBlocks) {
  struct Case {
    int width;
    bool mip;
    int levels;  // distinct levels from entry 7 down (then repeated)
  };
  const Case kCases[] = {
      {64, false, 1},  // no mip levels: eight equal values
      {8, true, 1},    // 8 wide: eight times level 0
      {32, true, 3},   // levels 0, 1, 2 (8 texels wide), then repeated
      {512, true, 7},  // levels 0-6; entry 0 equals entry 1
  };
  for (const Case& c : kCases) {
    KitTexture* t = Plain(c.width, c.mip);
    u64 b[8];
    Tex_BuildLodTable(t, b);
    const u64 t0 = Kit_RasterGetConsole(Kit_TextureGetRaster(t))->tex0;
    EXPECT_EQ(b[7], t0);
    for (int n = 1; n < c.levels; ++n) {
      EXPECT_EQ(Base(b[7 - n]), 100u + 10u * static_cast<u64>(n)) << c.width << " level " << n;
      EXPECT_EQ(Tw(b[7 - n]), Tw(t0) - static_cast<u64>(n)) << c.width << " level " << n;
      EXPECT_EQ(b[7 - n] & ~kTbwTwTh & ~u64{0x3FFF}, t0 & ~kTbwTwTh & ~u64{0x3FFF});
    }
    for (int e = 7 - c.levels; e >= 0; --e) EXPECT_EQ(b[e], b[8 - c.levels]) << c.width << " entry " << e;
    EXPECT_EQ(b[0], b[1]);
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, CompressedLodBlocks) {
  Kvq_BuildTex0Templates();
  Kvq_SetDecompressBases(64 * 1000, 64 * 2000);
  struct Case {
    u32 side, capacity;
    bool same;
    int decompressed;
    std::vector<u64> sides;  // TW of entries 5 down to the 8 x 8 one
  };
  const Case kCases[] = {
      // Entry 5 is slot 2 as it is (64 wide), entry 4 the own raster's
      // level 0 as it is (32: TW 5 here), then its levels 1 and 2.
      {256, 64, false, 1, {0, 5, 4, 3}},
      {256, 64, false, 0, {0, 5, 4, 3}},
      {128, 64, true, 1, {5, 4, 3}},    // no slot 2: own level 0 (32), levels 1, 2
      {128, 128, false, 1, {0, 5, 3}},  // blend composition
      {32, 64, false, 1, {0, 5}},       // treated as 64 wide: 16 (slot 2), 8
  };
  for (const Case& c : kCases) {
    std::vector<u8> p = ZeroPayload(c.side, 0x60000, c.capacity, c.same);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr);
    const TexPluginData* d = TexPlugin_GetData(t);
    KitRasterConsole* own = Kit_RasterGetConsole(Kit_TextureGetRaster(t));
    own->tex0 = Tex0(200, 1, 5, 5);
    own->miptbp1 = 7ull | 1ull << 14 | 9ull << 20 | 1ull << 34;
    if (d->slot[1]) Kit_RasterGetConsole(d->slot[1])->tex0 = Tex0(300, 1, 6, 6);
    u64 b[8];
    Kvq_BuildLodTable(t, c.decompressed, b);
    EXPECT_EQ(d->slot[1] != nullptr, !c.same) << c.side;
    if (d->slot[1]) EXPECT_EQ(b[5], Tex0(300, 1, 6, 6)) << c.side;
    else EXPECT_EQ(b[5], own->tex0) << c.side;
    for (size_t i = 1; i < c.sides.size(); ++i) EXPECT_EQ(Tw(b[5 - i]), c.sides[i]) << c.side << " entry " << 5 - i;
    const int last = 5 - static_cast<int>(c.sides.size()) + 1;
    for (int e = last - 1; e >= 0; --e) EXPECT_EQ(b[e], b[last]) << c.side;
    if (!c.decompressed) {
      EXPECT_EQ(b[7], b[5]);
      EXPECT_EQ(b[6], b[5]);
    } else {
      EXPECT_EQ(Base(b[7]), 1000u) << c.side;
      if (d->slot[3]) {
        // Index image; palette B 16 texels to the right of palette A.
        const u64 cbp7 = (b[7] >> 37) & 0x3FFF, cbp6 = (b[6] >> 37) & 0x3FFF;
        EXPECT_EQ(cbp6, cbp7 + (Kit_RasterGetDepth(d->slot[2]) == 32 ? 4 : 2));
        EXPECT_EQ((b[7] >> 20) & 0x3F, 0x13u);
      } else {
        EXPECT_EQ(Base(b[6]), 2000u);
      }
    }
    EXPECT_EQ(d->slot[3] != nullptr, c.capacity == 64) << c.side;
    Kit_TextureDestroy(t);
  }
}

// Every composition, with all its mip levels, fits the 8-entry table: the kit
// sends a raster's pixels as one transfer and its palette as one more.
// Entries of the own raster, slot 1, slot 3 and slot 4 (else slot 2) follow
// in that order, each raster's destinations moved past the previous
// rasters' whole pages.
TEST_F(TextureTest, UploadTableHoldsEveryCompositionByPages) {
  struct Case {
    u32 side, kind, capacity;
    bool same;
    int records;  // own 2, selector 2, palette raster 1, spread index 1 or block colour 2
  };
  const Case kCases[] = {
      {256, 0x60000, 64, false, 6},  {256, 0x60000, 256, false, 7}, {512, 0x50000, 128, true, 6},
      {512, 0x50000, 256, true, 5},  {64, 0x60000, 65, false, 7},   {1024, 0x60000, 256, false, 7},
  };
  auto records = [](KitRaster* r) {
    u32 n = 0;
    EXPECT_NE(Kit_RasterGetTransferList(r, &n), nullptr);
    return n;
  };
  for (const Case& c : kCases) {
    const std::vector<u8> p = ZeroPayload(c.side, c.kind, c.capacity, c.same);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr) << c.side << " capacity " << c.capacity;
    const TexPluginData* d = TexPlugin_GetData(t);
    KitRaster* own = Kit_TextureGetRaster(t);
    EXPECT_GT(Kit_RasterGetNumLevels(own), 1);
    KitRaster* order[4] = {own, d->slot[0], d->slot[2], d->slot[3] ? d->slot[3] : d->slot[1]};
    u32 entry = 0, pages = 0;
    for (KitRaster* r : order) {
      if (!r) continue;
      const u8* list = Kit_RasterGetTransferList(r, nullptr);
      for (u32 i = 0; i < records(r); ++i, ++entry) {
        ASSERT_LT(entry, static_cast<u32>(TEX_UPLOAD_ENTRIES));
        const u32 dbp = ReadLE32(list + i * KIT_TRANSFER_RECORD_SIZE + 36) & 0x3FFF;
        EXPECT_EQ(d->upload[entry].words[1] & 0x3FFF, dbp + pages * 2048 / 64) << c.side << " entry " << entry;
        EXPECT_EQ(d->upload[entry].words[2], ReadLE32(list + i * KIT_TRANSFER_RECORD_SIZE + 48));
      }
      pages += (Kit_RasterGetConsole(r)->vramSize + 2047) / 2048;
    }
    EXPECT_EQ(d->uploadCount, c.records) << c.side << " capacity " << c.capacity;
    EXPECT_EQ(d->uploadCount, entry);
    EXPECT_EQ(d->ownUploadCount, 2);
    Kit_TextureDestroy(t);
  }
}

// A plain texture whose raster needs more transfers than the table holds
// (over 3.5 MB of pixels) is refused at reading.
TEST_F(TextureTest, TextureNeedingMoreThanEightTransfersIsRefused) {
  std::vector<u8> f(4 + DDS_HEADER_SIZE, 0);
  WriteLE32(&f[0], DDS_MAGIC);
  WriteLE32(&f[4 + DDS_OFF_WIDTH], 2048);
  WriteLE32(&f[4 + DDS_OFF_HEIGHT], 2048);
  WriteLE32(&f[4 + DDS_OFF_MIPMAPS], 1);
  WriteLE32(&f[4 + DDS_OFF_PF], 32);
  WriteLE32(&f[4 + DDS_OFF_PF_FLAGS], DDS_PF_PAL8);
  WriteLE32(&f[4 + DDS_OFF_PF_BITS], 8);
  f.resize(f.size() + 2048 * 2048 + 1024, 0);
  texture_support::Files()["big.dds"] = f;
  EXPECT_EQ(Tex_ReadImageFile("big", "big.dds"), nullptr);  // 16,384 rows: 9 pixel records and the palette
  // The same raster read from a dictionary: its plugin chunk is refused
  // and changes nothing.
  KitRaster* r = Kit_RasterCreate(2048, 2048, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888);
  Kit_RasterLock(r, 0, KIT_LOCK_WRITE);
  Kit_RasterUnlock(r);
  KitTexture* huge = Kit_TextureCreate(r);
  TexPlugin_GetData(huge)->flags = 0x99;
  u8 chunk[12] = {};
  WriteLE32(chunk, TEXPLUGIN_MARKER | TEXPLUGIN_VERSION);
  KitStream s;
  Kit_StreamInitMemory(&s, chunk, sizeof chunk);
  EXPECT_EQ(TexPlugin_ReadData(&s, huge, sizeof chunk), nullptr);
  EXPECT_EQ(TexPlugin_GetData(huge)->flags, 0x99);
  Kit_TextureDestroy(huge);
}

// ---------------------------------------------------------------------------
// Locking
// ---------------------------------------------------------------------------

TEST_F(TextureTest, LockBudgetDefaultsAndLimits) {
  struct Case {
    u32 budgetBytes, largestBytes;
    u32 sizeWords;  // of the raster
    bool locked;
  };
  const Case kCases[] = {
      {0xE4000, 0x20000, 0x8000, true},
      {0xE4000, 0x20000, 0x8001, false},  // rounds to 0x8800 words, above 0x8000
      {0, 0, 2048, true},                 // defaults: 448 KB budget, 8 KB largest
      {0, 0, 2049, false},
  };
  for (const Case& c : kCases) {
    Tex_SetLockBudget(c.budgetBytes, c.largestBytes);
    KitTexture* t = Plain(8, false);
    Kit_RasterGetConsole(Kit_TextureGetRaster(t))->vramSize = c.sizeWords;
    Tex_LockRasterSet(t, TEXLOCK_OWN);
    EXPECT_EQ(Tex_GetLockCount(), c.locked ? 1 : 0) << c.sizeWords;
    Tex_UnlockAllRasters();
    Kit_TextureDestroy(t);
  }
  Tex_SetLockBudget(0, 0);
  KitTexture* t = Plain(8, false);
  Kit_RasterGetConsole(Kit_TextureGetRaster(t))->vramSize = 2048;
  for (int i = 0; i < 1; ++i) Tex_LockRasterSet(t, TEXLOCK_OWN);
  EXPECT_EQ(Tex_GetLockedWords(), 2048u);
  Tex_UnlockAllRasters();
  Kit_TextureDestroy(t);
}

TEST_F(TextureTest, SetLockNeedsRoomForFourMore) {
  Tex_SetLockBudget(0x1000000, 0x100000);
  std::vector<KitTexture*> many;
  for (int i = 0; i < 96; ++i) {
    many.push_back(Plain(8, false));
    Tex_LockRasterSet(many.back(), TEXLOCK_OWN);
  }
  ASSERT_EQ(Tex_GetLockCount(), 96);
  KitTexture* one = Plain(8, false);
  Tex_LockRasterSet(one, TEXLOCK_SET);
  EXPECT_EQ(Tex_GetLockCount(), 96) << "96 + 4 < 100 fails even for one raster";
  Tex_UnlockAllRasters();
  Tex_LockRasterSet(one, TEXLOCK_SET);
  EXPECT_EQ(Tex_GetLockCount(), 1);
  Tex_UnlockAllRasters();
  Kit_TextureDestroy(one);
  for (KitTexture* t : many) Kit_TextureDestroy(t);
}

TEST_F(TextureTest, SetLockOfACompressedTexture) {
  Tex_SetLockBudget(0xE4000, 0x20000);
  std::vector<u8> p = Payload("texture t 64 64 kvq4\n  checker 8 0 0 0 255 255 255 255 255\n");
  KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
  ASSERT_NE(t, nullptr);
  TexPluginData* d = TexPlugin_GetData(t);
  Tex_LockRasterSet(t, TEXLOCK_SET | TEXLOCK_DROP_PIXELS);
  // Own raster, selector, palette and spread-index rasters at positions 0-3.
  ASSERT_EQ(Tex_GetLockCount(), 4);
  const KitRaster* byPosition[4] = {Kit_TextureGetRaster(t), d->slot[0], d->slot[2], d->slot[3]};
  for (int i = 0; i < 4; ++i) {
    const TexLockEntry* e = Tex_GetLockEntry(i);
    EXPECT_EQ(e->position, i);
    EXPECT_EQ(e->raster, byPosition[i]);
    EXPECT_EQ(d->lockedBase[i], Kit_RasterGetTex0(byPosition[i]) & 0x3FFF);
    EXPECT_NE(d->lockedBase[i], 0);
    EXPECT_FALSE(Kit_RasterHasPixels(byPosition[i]));
  }
  const u32 total = Tex_GetLockedWords();
  Tex_UnlockAllRasters();
  for (u16 base : d->lockedBase) EXPECT_EQ(base, 0);
  EXPECT_EQ(Tex_GetLockedWords(), 0u);
  // The whole budget is there again.
  Tex_LockRasterSet(t, TEXLOCK_SET);
  EXPECT_EQ(Tex_GetLockedWords(), total);
  // A failed raster keeps the pixel copies: nothing dropped.
  Tex_UnlockAllRasters();
  Kit_TextureDestroy(t);
}

TEST_F(TextureTest, AFailedRasterInASetKeepsThePixels) {
  Tex_SetLockBudget(0xE4000, 0x20000);
  std::vector<u8> p = Payload("texture t 64 64 kvq4\n  checker 8 0 0 0 255 255 255 255 255\n");
  KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
  ASSERT_NE(t, nullptr);
  TexPluginData* d = TexPlugin_GetData(t);
  Kit_RasterGetConsole(d->slot[2])->vramSize = 0x9000;  // too large to lock
  Tex_LockRasterSet(t, TEXLOCK_SET | TEXLOCK_DROP_PIXELS);
  EXPECT_EQ(Tex_GetLockCount(), 3);
  EXPECT_TRUE(Kit_RasterHasPixels(Kit_TextureGetRaster(t)));
  Tex_UnlockAllRasters();
  Kit_TextureDestroy(t);
}

TEST_F(TextureTest, DestroyingALockedTextureUnlocksItFirst) {
  Tex_SetLockBudget(0, 0);
  KitTexture* a = Plain(8, false);
  KitTexture* b = Plain(8, false);
  Tex_LockRasterSet(a, TEXLOCK_OWN);
  Tex_LockRasterSet(b, TEXLOCK_OWN);
  ASSERT_EQ(Tex_GetLockCount(), 2);
  Kit_TextureDestroy(a);
  ASSERT_EQ(Tex_GetLockCount(), 1);
  EXPECT_EQ(Tex_GetLockEntry(0)->texture, b);
  Tex_UnlockAllRasters();  // must not touch the destroyed texture
  Kit_TextureDestroy(b);
}

TEST_F(TextureTest, PreloadMakesRastersResident) {
  struct Case {
    u32 flags;
    int ownFlushes;
    int extraResident;  // times slots 1 and 3 were made resident
  };
  const Case kCases[] = {
      {0, 1, 1},
      {TEXLOCK_NO_FLUSH, 0, 1},
      {TEXLOCK_SKIP_EXTRA, 1, 0},
  };
  for (const Case& c : kCases) {
    std::vector<u8> p = Payload("texture t 32 32 kvq4\n  checker 8 0 0 0 255 255 255 255 255\n");
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr);
    const TexPluginData* d = TexPlugin_GetData(t);
    const u64 flushesBefore = Gs_GetStats()->texFlushes;
    Tex_LockRasterSet(t, c.flags);
    EXPECT_EQ(Kit_TexCacheIsResident(Kit_TextureGetRaster(t)), 1);
    EXPECT_EQ(Kit_TexCacheIsResident(d->slot[0]), c.extraResident);
    EXPECT_EQ(Kit_TexCacheIsResident(d->slot[2]), c.extraResident);
    EXPECT_EQ(Kit_TexCacheIsResident(d->slot[3]), c.extraResident);
    // Slot 2 follows the texture's flag whatever 0x8000 says.
    EXPECT_EQ(Kit_TexCacheIsResident(d->slot[1]), 1);
    // Every extra raster is made resident with a flush; the own raster
    // flushes unless asked not to.
    EXPECT_EQ(Gs_GetStats()->texFlushes - flushesBefore, static_cast<u64>(c.ownFlushes + 3 * c.extraResident + 1));
    EXPECT_EQ(Tex_GetLockCount(), 0);
    Kit_TextureDestroy(t);
  }
}

// The game's set-up locks the set of every ballpark texture but those
// whose names begin with "c0"; the video-memory counts follow the locks.
TEST_F(TextureTest, TheGameLocksThePlayfieldsTexturesButTheC0Ones) {
  Tex_SetLockBudget(0xE4000, 0x20000);
  KitTexDictionary* dict = Kit_TexDictCreate();
  for (const char* name : {"grass", "c0crowd", "wall", "C0sky"}) {
    KitTexture* t = Plain(8, false);
    Kit_RasterGetConsole(Kit_TextureGetRaster(t))->vramSize = 2048;
    Kit_TextureSetName(t, name);
    Kit_TexDictAddTexture(dict, t);
  }
  KitTexDictionary*& slot = Main_GetResources()->texDicts[RESOURCE_TXD_BALLPARK];
  KitTexDictionary* const saved = slot;
  slot = dict;
  ASSERT_NE(Render_GetPlayfieldTexture(3), nullptr);
  EXPECT_EQ(Render_GetPlayfieldTexture(4), nullptr);
  i32 freeWords = -1, lockedWords = -1;
  Render_GetVramCounts(&freeWords, &lockedWords);
  EXPECT_EQ(freeWords, 0x39000);
  EXPECT_EQ(lockedWords, 0);
  Game_LockPlayfieldTextures();
  EXPECT_EQ(Tex_GetLockCount(), 3) << "grass, wall and C0sky (the test is case-sensitive)";
  for (int i = 0; i < 4; ++i) {
    const KitTexture* t = Render_GetPlayfieldTexture(i);
    EXPECT_EQ(Kit_TexCacheIsLocked(Kit_TextureGetRaster(t)) != 0, std::string(Kit_TextureGetName(t)) != "c0crowd")
        << Kit_TextureGetName(t);
  }
  Render_GetVramCounts(&freeWords, &lockedWords);
  EXPECT_EQ(lockedWords, 3 * 2048);
  EXPECT_EQ(freeWords, 0x39000 - 3 * 2048);
  Tex_UnlockAllRasters();
  slot = saved;
  Kit_TexDictDestroy(dict);
}

}  // namespace
