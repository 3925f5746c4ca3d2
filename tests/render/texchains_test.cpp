// The decompression chains: the table of chains, the one-time build, and
// for every chain the image recomposed in video memory against a direct
// decode of a payload written here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kvq_payload.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "render/pushbuf_interp.h"
#include "render/pushbuf.h"
#include "texture_support.h"

namespace {

using texture_support::TextureTest;

// Opens the push buffer over the built chains, so that tests can upload a texture, let the
// interpreter run its decompression and read the result from video memory.
class TexChainTest : public TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    // The build comes first because the bases and the texture cache start used in the next steps
    // depend on it. The cache start is the upper bound given to the push buffer's region.
    BuildTextureUploadChains();
    // Other tests move the LOD tables' bases; the chains' own come back.
    Kvq_SetDecompressBases(Kvq_GetDecompressBase(), Kvq_GetDecompressWork());
    ASSERT_EQ(PushBuf_InitVramRegion(0xB000, Kit_TexCacheGetStart()), 1);
    PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
    b_ = PushBuf_Get();
    ASSERT_EQ(b_->process, PushBuf_Process);
    Tex_SetLockBudget(0xE4000, 0x20000);
  }
  // Fetched from PushBuf_Get in SetUp and not destroyed by this fixture.
  CPushBuffer* b_ = nullptr;
};

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

TEST_F(TexChainTest, SixteenChainsByKindAndWidth) {
  struct Row {
    u32 kind, width, op, bits;
  };
  // The order is part of the contract: Kvq_GetChain addresses chains by this index, and a test
  // further down takes number 7 as the 64-wide index chain. Kinds 0x50000 use one selector bit,
  // kinds 0x6000x two.
  const Row rows[16] = {
      {0x50000, 512, KVQ_OP_INDEX, 1},   {0x50000, 256, KVQ_OP_INDEX, 1},   {0x50000, 128, KVQ_OP_INDEX, 1},
      {0x50000, 64, KVQ_OP_INDEX, 1},    {0x60000, 512, KVQ_OP_INDEX, 2},   {0x60000, 256, KVQ_OP_INDEX, 2},
      {0x60000, 128, KVQ_OP_INDEX, 2},   {0x60000, 64, KVQ_OP_INDEX, 2},    {0x50000, 256, KVQ_OP_BLEND_C, 1},
      {0x50000, 128, KVQ_OP_BLEND_C, 1}, {0x60000, 256, KVQ_OP_BLEND_B, 2}, {0x60000, 128, KVQ_OP_BLEND_B, 2},
      {0x60000, 64, KVQ_OP_BLEND_B, 2},  {0x60001, 256, KVQ_OP_BLEND_A, 2}, {0x60001, 128, KVQ_OP_BLEND_A, 2},
      {0x60001, 64, KVQ_OP_BLEND_A, 2},
  };
  // One past the last chain yields null, so the table ends at sixteen entries.
  EXPECT_EQ(Kvq_GetChain(16), nullptr);
  for (u32 i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const TexDecompressChain* c = Kvq_GetChain(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, rows[i].kind);
    EXPECT_EQ(c->width, rows[i].width);
    EXPECT_EQ(c->op, rows[i].op);
    EXPECT_EQ(c->selectorBits, rows[i].bits);
    const bool index = c->op == KVQ_OP_INDEX;
    // Blend records carry a longer front part, so their transfer block begins at byte 80 and not
    // 16. The same offset locates it in the record's bytes below.
    EXPECT_EQ(c->transferAddress - c->recordAddress, index ? 16u : 80u);
    const u8* t = c->record + (index ? 16 : 80);
    EXPECT_EQ(ReadLE32(t), c->qwords);
    // A blend program is one quadword longer than an index program, because it also names a work
    // area.
    EXPECT_EQ(c->qwords, index ? 4u : 5u);
    // Compact lists: source positions 4, 6 (and 8), each ended by 0.
    const std::vector<u8> lists = index ? std::vector<u8>{4, 0, 6, 0, 0} : std::vector<u8>{4, 0, 6, 0, 8, 0};
    EXPECT_EQ(std::vector<u8>(t + 4, t + 4 + lists.size()), lists);
    // The builder's lists in front of the transfer block.
    EXPECT_EQ(ReadLE16(c->record), 4);
    EXPECT_EQ(ReadLE16(c->record + 2), 0xFFFF);
    // The second list starts at byte 4 in an index record but at byte 34 in a blend record, whose
    // third list follows at byte 52.
    EXPECT_EQ(ReadLE16(c->record + (index ? 4 : 34)), 6);
    if (!index) {
      EXPECT_EQ(ReadLE16(c->record + 52), 8);
    }
    // The program names the decompression base (and work area).
    const u64 head = ReadLE32(t + 48) | static_cast<u64>(ReadLE32(t + 52)) << 32;
    // The first program word packs the operation in its low byte and the width from bit 16 up, the
    // same fields the refusal test alters.
    EXPECT_EQ(head & 0xFF, c->op);
    EXPECT_EQ((head >> 16) & 0xFFFF, c->width);
    // Program addresses count blocks of 64 words in a 14-bit field, so the word address is divided
    // by 64 before comparing.
    EXPECT_EQ(ReadLE32(t + 56) & 0x3FFF, Kvq_GetDecompressBase() / 64);
    if (!index) {
      EXPECT_EQ(ReadLE32(t + 64) & 0x3FFF, Kvq_GetDecompressWork() / 64);
    }
  }
  EXPECT_EQ(Kvq_GetDecompressWork(), Kvq_GetDecompressBase() + 0x10000);
  // The texture cache begins beyond the decompression and work areas, so a recomposed image cannot
  // overwrite cached textures.
  EXPECT_GE(Kit_TexCacheGetStart(), Kvq_GetDecompressBase() + 0x23000);
}

TEST_F(TexChainTest, SecondBuildChangesNothing) {
  std::vector<u8> before;
  for (u32 i = 0; i < 16; ++i) {
    const TexDecompressChain* c = Kvq_GetChain(i);
    // Keeps all 208 bytes of each record, lists and program included, so a rebuild that moved or
    // rewrote any part of them would show.
    before.insert(before.end(), c->record, c->record + 208);
  }
  const u32 start = Kit_TexCacheGetStart();
  const u64 tmpl = Kvq_GetIndexTemplate(2);
  EXPECT_EQ(BuildTextureUploadChains(), 1);
  std::vector<u8> after;
  for (u32 i = 0; i < 16; ++i) {
    const TexDecompressChain* c = Kvq_GetChain(i);
    after.insert(after.end(), c->record, c->record + 208);
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(Kit_TexCacheGetStart(), start);
  EXPECT_EQ(Kvq_GetIndexTemplate(2), tmpl);
}

TEST_F(TexChainTest, KindsAndWidthsWithoutAChain) {
  struct Case {
    const char* what;
    u32 kind;
    bool punch;
    u32 side, height, capacity;
    bool chain;
  };
  // These payloads are valid and must still decode; only the chain lookup differs. For example,
  // blending at width 64 has a chain for four colours but none for two.
  const Case cases[] = {
      {"two colours blend 64", 0x50000, false, 64, 64, 256, false},
      {"two colours blend 128", 0x50000, false, 128, 128, 256, true},
      {"two colours punch blend", 0x50000, true, 128, 128, 256, false},
      {"four colours blend 64", 0x60000, false, 64, 64, 256, true},
      {"four colours index 32", 0x60000, false, 32, 32, 64, false},
      {"not square", 0x60000, false, 128, 64, 64, false},
      {"index 512", 0x50000, false, 512, 512, 128, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvq_payload::Payload p = kvq_payload::Make(c.kind, c.punch, false, c.capacity, false, c.side, 1, c.height);
    KitTexture* t = Kvq_Decode("nochain", p.bytes.data(), static_cast<u32>(p.bytes.size()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Kvq_FindChain(TexPlugin_GetData(t)) != nullptr, c.chain);
    Kit_TextureDestroy(t);
  }
  // Blend kind 0x60000 has no chain of width 512.
  TexPluginData fake{};
  fake.dataWord = 0x60000 | 0x340;
  fake.width = fake.height = 512;
  EXPECT_EQ(Kvq_FindChain(&fake), nullptr);
  fake.width = fake.height = 256;
  ASSERT_NE(Kvq_FindChain(&fake), nullptr);
  EXPECT_EQ(Kvq_FindChain(&fake)->op, KVQ_OP_BLEND_B);
}

// ---------------------------------------------------------------------------
// Recomposition against a direct decode
// ---------------------------------------------------------------------------

struct Variant {
  // Same means that codebooks 2 and 3 are equal; color32 chooses 32-bit colours over 16-bit ones.
  // Punch applies to index chains only.
  bool same, color32, punch;
};

struct ChainCase {
  u32 kind;
  u32 capacity;
  u32 side;
  u32 op;
  std::vector<Variant> variants;
};

// Runs the texture's upload and decompression through the push buffer and
// its interpreter; rasters too large for a half are locked first.
void Recompose(CPushBuffer* b, KitTexture* t, bool* locked) {
  *locked = PushBuf_TextureUploadWords(t, 1) > 0x5800;
  // The region given to the push buffer is 0xB000 words, so a half holds 0x5800. Larger textures
  // are locked into video memory beforehand and the caller must unlock them, which is why the flag
  // is handed back.
  if (*locked) Tex_LockRasterSet(t, TEXLOCK_SET);
  PushBuf_Reset(b);
  PushBuf_BeginBuffer(b);
  // The upload has to be recorded before the decompression, which reads the uploaded rasters. A
  // failed assertion leaves only this helper, so the caller continues.
  ASSERT_EQ(PushBuf_UploadTexture(b, t, 1), 1);
  PushBuf_DecompressTexture(b, t, 0);
  PushBuf_FinishBuffer(b);
}

TEST_F(TexChainTest, EveryChainRecomposesTheDirectDecode) {
  // The small index sizes get all four combinations, the large ones two that still cover both
  // values of each flag. Blends leave punch off, since their kind is given in full by the case.
  const std::vector<Variant> all = {{true, false, false}, {false, true, true}, {false, false, true}, {true, true, false}};
  const std::vector<Variant> two = {{true, false, false}, {false, true, true}};
  const std::vector<Variant> blend = {{true, false, false}, {false, true, false}};
  const std::vector<ChainCase> cases = {
      {0x50000, 128, 64, KVQ_OP_INDEX, all},  {0x50000, 128, 128, KVQ_OP_INDEX, all},
      {0x50000, 128, 256, KVQ_OP_INDEX, two}, {0x50000, 128, 512, KVQ_OP_INDEX, two},
      {0x60000, 64, 64, KVQ_OP_INDEX, all},   {0x60000, 64, 128, KVQ_OP_INDEX, all},
      {0x60000, 64, 256, KVQ_OP_INDEX, two},  {0x60000, 64, 512, KVQ_OP_INDEX, two},
      {0x50000, 256, 128, KVQ_OP_BLEND_C, blend}, {0x50000, 256, 256, KVQ_OP_BLEND_C, blend},
      {0x60000, 256, 64, KVQ_OP_BLEND_B, blend},  {0x60000, 256, 128, KVQ_OP_BLEND_B, blend},
      {0x60000, 256, 256, KVQ_OP_BLEND_B, blend}, {0x60001, 256, 64, KVQ_OP_BLEND_A, blend},
      {0x60001, 256, 128, KVQ_OP_BLEND_A, blend}, {0x60001, 256, 256, KVQ_OP_BLEND_A, blend},
  };
  u32 seed = 7;
  for (const ChainCase& c : cases) {
    for (const Variant& v : c.variants) {
      // For index chains punch is carried in the lowest bit, so 0x60000 becomes 0x60001. In a
      // blend case that bit already selects the operation and is left alone.
      const u32 kind = c.kind | ((c.op == KVQ_OP_INDEX && v.punch) ? 1u : 0u);
      SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << kind << std::dec << " side " << c.side << " op "
                                      << c.op << (v.same ? " same" : " different") << (v.color32 ? " 32" : " 16"));
      // The seed advances with each payload, so consecutive textures hold different data and
      // leftovers from the previous one do not pass as a correct result.
      kvq_payload::Payload p = kvq_payload::Make(kind, false, v.color32, c.capacity, v.same, c.side, ++seed);
      KitTexture* t = Kvq_Decode("chain", p.bytes.data(), static_cast<u32>(p.bytes.size()));
      ASSERT_NE(t, nullptr);
      TexPluginData* d = TexPlugin_GetData(t);
      const TexDecompressChain* chain = Kvq_FindChain(d);
      ASSERT_NE(chain, nullptr);
      EXPECT_EQ(chain->op, c.op);
      EXPECT_EQ(chain->width, c.side);
      bool locked = false;
      Recompose(b_, t, &locked);
      // Only the 512-wide textures exceed half the region, so these cases also exercise the locked
      // path.
      EXPECT_EQ(locked, c.side == 512);
      EXPECT_EQ(d->chain, chain);
      u64 lod[8];
      Kvq_BuildLodTable(t, 1, lod);
      const u32 n = c.side;
      u32 wrong = 0;
      if (c.op == KVQ_OP_INDEX) {
        // The index image sampled through palettes A (entry 7) and B (6).
        u32 palA[256], palB[256];
        Gs_ReadPalette(lod[7], palA);
        Gs_ReadPalette(lod[6], palB);
        // TEX0 holds the base in bits 0 to 13, the buffer width in units of 64 pixels in bits 14
        // to 19, and the pixel format in bits 20 to 25.
        const u32 tbp = static_cast<u32>(lod[7] & 0x3FFF), tbw = static_cast<u32>((lod[7] >> 14) & 0x3F);
        for (u32 y = 0; y < n; ++y)
          for (u32 x = 0; x < n; ++x) {
            const u32 i = Gs_ReadPixel(tbp, tbw, GS_PSMT8, static_cast<i32>(x), static_cast<i32>(y));
            const u32 wantIndex = p.IndexByte(x, y);
            if (i != wantIndex || palA[i] != p.IndexColour(x, y, false) || palB[i] != p.IndexColour(x, y, true)) {
              // Each wrong pixel is counted, but only the first three are printed, so a broken
              // chain does not flood the log with up to 512 * 512 messages.
              if (++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": index " << i << " want " << wantIndex << ", A 0x"
                              << std::hex << palA[i] << " want 0x" << p.IndexColour(x, y, false);
            }
          }
      } else {
        const u32 psm = static_cast<u32>((lod[7] >> 20) & 0x3F);
        // Operation B composes into 32-bit pixels, A and C into 16-bit ones. The half-size image
        // in entry 6 has the same format.
        EXPECT_EQ(psm, c.op == KVQ_OP_BLEND_B ? GS_PSMCT32 : GS_PSMCT16S);
        const u32 tbp = static_cast<u32>(lod[7] & 0x3FFF), tbw = static_cast<u32>((lod[7] >> 14) & 0x3F);
        const u32 hbp = static_cast<u32>(lod[6] & 0x3FFF), hbw = static_cast<u32>((lod[6] >> 14) & 0x3F);
        std::vector<u32> full(n * n);
        for (u32 y = 0; y < n; ++y)
          for (u32 x = 0; x < n; ++x) {
            full[y * n + x] = p.BlendPixel(x, y, c.op);
            const u32 got = Gs_ReadPixel(tbp, tbw, psm, static_cast<i32>(x), static_cast<i32>(y));
            // The count grows only when the pixel differs, because the second operand is not
            // evaluated otherwise.
            if (got != full[y * n + x] && ++wrong <= 3)
              ADD_FAILURE() << "pixel " << x << "," << y << ": 0x" << std::hex << got << " want 0x" << full[y * n + x];
          }
        for (u32 y = 0; y < n / 2; ++y)
          for (u32 x = 0; x < n / 2; ++x) {
            // A half-size pixel is averaged from the full image starting at twice its coordinates,
            // with n as the row stride: (3, 1) starts at (6, 2). The expected image, not the one
            // read back, is the source, so one wrong pixel is not hidden by the next check.
            const u32 want = kvq_payload::Average(&full[2 * y * n + 2 * x], n, psm == GS_PSMCT32);
            const u32 got = Gs_ReadPixel(hbp, hbw, psm, static_cast<i32>(x), static_cast<i32>(y));
            if (got != want && ++wrong <= 3)
              ADD_FAILURE() << "half " << x << "," << y << ": 0x" << std::hex << got << " want 0x" << want;
          }
      }
      EXPECT_EQ(wrong, 0u);
      // Locks belong to the set, not to one texture, and must be released before the texture that
      // owns the rasters is destroyed.
      if (locked) Tex_UnlockAllRasters();
      Kit_TextureDestroy(t);
    }
  }
}

// Index composition with codebooks 2 and 3 different: the GS path's LOD
// entry 5 is the block-colour raster (the quarter-size image), which is not
// among the chain's rasters; it goes up too, so the entry finds its pixels
// and palette in video memory (stale memory showed other textures' colours
// across the middle distance).
TEST_F(TexChainTest, TheQuarterImageGoesUpWithTheIndexCompositionsRasters) {
  for (const u32 side : {64u, 128u}) {
    SCOPED_TRACE(side);
    kvq_payload::Payload p = kvq_payload::Make(0x60000, false, false, 64, false, side, 5 + side);
    KitTexture* t = Kvq_Decode("quarter", p.bytes.data(), static_cast<u32>(p.bytes.size()));
    ASSERT_NE(t, nullptr);
    TexPluginData* d = TexPlugin_GetData(t);
    ASSERT_NE(d->slot[3], nullptr) << "index composition";
    ASSERT_TRUE((d->flags & TEXFLAG_SLOT2) && d->slot[1]);
    Gs_Reset();
    // Fills video memory with a pattern, so an entry whose raster was never uploaded reads 0xA5
    // bytes and not a plausible image left by an earlier test.
    std::fill(Gs_Vram(), Gs_Vram() + GS_VRAM_WORDS, 0xA5A5A5A5u);
    bool locked = false;
    Recompose(b_, t, &locked);
    ASSERT_FALSE(locked);
    u64 lod[8];
    Kvq_BuildLodTable(t, 1, lod);
    EXPECT_EQ(lod[5], Kit_RasterGetTex0(d->slot[1]));
    const u32 tbp = static_cast<u32>(lod[5] & 0x3FFF), tbw = static_cast<u32>((lod[5] >> 14) & 0x3F);
    // One pixel of this raster stands for a block of 4 x 4 texels: side 64 gives 16 x 16 indices.
    const u32 q = side / 4;
    const u8* px = Kit_RasterLock(d->slot[1], 0, KIT_LOCK_READ);
    ASSERT_NE(px, nullptr);
    u32 wrong = 0;
    for (u32 y = 0; y < q; ++y)
      for (u32 x = 0; x < q; ++x)
        wrong += Gs_ReadPixel(tbp, tbw, GS_PSMT8, static_cast<i32>(x), static_cast<i32>(y)) != px[y * q + x];
    Kit_RasterUnlock(d->slot[1]);
    EXPECT_EQ(wrong, 0u) << "block indices";
    u32 pal[256], want[256];
    Gs_ReadPalette(lod[5], pal);
    const u8* raw = Kit_RasterLockPalette(d->slot[1], KIT_LOCK_READ);
    ASSERT_NE(raw, nullptr);
    for (u32 i = 0; i < 256; ++i) {
      // Swaps bits 3 and 4 of the entry number and keeps the rest: entry 8 is read from position
      // 16, entry 16 from 8, and 24 stays where it is.
      const u32 j = (i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);  // CSM1 order as stored
      want[i] = ReadLE32(raw + 4 * j);
    }
    Kit_RasterUnlockPalette(d->slot[1]);
    EXPECT_EQ(std::vector<u32>(pal, pal + 256), std::vector<u32>(want, want + 256)) << "block colours";
    Kit_TextureDestroy(t);
  }
}

// ---------------------------------------------------------------------------
// A compressed-textured quad drawn two frames running
// ---------------------------------------------------------------------------

// A mesh packet (the interpreter's layout) of one quad strip: four vertices
// of half-size `half` sixteenths in x and y with one colour, coordinates
// (0, 0) to (1, 1).
struct QuadPacket {
  std::vector<u64> words;
  u32 address = 0;
  QuadPacket(i16 half, u32 rgba) {
    // Four positions of three 16-bit values and four 32-bit colours follow the header fields. The
    // sum is rounded up to a multiple of 16, as packet lengths are counted in quadwords.
    const u32 body = (PUSHBUF_MESH_POSITIONS + 4 * 6 + 4 * 4 + 15) & ~15u;
    words.assign((16 + body + 16 + 4 * 16) / 8, 0);
    // The map refers to the vector's storage, so the vector must not be resized after this. The
    // constructor fixes its size just before, and the destructor unmaps the address.
    address = DevMem_Map(words.data(), static_cast<u32>(words.size() * 8));
    u8* p = reinterpret_cast<u8*>(words.data());
    WriteLE32(p, 0x70000000u | body / 16);
    u8* P = p + 16;
    P[PUSHBUF_MESH_VERTEX_COUNT] = 4;
    P[PUSHBUF_MESH_BATCH_COUNT] = 1;
    P[PUSHBUF_MESH_FLAGS] = PUSHBUF_MESH_HAS_COLOURS;
    const u32 at = 16 + body;
    // Packs the vertex count 4 into two fields and the device address of the batch data into the
    // upper half. The batch lies right after the body, so both parts travel in one allocation.
    const u64 desc = PUSHBUF_REQ_BATCH | 4ull << 16 | 4ull << 24 | static_cast<u64>(address + at) << 32;
    std::memcpy(P + PUSHBUF_MESH_DESCRIPTORS, &desc, 8);
    WriteLE32(p + at, 0x70000000u | 4);
    const i16 xy[4][2] = {{static_cast<i16>(-half), static_cast<i16>(-half)}, {half, static_cast<i16>(-half)},
                          {static_cast<i16>(-half), half}, {half, half}};
    const f32 st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (u32 i = 0; i < 4; ++i) {
      WriteLE16(P + PUSHBUF_MESH_POSITIONS + 6 * i, static_cast<u16>(xy[i][0]));
      WriteLE16(P + PUSHBUF_MESH_POSITIONS + 6 * i + 2, static_cast<u16>(xy[i][1]));
      WriteLE32(P + PUSHBUF_MESH_POSITIONS + 24 + 4 * i, rgba);
      // The first two vertices of the strip are marked not to start a triangle. The third and
      // fourth each complete one, which gives the two triangles of the quad.
      PushBufBatchEntry e{st[i][0], st[i][1], static_cast<u16>(i), static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0),
                          0};
      std::memcpy(p + at + 16 + 16 * i, &e, 16);
    }
  }
  ~QuadPacket() { DevMem_Unmap(address); }
};

TEST_F(TexChainTest, QuadShowsTheFullImageFirstTheSmallLevelsWhenUnmarkedAndTheFullImageOnceMarked) {
  // 64 x 64, four colours, index composition, codebooks 2 and 3 equal: the
  // small levels start at 16 x 16 with the block indices.
  kvq_payload::Payload p = kvq_payload::Make(0x60000, false, false, 64, true, 64, 99);
  KitTexture* t = Kvq_Decode("quad", p.bytes.data(), static_cast<u32>(p.bytes.size()));
  ASSERT_NE(t, nullptr);
  KitMaterial* m = Kit_MaterialCreate();
  Kit_MaterialSetTexture(m, t);
  // The picture: page 0, 640 x 448, centred, no depth, no tests; the GS
  // state the chain's packet restores is the kit's.
  KitGsShadows* g = Kit_GetGsShadows();
  // The shadows are global to the kit, so they are copied here and written back at the end of the
  // test.
  const KitGsShadows saved = *g;
  // A width of 10 * 64 = 640 pixels starting at page 0, which is where the pixel lambda reads.
  g->frame1 = 10ull << 16;
  g->zbuf1 = 140ull | static_cast<u64>(GS_PSMZ32) << 24 | 1ull << 32;
  // The offset is in sixteenths of a pixel and moves device coordinate 2048 to column 320 and row
  // 224, the middle of the picture.
  g->xyoffset1 = static_cast<u64>((2048 - 320) * 16) | static_cast<u64>((2048 - 224) * 16) << 32;
  g->test1 = 0, g->alpha1 = 0, g->clamp1 = 0, g->vertexAlpha = 0;
  for (u64 r : {GS_FRAME_1, GS_ZBUF_1, GS_XYOFFSET_1, GS_TEST_1})
    Gs_WriteRegister(static_cast<u32>(r), r == GS_FRAME_1 ? g->frame1 : r == GS_ZBUF_1 ? g->zbuf1
                                                          : r == GS_XYOFFSET_1 ? g->xyoffset1 : 0);
  Gs_WriteRegister(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
  PushBuf_SetVuZParams(0, 0);
  PushBuf_SetDeviceFeed(1);
  // Clears the vector unit's marks along with the push buffer's two texture tables, so that frame
  // 1 starts with no record of this texture having been drawn.
  std::memset(PushBuf_GetVuDataMemory(1) + PUSHBUF_VU1_MARKS * 16, 0, 128);
  for (u32& w : b_->residentTextures) w = 0;
  for (u32& w : b_->seenTextures) w = 0;
  b_->noGsDecompression = 0;
  b_->texturesDisabled = 0;
  b_->alphaOverride = PUSHBUF_NO_ALPHA_OVERRIDE;
  // Half-size 2 units ten ahead: 128 x 89.6 pixels from (256, 179.2) for
  // 64 x 64 texels (the most detailed entry); the view turns both axes, so
  // pixel (301, 200) samples texel ((384 - 301) / 2, (268.8 - 200) / 1.4)
  // = (41.5, 49.1), nearest: texel (41, 49).
  QuadPacket quad(32, 0x80808080);
  const f32 at10[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
  const f32 view[4][4] = {{-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, 1000.0f / 999, -1000.0f / 999}, {0, 0, 1, 0}};
  u64 viewWords[8];
  std::memcpy(viewWords, view, 64);
  // Records one whole frame. The view constants, transform and material must precede the draw that
  // uses them, and the filter register has to be flushed before it. Ending the pass makes this
  // frame the last pass for the following one.
  auto frame = [&]() {
    PushBuf_Reset(b_);
    PushBuf_BeginBuffer(b_);
    PushBuf_CmdVertexShaderConst(b_, 6, 4, viewWords);
    PushBuf_CmdTransformSlot(b_, 0);
    // Positions are in sixteenths, so this scale turns the half-size 32 into 2 units.
    PushBuf_CmdRigidTransform(b_, at10, 1.0f / 16);
    PushBuf_SetMaterial(b_, m, 0);
    PushBuf_QueueRegister(b_, GS_TEX1_1, 0);  // nearest
    PushBuf_FlushRegisters(b_);
    PushBuf_CmdDrawMesh(b_, quad.address, 0);
    PushBuf_FinishBuffer(b_);
    PushBuf_EndPass();
  };
  // Sample pixels, away from texel edges, and their texels.
  const i32 px[4][2] = {{301, 200}, {271, 190}, {331, 230}, {361, 250}};
  u32 texel[4][2];
  for (u32 i = 0; i < 4; ++i) {
    texel[i][0] = static_cast<u32>((384 - px[i][0]) / 2);
    // Rows work like columns but with 1.4 pixels per texel: row 250 gives 18.8 / 1.4 = 13.4, texel
    // row 13. The fractions stay away from 0 and 1, so rounding cannot select a neighbour.
    texel[i][1] = static_cast<u32>((268.8 - px[i][1]) / 1.4);
  }
  auto pixel = [&](u32 i) { return Gs_ReadPixel(0, 10, GS_PSMCT32, px[i][0], px[i][1]) & 0xFFFFFF; };
  // Both helpers widen 5-bit channels to 8 bits by shifting, with no filling of the low bits. The
  // 565 version drops the lowest green bit, so both give colours with the same precision.
  auto rgb16 = [](u32 c) { return (c & 31) << 3 | ((c >> 5) & 31) << 11 | ((c >> 10) & 31) << 19; };
  auto rgb565 = [](u32 v) { return (v & 31) << 3 | ((v >> 6) & 31) << 11 | ((v >> 11) & 31) << 19; };
  const TexPluginData* d = TexPlugin_GetData(t);
  // Frame 1: no pass drew it before, so no mark speaks for it: recomposed,
  // the texel's own colour of palette A.
  frame();
  // The base left in TEX0 tells which image the quad sampled: the decompression area means the
  // recomposed one.
  EXPECT_EQ(Gs_ReadRegister(GS_TEX0_1) & 0x3FFF, Kvq_GetDecompressBase() / 64);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(pixel(i), rgb16(p.IndexColour(texel[i][0], texel[i][1], false))) << i;
  // Marks are packed sixteen textures to a word: number 37 would be bit 5 of word 2.
  EXPECT_EQ((b_->residentTextures[d->textureNumber >> 4] >> (d->textureNumber & 15)) & 1, 1u);
  // Frame 2: drawn by the last pass but not marked (as when it was far):
  // the small levels (block (10, 12) of the 16 x 16 image, codebook 3's
  // colour).
  for (u32& w : b_->residentTextures) w = 0;
  frame();
  // Now the base is the texture's own raster, so the draw used the small levels and not the
  // decompression area.
  EXPECT_EQ(Gs_ReadRegister(GS_TEX0_1) & 0x3FFF, Kit_RasterGetTex0(Kit_TextureGetRaster(t)) & 0x3FFF);
  u32 first[4];
  for (u32 i = 0; i < 4; ++i) {
    first[i] = pixel(i);
    EXPECT_EQ(first[i], rgb565(p.cb[3][p.Block(texel[i][0], texel[i][1])])) << i;
  }
  // Drawing with the small levels still sets the mark, and this is what lets the next frame
  // recompose without help from the test.
  EXPECT_EQ((b_->residentTextures[d->textureNumber >> 4] >> (d->textureNumber & 15)) & 1, 1u);
  // Frame 3: marked, recomposed again.
  frame();
  EXPECT_EQ(Gs_ReadRegister(GS_TEX0_1) & 0x3FFF, Kvq_GetDecompressBase() / 64);
  u32 changed = 0;
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(pixel(i), rgb16(p.IndexColour(texel[i][0], texel[i][1], false))) << i;
    changed += pixel(i) != first[i];
  }
  // Shows that frame 3 really looks different from frame 2. One of the four samples may match by
  // chance, where a texel's own colour equals its block's.
  EXPECT_GE(changed, 3u);
  *g = saved;
  Kit_MaterialDestroy(m);
  Kit_TextureDestroy(t);
}

TEST_F(TexChainTest, ProgramsThatAreNoChainsAreRefused) {
  const TexDecompressChain* c = Kvq_GetChain(7);  // index, 64 wide
  ASSERT_NE(c, nullptr);
  const u8* t = c->record + 16 + 48;
  u64 program[8];
  // Assembles the program's four quadwords as eight 64-bit words from their little-endian halves.
  // It starts 48 bytes into the transfer block.
  for (u32 i = 0; i < 8; ++i) program[i] = ReadLE32(t + 8 * i) | static_cast<u64>(ReadLE32(t + 8 * i + 4)) << 32;
  struct Case {
    const char* what;
    u32 word;
    u64 value;
    u32 qwords;
  };
  // Each case spoils one field or the length of a program that is otherwise accepted. The last one
  // is a blend operation with four quadwords; a blend needs five, so it must be refused by length,
  // as the copy holds no fifth.
  const Case cases[] = {
      {"too short", 0, program[0], 3},
      {"unknown op", 0, (program[0] & ~0xFFull) | 9, 4},
      {"width 32", 0, (program[0] & ~(0xFFFFull << 16)) | 32ull << 16, 4},
      {"not square", 0, (program[0] & ~(0xFFFFull << 32)) | 128ull << 32, 4},
      {"destination not 8-bit", 1, program[1] & ~(0x3Full << 20), 4},
      {"blend one quadword short", 0, (program[0] & ~0xFFull) | KVQ_OP_BLEND_B, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    u64 copy[8];
    std::memcpy(copy, program, sizeof copy);
    copy[k.word] = k.value;
    // The refusal is reported on standard output, which is captured so that both the result and
    // the message can be checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Kvq_Recompose(copy, k.qwords), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("recomposition refused"), std::string::npos);
  }
  // The unaltered program is accepted, which ties the refusals above to the single change made in
  // each case.
  EXPECT_EQ(Kvq_Recompose(program, 4), 1);
}

}  // namespace
