// The compressed texture decoder on a 16 x 16 payload written byte by byte
// here and on the encoder's payloads, and the encoder against a direct
// decode written here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/kit/gs.h"
#include "texture_support.h"

namespace {

using texture_support::TextureTest;

// ---------------------------------------------------------------------------
// The hand payload: 16 x 16, kind 0x60000 (four colours), 16-bit
// codebooks of capacity 64 (index composition), codebooks 2 and 3
// different, five levels in the bit-18 layout.
// ---------------------------------------------------------------------------

constexpr u32 kFormat = 0x60000 | 0x100 | 0x200 | 0x40000;
constexpr u32 kCapacity = 64;

struct Hand {
  std::vector<u8> bytes;
  std::vector<u32> cuts;  // an offset inside each section
};

void Put16(std::vector<u8>* b, u16 v) {
  b->push_back(static_cast<u8>(v));
  b->push_back(static_cast<u8>(v >> 8));
}
void Put32(std::vector<u8>* b, u32 v) {
  Put16(b, static_cast<u16>(v));
  Put16(b, static_cast<u16>(v >> 16));
}
void LevelHeader(std::vector<u8>* b, u32 format, u16 w, u16 h) {
  Put32(b, format);
  Put16(b, w);
  Put16(b, h);
  Put32(b, 0);
}

// The one pixel whose selector is 3 (all others 0), by case.
Hand MakeHand(u32 hotX = 4, u32 hotY = 2) {
  Hand h;
  auto& b = h.bytes;
  b.assign(8, 0xEE);  // not read
  Put32(&b, kFormat);
  Put16(&b, 16);
  Put16(&b, 16);
  Put16(&b, 5);
  Put16(&b, kCapacity);
  Put16(&b, 4);
  b.resize(28, 0xEE);
  // Codebooks: F (0), E (1), block colours (2), small levels (3).
  for (int k = 0; k < 4; ++k) {
    h.cuts.push_back(static_cast<u32>(b.size() + 10));
    Put16(&b, 64);
    Put16(&b, 16);
    for (u32 i = 0; i < kCapacity; ++i) {
      u16 v = 0;
      if (k == 0) v = i == 0 ? 0x001F : 0;                     // F0: full red
      if (k == 1) v = i == 0 ? 0xF800 : i == 4 ? 0x07E0 : 0;   // E0: full blue, E4: full green
      if (k == 2) v = static_cast<u16>(0x0841 * (i % 8));      // greys
      if (k == 3) v = i == 1 ? 0xFFFF : static_cast<u16>(i);  // entry 1 white
      Put16(&b, v);
    }
  }
  // Level 0: block indices 1..16 in row order, then 2-bit selectors.
  LevelHeader(&b, kFormat, 16, 16);
  h.cuts.push_back(static_cast<u32>(b.size() + 3));
  for (u8 i = 1; i <= 16; ++i) b.push_back(i);
  h.cuts.push_back(static_cast<u32>(b.size() + 5));
  std::vector<u8> sel(64, 0);
  u32 bit = (hotY * 16 + hotX) * 2;
  sel[bit / 8] = static_cast<u8>(3 << (bit % 8));
  b.insert(b.end(), sel.begin(), sel.end());
  LevelHeader(&b, kFormat & 0xF000FFFF, 8, 8);
  LevelHeader(&b, kFormat & 0xF000FDFF, 4, 4);
  LevelHeader(&b, (kFormat & 0xF000FFFF) | 0x800000, 2, 2);
  h.cuts.push_back(static_cast<u32>(b.size() + 2));
  for (u8 v : {1, 2, 3, 4}) b.push_back(v);
  LevelHeader(&b, (kFormat & 0xF000FFFF) | 0x800000, 1, 1);
  h.cuts.push_back(static_cast<u32>(b.size()));
  b.push_back(9);
  return h;
}

u16 Texel16(KitRaster* r, int x, int y) {
  const u8* p = Kit_RasterLock(r, 0, KIT_LOCK_READ);
  u16 v = ReadLE16(p + (y * Kit_RasterGetWidth(r) + x) * 2);
  Kit_RasterUnlock(r);
  return v;
}

TEST_F(TextureTest, HandPayloadMakesTheFiveRasters) {
  Hand h = MakeHand();
  KitTexture* t = Kvq_Decode("hand", h.bytes.data(), static_cast<u32>(h.bytes.size()));
  ASSERT_NE(t, nullptr);
  const TexPluginData* d = TexPlugin_GetData(t);
  EXPECT_EQ(d->dataWord, kFormat);
  EXPECT_EQ(d->flags, 0x1F);  // slots 1-4 and decoded, not translucent
  EXPECT_EQ(d->width, 16);
  EXPECT_EQ(d->log2Width, 4);
  EXPECT_STREQ(Kit_TextureGetName(t), "hand");

  // Slot 4, spread indices with shift 2: even rows s0 s1 s2 s3 s1 s0 s3 s2,
  // odd rows s1 s0 s3 s2 s0 s1 s2 s3.
  const u8* spread = Kit_RasterLock(d->slot[3], 0, KIT_LOCK_READ);
  const u8 row0[8] = {4, 8, 12, 16, 8, 4, 16, 12};
  const u8 row1[8] = {24, 20, 32, 28, 20, 24, 28, 32};
  EXPECT_EQ(std::vector<u8>(spread, spread + 8), std::vector<u8>(row0, row0 + 8));
  EXPECT_EQ(std::vector<u8>(spread + 8, spread + 16), std::vector<u8>(row1, row1 + 8));
  Kit_RasterUnlock(d->slot[3]);

  // Slot 3, palette raster: A and B of entry 0 (E blue, F red) and the
  // swizzled place of entry 4's E; worked out by hand:
  // X = (2E + F + 1) / 3 per field = r 10, b 21; Y = r 21, b 10;
  // (2X + Y + 1) / 3 = r 14, b 17.
  struct Texel {
    int x, y;
    u16 value;
  };
  const Texel kClut[] = {
      {0, 0, 0xFC00},   // A0 = E (blue)
      {1, 0, 0xD40A},   // A1 = X
      {2, 0, 0xA815},   // A2 = Y
      {3, 0, 0x801F},   // A3 = F (red)
      {8, 0, 0x83E0},   // column 8 holds entry 16 (E of block entry 4): CSM1 order
      {16, 0, 0xD40A},  // B0 = X
      {17, 0, 0xC40E},  // B1 = (2X + Y) / 3
      {19, 0, 0xA815},  // B3 = Y
      {16, 24, 0xFFFF}, // tile of level L-2 (2 x 2): its texel 0 is index 1, white
      {20, 24, 0x8002}, // texel 1: index 2 -> 1555 of 0x0002
      {16, 28, 0x8003}, // texel 2: index 3
      {23, 31, 0x8004}, // texel 3: index 4
  };
  for (const Texel& c : kClut) EXPECT_EQ(Texel16(d->slot[2], c.x, c.y), c.value) << c.x << "," << c.y;

  // Slot 2, block colours: the 4 x 4 indices and codebook 2's palette.
  const u8* blocks = Kit_RasterLock(d->slot[1], 0, KIT_LOCK_READ);
  EXPECT_EQ(blocks[0], 1);
  EXPECT_EQ(blocks[15], 16);
  Kit_RasterUnlock(d->slot[1]);
  const u8* pal = Kit_RasterLockPalette(d->slot[1], KIT_LOCK_READ);
  EXPECT_EQ(ReadLE32(pal + 4 * 1), 0x80080808u);  // 0x0841: r 1, g 2 (top five 1), b 1 -> 8 each, alpha 0x80
  Kit_RasterUnlockPalette(d->slot[1]);

  // The small-level raster: w/8 from payload level 3, then level 4.
  KitRaster* own = Kit_TextureGetRaster(t);
  EXPECT_EQ(Kit_RasterGetWidth(own), 2);
  const u8* l0 = Kit_RasterLock(own, 0, KIT_LOCK_READ);
  EXPECT_EQ(std::vector<u8>(l0, l0 + 4), (std::vector<u8>{1, 2, 3, 4}));
  Kit_RasterUnlock(own);
  const u8* l1 = Kit_RasterLock(own, 1, KIT_LOCK_READ);
  EXPECT_EQ(l1[0], 9);
  Kit_RasterUnlock(own);
  Kit_TextureDestroy(t);
}

TEST_F(TextureTest, SelectorGroupsArePermutedByRowParity) {
  // hot pixel -> output row and byte of the 8 x 8 selector raster, value.
  struct Case {
    u32 x, y;
    int row, byte;
    u8 value;
  };
  const Case kCases[] = {
      // x  y  row byte value
      {0, 0, 0, 0, 0x03},   // in 0 = P0[0]
      {4, 2, 0, 0, 0x0C},   // in 36 = P0[1]
      {8, 0, 0, 0, 0x30},   // in 8 = P0[2]
      {0, 1, 1, 0, 0x03},   // in 16 = P0[32]: outputs 32-63 fill the second row
      {15, 3, 1, 3, 0xC0},  // in 63 = P0[47]: second row, bits 30-31
      {4, 6, 2, 4, 0x0C},   // odd group row: in 36 = P1[17]
      {0, 4, 2, 4, 0x03},   // odd group row: in 0 = P1[16]
  };
  for (const Case& c : kCases) {
    Hand h = MakeHand(c.x, c.y);
    KitTexture* t = Kvq_Decode("sel", h.bytes.data(), static_cast<u32>(h.bytes.size()));
    ASSERT_NE(t, nullptr);
    KitRaster* s = TexPlugin_GetData(t)->slot[0];
    const u8* p = Kit_RasterLock(s, 0, KIT_LOCK_READ);
    int nonzero = 0, foundRow = -1, foundByte = -1;
    u8 found = 0;
    for (int i = 0; i < 64; ++i)
      if (p[i]) {
        ++nonzero;
        foundRow = i / 8;
        foundByte = i % 8;
        found = p[i];
      }
    Kit_RasterUnlock(s);
    EXPECT_EQ(nonzero, 1) << c.x << "," << c.y;
    EXPECT_EQ(foundRow, c.row) << c.x << "," << c.y;
    EXPECT_EQ(foundByte, c.byte) << c.x << "," << c.y;
    EXPECT_EQ(found, c.value) << c.x << "," << c.y;
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, PayloadsCutInsideEachSectionAreRefused) {
  Hand h = MakeHand();
  std::vector<u32> cuts = h.cuts;
  cuts.insert(cuts.begin(), {0u, 20u, 27u});
  for (u32 cut : cuts) {
    std::vector<u8> p(h.bytes.begin(), h.bytes.begin() + cut);
    EXPECT_EQ(Kvq_Decode("cut", p.data(), static_cast<u32>(p.size())), nullptr) << "cut at " << cut;
  }
}

TEST_F(TextureTest, HeaderRefusals) {
  struct Case {
    u32 offset;
    u16 value;
    const char* what;
  };
  const Case kCases[] = {
      {12, 12, "width not a power of two"},
      {12, 4, "width below 8"},
      {14, 2048, "height above 1024"},
      {16, 0, "no level"},
      {16, 6, "more levels than 16 x 16 has"},
      {20, 3, "three codebooks"},
      {8, 0x0000, "no codebooks (bits 8 and 9 clear)"},
  };
  for (const Case& c : kCases) {
    Hand h = MakeHand();
    WriteLE16(&h.bytes[c.offset], c.value);
    EXPECT_EQ(Kvq_Decode("bad", h.bytes.data(), static_cast<u32>(h.bytes.size())), nullptr) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Encoder payloads
// ---------------------------------------------------------------------------

constexpr const char* kPicture =
    "  gradient 20 40 200 255 220 180 40 255 h\n"
    "  disc 16 16 9 200 30 30 255\n"
    "  text 0 2 1 255 255 255 255 KV\n";

TEST_F(TextureTest, CompositionFollowsKindAndCapacity) {
  struct Case {
    const char* format;
    bool index;  // spread-index raster present
  };
  const Case kCases[] = {
      {"kvq2 entries 128", true},
      {"kvq2 entries 129", false},
      {"kvq4 entries 64", true},
      {"kvq4 entries 65", false},
  };
  for (const Case& c : kCases) {
    std::vector<u8> p = Payload(std::string("texture t 32 32 ") + c.format + "\n" + kPicture);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr) << c.format;
    const TexPluginData* d = TexPlugin_GetData(t);
    EXPECT_EQ(d->slot[3] != nullptr, c.index) << c.format;
    EXPECT_EQ((d->flags & TEXFLAG_SLOT4) != 0, c.index) << c.format;
    // Selector raster: index w/2 x h/2; blend w/4 x h (two) or w/2 x h.
    const bool two = std::string(c.format).find("kvq2") == 0;
    EXPECT_EQ(Kit_RasterGetWidth(d->slot[0]), c.index ? 16 : two ? 8 : 16) << c.format;
    EXPECT_EQ(Kit_RasterGetHeight(d->slot[0]), c.index ? 16 : 32) << c.format;
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, EqualSmallCodebookStartsAtQuarterSize) {
  struct Case {
    const char* options;
    bool slot2;
    int side;           // of the small-level raster
    int levelFromBlocks;  // raster level 0 holds the block indices
  };
  const Case kCases[] = {
      {"same", false, 8, 1},
      {"", true, 4, 0},
  };
  for (const Case& c : kCases) {
    std::vector<u8> p = Payload(std::string("texture t 32 32 kvq4 ") + c.options + "\n" + kPicture);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr);
    const TexPluginData* d = TexPlugin_GetData(t);
    EXPECT_EQ((d->flags & TEXFLAG_SLOT2) != 0, c.slot2);
    EXPECT_EQ(d->slot[1] != nullptr, c.slot2);
    KitRaster* own = Kit_TextureGetRaster(t);
    EXPECT_EQ(Kit_RasterGetWidth(own), c.side);
    const u32 size = static_cast<u32>(p.size());
    const u8* level0 = Kit_RasterLock(own, 0, KIT_LOCK_READ);
    if (c.levelFromBlocks) {
      u32 at = Kvq_LevelIndexData(Kvq_GetLevel(p.data(), size, 0));
      EXPECT_EQ(std::vector<u8>(level0, level0 + 64), std::vector<u8>(&p[at], &p[at] + 64));
    } else {
      u32 at = Kvq_LevelIndexData(Kvq_GetLevel(p.data(), size, 3));
      EXPECT_EQ(std::vector<u8>(level0, level0 + 16), std::vector<u8>(&p[at], &p[at] + 16));
    }
    Kit_RasterUnlock(own);
    // Raster level 1 comes from payload level 3 (equal) or 4 (different).
    const u8* level1 = Kit_RasterLock(own, 1, KIT_LOCK_READ);
    u32 at = Kvq_LevelIndexData(Kvq_GetLevel(p.data(), size, c.levelFromBlocks ? 3 : 4));
    const size_t n = static_cast<size_t>(c.side / 2) * (c.side / 2);
    EXPECT_EQ(std::vector<u8>(level1, level1 + n), std::vector<u8>(&p[at], &p[at] + n));
    Kit_RasterUnlock(own);
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, PunchThroughTranslucencyAndAlphaInversion) {
  struct Case {
    const char* format;
    u16 flags40;
    bool inverted;  // small-level palette: 16-bit entries with bit 15 clear
  };
  const Case kCases[] = {
      {"kvq4 punch entries 128", 0x40, true},  // blend composition: inverted
      {"kvq4 entries 128", 0, false},
      {"kvq2 punch", 0x40, false},             // kind 0x50000: no inversion
  };
  for (const Case& c : kCases) {
    std::vector<u8> p = Payload(std::string("texture t 32 32 ") + c.format + "\n" + kPicture);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr);
    const TexPluginData* d = TexPlugin_GetData(t);
    EXPECT_EQ(d->flags & TEXFLAG_TRANSLUCENT, c.flags40) << c.format;
    KitRaster* own = Kit_TextureGetRaster(t);
    if ((Kit_RasterGetFormat(own) & KIT_RASTER_FORMAT_PIXEL_MASK) == KIT_RASTER_FORMAT_1555) {
      const u8* pal = Kit_RasterLockPalette(own, KIT_LOCK_READ);
      EXPECT_EQ((ReadLE16(pal) & 0x8000) == 0, c.inverted) << c.format;
      Kit_RasterUnlockPalette(own);
    }
    Kit_TextureDestroy(t);
  }
  // Index composition with 32-bit codebooks keeps the 32-bit palettes: the
  // alpha of codebook 3's entry 0 halved.
  std::vector<u8> p = Payload(std::string("texture t 32 32 kvq4 punch c32\n") + kPicture);
  KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
  ASSERT_NE(t, nullptr);
  const u8* pal = Kit_RasterLockPalette(Kit_TextureGetRaster(t), KIT_LOCK_READ);
  const u32 cb3 = Kvq_GetCodebook(p.data(), static_cast<u32>(p.size()), 3);
  EXPECT_EQ(pal[3], (p[cb3 + 4 + 3] + 1) >> 1);
  Kit_RasterUnlockPalette(Kit_TextureGetRaster(t));
  Kit_TextureDestroy(t);
}

// The codebook palettes as the device reads them. A picture of four
// single-colour quarters, encoded by texbuild: the small-level raster and
// the block-colour raster are made resident and the palette entry each
// quarter's index names is read back through its raster's TEX0 (palette
// base and format), as a palette load would. Blend composition keeps
// 16-bit 1555 palettes, index composition 32-bit ones; both must give the
// colours worked out here from the 5-6-5 codebook entries (green's top five
// bits; alpha 0x80, or TEXA's 0x80 for a set alpha bit).
TEST_F(TextureTest, CodebookPalettesReachTheDeviceAsTheirColours) {
  const char* kQuarters =
      "  rect 0 0 16 16 255 0 0 255\n"
      "  rect 16 0 16 16 0 255 0 255\n"
      "  rect 0 16 16 16 0 0 255 255\n"
      "  rect 16 16 16 16 160 100 40 255\n";
  // 160 100 40 -> 5-6-5 fields 19, 25, 5 -> 19 << 3, (25 >> 1) << 3, 5 << 3.
  const u8 kWant[4][4] = {{248, 0, 0, 0x80}, {0, 248, 0, 0x80}, {0, 0, 248, 0x80}, {152, 96, 40, 0x80}};
  struct Case {
    const char* format;
    u32 cpsm;  // the palettes' device format
  };
  const Case kCases[] = {
      {"kvq4 entries 128", GS_PSMCT16},  // blend composition: 16-bit palettes
      {"kvq2 entries 256", GS_PSMCT16},
      {"kvq4", GS_PSMCT32},  // index composition: 32-bit palettes
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    std::vector<u8> p = Payload(std::string("texture t 32 32 ") + c.format + "\n" + kQuarters);
    KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
    ASSERT_NE(t, nullptr);
    const TexPluginData* d = TexPlugin_GetData(t);
    // The small-level raster (4 x 4, a quarter every 2 texels) and the
    // block-colour raster (8 x 8, every 4).
    const struct {
      KitRaster* raster;
      u32 step;
    } kRasters[] = {{Kit_TextureGetRaster(t), 2}, {d->slot[1], 4}};
    for (const auto& r : kRasters) {
      ASSERT_NE(r.raster, nullptr);
      EXPECT_EQ(Kit_RasterGetPaletteSize(r.raster), c.cpsm == GS_PSMCT16 ? 512u : 1024u);
      ASSERT_EQ(Kit_TexCacheMakeResident(r.raster, 1), 1);
      const u64 tex0 = Kit_RasterGetConsoleConst(r.raster)->tex0;
      EXPECT_EQ((tex0 >> 51) & 0xF, c.cpsm);
      u32 pal[256];
      Gs_ReadPalette(tex0, pal);
      const u8* px = Kit_RasterLock(r.raster, 0, KIT_LOCK_READ);
      ASSERT_NE(px, nullptr);
      const u32 w = static_cast<u32>(Kit_RasterGetWidth(r.raster));
      for (u32 q = 0; q < 4; ++q) {
        const u32 v = pal[px[(q / 2) * r.step * w + (q % 2) * r.step]];
        const u8 got[4] = {static_cast<u8>(c.cpsm == GS_PSMCT16 ? (v & 31) << 3 : v),
                           static_cast<u8>(c.cpsm == GS_PSMCT16 ? ((v >> 5) & 31) << 3 : v >> 8),
                           static_cast<u8>(c.cpsm == GS_PSMCT16 ? ((v >> 10) & 31) << 3 : v >> 16),
                           static_cast<u8>(c.cpsm == GS_PSMCT16 ? ((v & 0x8000) ? 0x80 : 0) : v >> 24)};
        EXPECT_EQ(std::vector<u8>(got, got + 4), std::vector<u8>(kWant[q], kWant[q] + 4))
            << "quarter " << q << (r.step == 2 ? " of the small levels" : " of the block colours");
      }
      Kit_RasterUnlock(r.raster);
    }
    Kit_TextureDestroy(t);
  }
  Kit_TexCacheForgetResidency();
}

// ---------------------------------------------------------------------------
// The encoder against a direct decode
// ---------------------------------------------------------------------------

// Pixel colour of a payload's level 0, decoded here from the block index,
// the selector and codebooks 0 and 1.
void Widen(u32 bits, const u8* e, int c[4]) {
  if (bits == 16) {
    u16 v = ReadLE16(e);
    int r = v & 31, g = (v >> 5) & 63, b = v >> 11;
    c[0] = r << 3 | r >> 2, c[1] = g << 2 | g >> 4, c[2] = b << 3 | b >> 2, c[3] = 255;
  } else {
    for (int i = 0; i < 4; ++i) c[i] = e[i];
  }
}

TexImage DirectDecode(const std::vector<u8>& p) {
  const u32 format = ReadLE32(&p[8]), w = ReadLE16(&p[12]), h = ReadLE16(&p[14]);
  const u32 cap = ReadLE16(&p[18]);
  const u32 esize = (format & 0x40) ? 4 : 2;
  const u32 cbSize = cap * esize + 4;
  const u8* F = &p[28 + 4];
  const u8* E = &p[28 + cbSize + 4];
  const u32 bits = ReadLE16(&p[28 + 2]);
  const u32 used = ReadLE16(&p[28 + cbSize]);
  const u8* level = &p[28 + 4 * cbSize];
  const u8* idx = level + 12;
  const u8* sel = idx + (w / 4) * (h / 4);
  const u32 sb = used == 128 ? 1 : 2;
  const bool mode3 = (format & 0x0FFF0000) == 0x60000 && (format & 1) && bits == 32;
  TexImage out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      const u32 i = idx[(y / 4) * (w / 4) + x / 4];
      const u32 bit = (y * w + x) * sb;
      const u32 s = (sel[bit / 8] >> (bit % 8)) & ((1u << sb) - 1);
      int e[4], f[4], c[4];
      if (bits == 16) {
        // Thirds and halves on the 5-6-5 fields, rounded.
        const u16 ev = ReadLE16(E + 2 * i), fv = ReadLE16(F + 2 * i);
        const int shift[3] = {0, 5, 11}, mask[3] = {31, 63, 31};
        u16 v = 0;
        for (int k = 0; k < 3; ++k) {
          int a = (ev >> shift[k]) & mask[k], b = (fv >> shift[k]) & mask[k];
          int r = sb == 1 ? (s ? b : a) : s == 0 ? a : s == 1 ? (2 * a + b + 1) / 3 : s == 2 ? (a + 2 * b + 1) / 3 : b;
          v = static_cast<u16>(v | (r << shift[k]));
        }
        u8 le[2] = {static_cast<u8>(v), static_cast<u8>(v >> 8)};
        Widen(16, le, c);
      } else {
        Widen(32, E + 4 * i, e);
        Widen(32, F + 4 * i, f);
        for (int k = 0; k < 4; ++k) {
          if (sb == 1) c[k] = s ? f[k] : e[k];
          else if (mode3) c[k] = s == 0 ? e[k] : s == 1 ? (e[k] + f[k]) / 2 : s == 2 ? f[k] : 0;
          else c[k] = s == 0 ? e[k] : s == 1 ? (2 * e[k] + f[k]) / 3 : s == 2 ? (e[k] + 2 * f[k]) / 3 : f[k];
        }
      }
      for (int k = 0; k < 4; ++k) out.rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<u8>(c[k]);
    }
  return out;
}

TEST_F(TextureTest, DirectDecodeReproducesTheEncodersReconstruction) {
  for (const char* format : {"kvq2", "kvq2 c32", "kvq2 punch c32 entries 256", "kvq4", "kvq4 c32", "kvq4 punch c32",
                             "kvq4 entries 256 same"}) {
    TexRecipe r = Recipe(std::string("texture t 32 16 ") + format + "\n" + kPicture);
    KvqEncoded e;
    std::string error;
    ASSERT_TRUE(TexBuild_EncodeKvq(r.image, r.kvq, &e, &error)) << error;
    TexImage direct = DirectDecode(e.payload);
    EXPECT_EQ(direct.rgba, e.reconstruction.rgba) << format;
  }
}

TEST_F(TextureTest, SampleRecipesReachTheirQuality) {
  int checked = 0;
  for (const char* file : {"ballpark.tex.txt", "common.tex.txt", "general.tex.txt"}) {
    const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/data/assets/textures";
    std::ifstream in(dir + "/" + file);
    ASSERT_TRUE(in) << file;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<TexRecipe> recipes;
    std::string error;
    ASSERT_TRUE(TexBuild_ParseRecipes(text, dir, &recipes, &error)) << error;
    for (const TexRecipe& r : recipes) {
      if (r.format != TEXBUILD_KVQ) continue;
      KvqEncoded e;
      ASSERT_TRUE(TexBuild_EncodeKvq(r.image, r.kvq, &e, &error)) << error;
      const double psnr = TexBuild_Psnr(r.image, e.reconstruction, r.kvq.punch && r.kvq.color32);
      EXPECT_GE(psnr, r.kvq.kind == 0x50000 ? 20.0 : 26.0) << file << " " << r.name;
      ++checked;
    }
  }
  EXPECT_GE(checked, 6);
}

TEST_F(TextureTest, TheSameRecipeGivesTheSameBytes) {
  std::vector<u8> a = Payload(std::string("texture t 32 32 kvq4\n") + kPicture);
  std::vector<u8> b = Payload(std::string("texture t 32 32 kvq4\n") + kPicture);
  EXPECT_EQ(a, b);
}

}  // namespace
