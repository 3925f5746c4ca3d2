// Materials and textures in the push buffer: the material setter's
// commands and PRIM, the two texture halves, the decompression path of
// marked compressed textures, the fatal faults and the GS state packet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halt_catcher.h"
#include "kvq_payload.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "pushbuf_support.h"
#include "render/texture.h"
#include "texture_support.h"

namespace {

// Raster formats handed to Kit_RasterCreate. The setter tells the last two apart: a 32-bit texture
// turns blending on in PRIM, a 24-bit one leaves it off.
constexpr int kPal8 = 0x2504, kTex32 = 0x504, kTex24 = 0x604;

// Tests queue work through b_, read queued registers with Pending, then call Finish and inspect
// the commands. That order matters, because Finish flushes the register queue. Textures and
// materials made by the helpers live until TearDown.
class PushBufMaterialTest : public texture_support::TextureTest {
 protected:
  void SetUp() override {
    TextureTest::SetUp();
    BuildTextureUploadChains();
    // Other tests move the LOD tables' bases; the chains' own come back.
    Kvq_SetDecompressBases(Kvq_GetDecompressBase(), Kvq_GetDecompressWork());
    Fresh();
  }
  // A fresh region and stream (the kit and the textures made stay).
  void Fresh() {
    // The region is set up anew so that both halves have their bases again and the current half is
    // 0, whatever an earlier case wrote into them.
    ASSERT_EQ(PushBuf_InitVramRegion(0xB000, Kit_TexCacheGetStart()), 1);
    PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
    b_ = PushBuf_Get();
    b_->process = PbCapture;
    // With both sets clear, no texture counts as resident or as seen by the last pass. A
    // compressed texture with a chain then takes that chain unless noGsDecompression is set.
    for (u32& w : b_->residentTextures) w = 0;
    for (u32& w : b_->seenTextures) w = 0;
    b_->noGsDecompression = 0;
    b_->texturesDisabled = 0;
    b_->alphaOverride = PUSHBUF_NO_ALPHA_OVERRIDE;
    b_->secondPassTexture = nullptr;
    Kit_GetGsShadows()->vertexAlpha = 0;
    // The switches above are in place before the buffer begins. Beginning it also writes the head
    // upload that Finish later drops.
    PushBuf_Reset(b_);
    PushBuf_BeginBuffer(b_);
  }
  void TearDown() override {
    for (KitMaterial* m : materials_) Kit_MaterialDestroy(m);
    for (KitTexture* t : textures_) Kit_TextureDestroy(t);
    TextureTest::TearDown();
  }
  // Makes a square uncompressed texture. Its upload table is built here because the tests upload
  // it without any further preparation.
  KitTexture* Plain(i32 side, int format) {
    KitRaster* r = Kit_RasterCreate(side, side, 0, format);
    KitTexture* t = Kit_TextureCreate(r);
    Kit_TextureSetName(t, "plain");
    Tex_BuildUploadTable(t);
    textures_.push_back(t);
    return t;
  }
  // The payload is a local and lives only for the decode call. A failed decode shows as null,
  // which tests check before using the texture.
  KitTexture* Compressed(u32 kind, u32 capacity, u32 side) {
    kvq_payload::Payload p = kvq_payload::Make(kind, false, false, capacity, false, side, 3);
    KitTexture* t = Kvq_Decode("kvq", p.bytes.data(), static_cast<u32>(p.bytes.size()));
    textures_.push_back(t);
    return t;
  }
  // The colour is packed with alpha in the top byte and the setter's first component in the
  // lowest: 0x400000FF passes 255, 0, 0 and 64. Without a texture the material is untextured.
  KitMaterial* Material(KitTexture* t, u32 colour = 0xFFFFFFFF) {
    KitMaterial* m = Kit_MaterialCreate();
    if (t) Kit_MaterialSetTexture(m, t);
    Kit_MaterialSetColor(m, static_cast<u8>(colour), static_cast<u8>(colour >> 8), static_cast<u8>(colour >> 16),
                         static_cast<u8>(colour >> 24));
    materials_.push_back(m);
    return m;
  }
  // Sets the texture's resident bit. Each word of the set holds 16 textures, although it is 32
  // bits wide: number 35 is bit 3 of word 2.
  void Mark(KitTexture* t) {
    const u16 n = TexPlugin_GetData(t)->textureNumber;
    b_->residentTextures[n >> 4] |= 1u << (n & 15);
  }
  // The stream so far (finished), without the head upload.
  std::vector<PbCommand> Finish() {
    // Registers still queued must go into the buffer before it is closed, or they would be missing
    // from the captured stream.
    PushBuf_FlushRegisters(b_);
    PushBuf_FinishBuffer(b_);
    std::vector<PbCommand> c = PbSplit(gPbStream);
    if (!c.empty()) c.erase(c.begin());
    return c;
  }
  static u32 Count(const std::vector<PbCommand>& c, u16 number) {
    u32 n = 0;
    for (const PbCommand& k : c) n += k.number == number;
    return n;
  }
  // Returns the nth match counted from 0, or null if there are fewer. The count drops only on a
  // match, since && skips the decrement for other commands. The pointer goes into c, so the vector
  // must outlive it.
  static const PbCommand* Find(const std::vector<PbCommand>& c, u16 number, u32 nth = 0) {
    for (const PbCommand& k : c)
      if (k.number == number && nth-- == 0) return &k;
    return nullptr;
  }
  // The queued value of a register, or -1.
  i64 Pending(u32 reg) const {
    // The loop runs to the end, so when a register was queued more than once the latest value
    // wins.
    i64 v = -1;
    for (u32 i = 0; i < b_->pendingCount; ++i)
      if (b_->pendingRegs[i] == reg) v = static_cast<i64>(b_->pendingValues[i]);
    return v;
  }
  // LOD entry e of a texture command (entries 7 down to 0 from +48).
  static u64 Entry(const PbCommand& k, int e) {
    // Payload words start 16 bytes into the command, so +48 is word 8. Each entry takes two words,
    // low word first: entry 7 is at word 8, entry 5 at 12 and entry 0 at 22.
    const u32 at = (48 - 16) / 4 + 2 * static_cast<u32>(7 - e);
    return k.payload[at] | static_cast<u64>(k.payload[at + 1]) << 32;
  }

  CPushBuffer* b_ = nullptr;
  std::vector<KitTexture*> textures_;
  std::vector<KitMaterial*> materials_;
};

TEST_F(PushBufMaterialTest, MaterialCommandAndPrimByCase) {
  // One setter call and its results: flags is the low half of the command's first payload word,
  // written the colour that goes out, and prim the queued PRIM value.
  struct Case {
    const char* what;
    int texture;  // 0 none, 1 32-bit, 2 24-bit
    u32 colour;
    u8 disabled, override;
    u16 flags;
    u32 written;
    i64 prim;
  };
  // PRIM starts from 12, gains 0x10 with a texture and 0x40 with blending. Override 128 replaces
  // the alpha of 0xFFFFFFFF, giving 0x80FFFFFF, and as that is below 255 it blends. With textures
  // disabled, the material goes out as untextured although it has one.
  const Case cases[] = {
      {"white untextured", 0, 0xFFFFFFFF, 0, 255, 0, 0xFFFFFFFF, 12},
      {"textures disabled", 1, 0xFFFFFFFF, 1, 255, 0x800, 0xFFFFFFFF, 12},
      {"alpha override 128", 0, 0xFFFFFFFF, 0, 128, 0x600, 0x80FFFFFF, 12 | 0x40},
      {"opaque colour", 0, 0xFF0000FF, 0, 255, 0x600, 0xFF0000FF, 12},
      {"translucent colour", 0, 0x400000FF, 0, 255, 0x600, 0x400000FF, 12 | 0x40},
      {"32-bit texture", 1, 0xFFFFFFFF, 0, 255, 1, 0xFFFFFFFF, 12 | 0x10 | 0x40},
      {"24-bit texture", 2, 0xFFFFFFFF, 0, 255, 1, 0xFFFFFFFF, 12 | 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty register queue and no current texture, or values from the case
    // before would satisfy the checks.
    Fresh();
    KitTexture* t = c.texture ? Plain(16, c.texture == 1 ? kTex32 : kTex24) : nullptr;
    b_->texturesDisabled = c.disabled;
    b_->alphaOverride = c.override;
    PushBuf_SetMaterial(b_, Material(t, c.colour), 0);
    EXPECT_EQ(Pending(GS_PRIM), c.prim);
    EXPECT_EQ(Pending(GS_DIMX), static_cast<i64>(PUSHBUF_DIMX));
    // TEXA is queued only in the textured rows, which are the ones with flags 1. The others must
    // leave it untouched, hence -1.
    EXPECT_EQ(Pending(GS_TEXA), c.flags == 1 ? static_cast<i64>(PUSHBUF_TEXA_END) : -1);
    std::vector<PbCommand> cmds = Finish();
    const PbCommand* m = Find(cmds, PS2CMD_SETMATERIAL);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->payload[0] & 0xFFFF, c.flags);
    EXPECT_EQ(m->payload[1], c.written);
    EXPECT_EQ(Count(cmds, PS2CMD_SETTEXTURE), c.flags == 1 ? 1u : 0u);
    EXPECT_EQ(Count(cmds, PS2CMD_UPLOADTEXTURE), c.flags == 1 ? 1u : 0u);
  }
}

TEST_F(PushBufMaterialTest, SharedRasterWritesNoSecondTextureCommand) {
  KitTexture* a = Plain(16, kPal8);
  // A second texture object over the same raster: the setter has to compare rasters, not texture
  // pointers, to skip the repeated upload.
  KitTexture* b = Kit_TextureCreate(Kit_TextureGetRaster(a));
  PushBuf_SetMaterial(b_, Material(a), 0);
  PushBuf_SetMaterial(b_, Material(b, 0xFF808080), 0);
  // The same texture again with the first colour: only the material.
  PushBuf_SetMaterial(b_, Material(a), 0);
  std::vector<PbCommand> cmds = Finish();
  // This texture is not in textures_, so it is destroyed here. Detaching it first leaves the
  // shared raster to the other texture, which TearDown destroys.
  Kit_TextureSetRaster(b, nullptr);
  Kit_TextureDestroy(b);
  EXPECT_EQ(Count(cmds, PS2CMD_SETTEXTURE), 1u);
  EXPECT_EQ(Count(cmds, PS2CMD_UPLOADTEXTURE), 1u);
  ASSERT_EQ(Count(cmds, PS2CMD_SETMATERIAL), 3u);
  // Every mesh keeps the texture.
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(Find(cmds, PS2CMD_SETMATERIAL, i)->payload[0] & 1, 1u) << i;
}

TEST_F(PushBufMaterialTest, MarkedCompressedTextureTakesTheChainUnlessOptionOne) {
  for (int option = 0; option < 2; ++option) {
    SCOPED_TRACE(option);
    Fresh();
    KitTexture* t = Compressed(0x60000, 64, 128);
    ASSERT_NE(t, nullptr);
    Mark(t);
    b_->noGsDecompression = static_cast<u8>(option);
    PushBuf_SetMaterial(b_, Material(t), 0);
    EXPECT_NE(Pending(GS_PRIM), -1) << "PRIM queued again after the chain";
    std::vector<PbCommand> cmds = Finish();
    const PbCommand* tex = Find(cmds, PS2CMD_SETTEXTURE);
    ASSERT_NE(tex, nullptr);
    if (option) {
      EXPECT_EQ(Count(cmds, PS2CMD_DECOMPTEXTURE), 0u);
      // Entries 7 to 5 are the finest levels. Without the chain they name the same small raster,
      // so equal entries are the sign of the small-level path.
      EXPECT_EQ(Entry(*tex, 7), Entry(*tex, 5)) << "the small levels only";
    } else {
      ASSERT_EQ(Count(cmds, PS2CMD_DECOMPTEXTURE), 1u);
      const PbCommand* d = Find(cmds, PS2CMD_DECOMPTEXTURE);
      EXPECT_EQ(d->payload[1], Kvq_FindChain(TexPlugin_GetData(t))->transferAddress);
      // The GIF packet of the GS state follows the chain.
      const PbCommand* gif = Find(cmds, PS2CMD_GIFPACKET);
      ASSERT_NE(gif, nullptr);
      EXPECT_EQ(gif->payload[0], PUSHBUF_GS_STATE_QWORDS);
      // The low 14 bits of an entry are the texture base in blocks of 64 words, so the word
      // address is divided by 64. The finest level must read from where the chain decompresses to.
      EXPECT_EQ(Entry(*tex, 7) & 0x3FFF, Kvq_GetDecompressBase() / 64);
    }
  }
}

// The last pass's marks speak only of the textures it drew: a compressed
// texture it did not draw (a ballpark's first frame) is drawn whole
// through its chain; one it drew far off (unmarked) from its small levels.
TEST_F(PushBufMaterialTest, CompressedTexturesTheLastPassDidNotDrawTakeTheChain) {
  // Seen but unmarked is the one combination that picks the small levels by itself. An unseen
  // texture needs no mark to take the chain, and the option overrides both.
  const struct {
    const char* what;
    bool seen, marked, option;
    bool chain;
  } cases[] = {
      {"never drawn", false, false, false, true},
      {"drawn near", true, true, false, true},
      {"drawn far", true, false, false, false},
      {"never drawn, option 1", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    KitTexture* t = Compressed(0x60000, 64, 128);
    ASSERT_NE(t, nullptr);
    if (c.seen) {
      // A pass that draws it; its marks are then what VU1 left (set here).
      PushBuf_BeginPass();
      PushBuf_SetMaterial(b_, Material(t), 0);
      PushBuf_EndPass();
      for (u32& w : b_->residentTextures) w = 0;
      Fresh();
      for (u32& w : b_->seenTextures) w = 0;
      const u16 n = TexPlugin_GetData(t)->textureNumber;
      // Set by hand after Fresh, which clears both sets. This stands for the record of the last
      // pass.
      b_->seenTextures[n >> 4] |= 1u << (n & 15);
    }
    if (c.marked) Mark(t);
    b_->noGsDecompression = c.option;
    PushBuf_SetMaterial(b_, Material(t), 0);
    std::vector<PbCommand> cmds = Finish();
    EXPECT_EQ(Count(cmds, PS2CMD_DECOMPTEXTURE), c.chain ? 1u : 0u);
    const PbCommand* tex = Find(cmds, PS2CMD_SETTEXTURE);
    ASSERT_NE(tex, nullptr);
    // The finest entries differ exactly when the chain supplies the full-size level.
    EXPECT_EQ(Entry(*tex, 7) == Entry(*tex, 5), !c.chain);
  }
  // A pass records what it draws; the next pass's start forgets it.
  Fresh();
  KitTexture* t = Compressed(0x60000, 64, 128);
  const u16 n = TexPlugin_GetData(t)->textureNumber;
  PushBuf_BeginPass();
  PushBuf_SetMaterial(b_, Material(t), 0);
  PushBuf_EndPass();
  EXPECT_TRUE((b_->seenTextures[n >> 4] >> (n & 15)) & 1);
  // An empty pass is enough to drop the record, so a texture left out for one pass counts as never
  // drawn in the next.
  PushBuf_BeginPass();
  PushBuf_EndPass();
  EXPECT_FALSE((b_->seenTextures[n >> 4] >> (n & 15)) & 1);
}

// Drawn from its small levels, a texture with a block-colour raster shows
// that raster in its three finest entries: it goes up right after the own
// raster, and entry 5 names it there (not where it lay last).
TEST_F(PushBufMaterialTest, SmallLevelsUploadTheQuarterSizeRaster) {
  KitTexture* t = Compressed(0x60000, 64, 128);
  ASSERT_NE(t, nullptr);
  const TexPluginData* d = TexPlugin_GetData(t);
  ASSERT_TRUE(d->flags & TEXFLAG_SLOT2);
  ASSERT_NE(d->slot[1], nullptr);
  // The option forces the small levels, although this unseen texture would otherwise take its
  // chain.
  b_->noGsDecompression = 1;
  PushBuf_SetMaterial(b_, Material(t), 0);
  std::vector<PbCommand> cmds = Finish();
  // The upload has already switched halves, so the current half is the one that holds this
  // texture.
  const PushBufVramSlot& s = gPushBufVramRegion.slots[gPushBufVramRegion.currentHalf];
  KitRaster* own = Kit_TextureGetRaster(t);
  // Sizes are rounded up to whole pages of 2048 words, so 2049 words would take 4096. The quarter
  // raster starts at the next page, and its base is then counted in blocks of 64 words.
  const u32 ownWords = (Kit_RasterGetConsoleConst(own)->vramSize + 2047) / 2048 * 2048;
  const u32 quarterBase = (s.gsBase + ownWords) / 64;
  EXPECT_EQ(Kit_RasterGetTex0(d->slot[1]) & 0x3FFF, quarterBase);
  EXPECT_EQ(s.refs[1].raster, d->slot[1]);
  const PbCommand* tex = Find(cmds, PS2CMD_SETTEXTURE);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(Entry(*tex, 5) & 0x3FFF, quarterBase);
  EXPECT_EQ(Entry(*tex, 7), Entry(*tex, 5));
  // The upload carries the own raster's transfers, then the quarter's,
  // whose destination is its place in the half.
  const PbCommand* u = Find(cmds, PS2CMD_UPLOADTEXTURE);
  ASSERT_NE(u, nullptr);
  u32 records = 0;
  Kit_RasterGetTransferList(d->slot[1], &records);
  ASSERT_GE(records, 1u);
  const u32 entries = d->ownUploadCount + records;
  // The command is 32 bytes of header, four quadwords per transfer and three closing ones. Two
  // transfers would give 32 + 16 * 11 = 208 bytes.
  EXPECT_EQ(u->size, 32u + 16u * (4u * entries + 3u));
  // Skips the header's remaining 4 words and 16 words for each of the own raster's transfers. Word
  // 9 of the entry is the high half of BITBLTBUF, whose low 14 bits are the destination base. With
  // one own transfer that is word 29.
  const u32 bitblt = u->payload[(32 - 16) / 4 + 16 * d->ownUploadCount + 9];
  EXPECT_EQ(bitblt & 0x3FFF, quarterBase);
  // Each raster is rounded up separately, so the sum can exceed the rounded total of the two
  // sizes.
  EXPECT_EQ(PushBuf_TextureUploadWords(t, 0),
            ownWords + (Kit_RasterGetConsoleConst(d->slot[1])->vramSize + 2047) / 2048 * 2048);
}

TEST_F(PushBufMaterialTest, TextureWithoutAChainTakesTheUploadPath) {
  // Two colours in blend composition at width 64: no chain.
  KitTexture* t = Compressed(0x50000, 256, 64);
  ASSERT_NE(t, nullptr);
  // The mark asks for full size, so it is the missing chain alone that leads to the small levels.
  Mark(t);
  PushBuf_SetMaterial(b_, Material(t), 0);
  std::vector<PbCommand> cmds = Finish();
  EXPECT_EQ(Count(cmds, PS2CMD_DECOMPTEXTURE), 0u);
  const PbCommand* tex = Find(cmds, PS2CMD_SETTEXTURE);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(Entry(*tex, 7), Entry(*tex, 5));
}

TEST_F(PushBufMaterialTest, UploadsAlternateBetweenTheHalves) {
  KitTexture* t[3] = {Plain(16, kPal8), Plain(32, kPal8), Plain(16, kTex32)};
  // A fresh region stands at half 0 and an upload switches before it writes, so the first goes to
  // half 1. The third returns there and replaces the first texture's slot.
  const u32 half[3] = {1, 0, 1};
  for (u32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(PushBuf_UploadTexture(b_, t[i], 0), 1);
    EXPECT_EQ(gPushBufVramRegion.currentHalf, half[i]);
    const PushBufVramSlot& s = gPushBufVramRegion.slots[half[i]];
    EXPECT_EQ(s.texture, t[i]);
    EXPECT_EQ(s.raster, Kit_TextureGetRaster(t[i]));
    EXPECT_EQ(s.refs[0].raster, Kit_TextureGetRaster(t[i]));
    EXPECT_EQ(s.refs[0].words[0], 1u);
    EXPECT_EQ(s.refs[1].raster, nullptr);
    EXPECT_EQ(Kit_RasterGetTex0(Kit_TextureGetRaster(t[i])) & 0x3FFF, s.gsBase / 64);
  }
  std::vector<PbCommand> cmds = Finish();
  ASSERT_EQ(Count(cmds, PS2CMD_UPLOADTEXTURE), 3u);
  for (u32 i = 0; i < 3; ++i) {
    // Entry qword 2: BITBLTBUF with the half's base in its destination.
    const PbCommand* u = Find(cmds, PS2CMD_UPLOADTEXTURE, i);
    const u32 bitblt = u->payload[(32 - 16) / 4 + 9];
    // The first and third uploads share a destination, because the halves' bases stay put when a
    // slot is reused.
    EXPECT_EQ(bitblt & 0x3FFF, gPushBufVramRegion.slots[half[i]].gsBase / 64);
    EXPECT_EQ(u->payload[1], TexPlugin_GetData(t[i])->textureNumber);
  }
}

TEST_F(PushBufMaterialTest, TextureLargerThanAHalfDrawsUntextured) {
  KitTexture* big = Plain(256, kTex32);  // 65,536 words
  // A 256 by 256 texture at one word per texel needs 65,536 words, against 22,528 (0x5800) in the
  // limit.
  EXPECT_GT(PushBuf_TextureUploadWords(big, 0), 0x5800u);
  testing::internal::CaptureStdout();
  PushBuf_SetMaterial(b_, Material(big), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("more than a texture half"), std::string::npos);
  // The setter falls back to plain 12, with neither the texture bit nor the blending that a 32-bit
  // texture would bring.
  EXPECT_EQ(Pending(GS_PRIM), 12);
  std::vector<PbCommand> cmds = Finish();
  EXPECT_EQ(Count(cmds, PS2CMD_UPLOADTEXTURE), 0u);
  EXPECT_EQ(Count(cmds, PS2CMD_SETTEXTURE), 0u);
  EXPECT_EQ(Find(cmds, PS2CMD_SETMATERIAL)->payload[0] & 0xFFFF, 0u);
  EXPECT_EQ(gPushBufVramRegion.currentHalf, 0u) << "no half was taken";
}

TEST_F(PushBufMaterialTest, FatalFaultsHalt) {
  struct Case {
    const char* what;
    u32 base;
    bool noTransfers;
    const char* message;
  };
  // The rows get one check further each time. Base 0 fails at once; 32 is not zero, but 32 / 64 is
  // block 0; 0x10000 is block 1024 and passes both, so only the lack of transfers is left to fail.
  const Case cases[] = {
      {"no region address", 0, false, "Allocate failed\n"},
      {"base below one block", 32, false, "uVramAddress == 0\n"},
      {"nothing uploaded, nothing resident", 0x10000, true, "texUploadInfo.uMipmapVramAddr == 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Both halves get the base, so the result does not depend on which one the upload takes.
    for (u32 i = 0; i < 2; ++i) gPushBufVramRegion.slots[i].gsBase = c.base;
    KitTexture* t = Plain(16, c.noTransfers ? kPal8 | KIT_RASTER_NO_TRANSFER_LIST : kPal8);
    testing::internal::CaptureStdout();
    EXPECT_HALT(PushBuf_UploadTexture(b_, t, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.message), std::string::npos);
  }
  // The last halt cut an upload short and the bases were overwritten, so region and buffer are set
  // up again before TearDown.
  Fresh();
}

TEST_F(PushBufMaterialTest, ReleaseClearsTheSlotAndItsMarks) {
  KitTexture* t = Compressed(0x60000, 64, 64);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(PushBuf_UploadTexture(b_, t, 1), 1);
  PushBufVramSlot& s = gPushBufVramRegion.slots[gPushBufVramRegion.currentHalf];
  // The own raster and the three auxiliary ones, one after another.
  ASSERT_EQ(s.refs[3].raster, TexPlugin_GetData(t)->slot[3]);
  // The second word grows from the own raster to the last auxiliary one, as they are laid out in
  // order.
  EXPECT_GT(s.refs[3].words[1], s.refs[0].words[1]);
  PushBuf_ReleaseVramSlot(&s);
  EXPECT_EQ(s.texture, nullptr);
  EXPECT_EQ(s.raster, nullptr);
  for (const PushBufVramSlotRef& r : s.refs) {
    EXPECT_EQ(r.raster, nullptr);
    EXPECT_EQ(r.words[0], 0u);
  }
  // The base belongs to the half, not to the texture in it. Were it cleared, the next upload there
  // would halt for want of an address.
  EXPECT_NE(s.gsBase, 0u);
  Finish();
}

TEST_F(PushBufMaterialTest, SecondPassSetsSlotOneAndBlending) {
  KitTexture* env = Plain(16, kPal8);
  // The second-pass texture is made resident in the kit's cache beforehand, apart from the push
  // buffer's two halves.
  ASSERT_EQ(Kit_TexCacheMakeResident(Kit_TextureGetRaster(env), 1), 1);
  b_->secondPassTexture = env;
  // A 24-bit texture does not blend by itself, so the 0x40 expected in PRIM can come only from the
  // second pass.
  KitTexture* t = Plain(16, kTex24);
  PushBuf_SetMaterial(b_, Material(t), 1);
  EXPECT_EQ(Pending(GS_PRIM), 12 | 0x10 | 0x40);
  std::vector<PbCommand> cmds = Finish();
  ASSERT_EQ(Count(cmds, PS2CMD_SETTEXTURE), 2u);
  // The low four bits of the first payload word give the texture slot. The second texture command
  // must name slot 1.
  EXPECT_EQ(Find(cmds, PS2CMD_SETTEXTURE, 1)->payload[0] & 0xF, 1u);
  const PbCommand* m = Find(cmds, PS2CMD_SETMATERIAL);
  EXPECT_EQ(m->payload[0], 0x103u | 255u << 16);
}

TEST_F(PushBufMaterialTest, GsStatePacketRestoresTheKitsState) {
  KitGsShadows* g = Kit_GetGsShadows();
  // The shadows are shared kit state, so they are copied here and put back at the end for the
  // tests that follow.
  const KitGsShadows saved = *g;
  // Every field gets a different value, so a register paired with the wrong shadow shows up.
  g->frame1 = 0x1111, g->zbuf1 = 0x2222, g->alpha1 = 0x44, g->test1 = 0x5000D, g->clamp1 = 5;
  // Bit 35 lies in the vertical offset's fraction, making it 0x7208. The packet must carry 0x7200,
  // so the builder drops that half-pixel shift.
  g->xyoffset1 = 0x7000ull | 0x7200ull << 32 | 1ull << 35;
  for (int alpha = 0; alpha < 2; ++alpha) {
    u64 p[24];
    EXPECT_EQ(PushBuf_BuildGsStatePacket(p, alpha), 12u);
    // A GIF tag with 11 loops, the end-of-packet bit and one register per loop. Its descriptor
    // 0x0E means address plus data, so tag and registers make 12 quadwords, the 24 values of p.
    EXPECT_EQ(p[0], 0x1000000000008000ull | 11);
    EXPECT_EQ(p[1], 0x0Eull);
    // Pairs of data and register address in packet order. The alpha argument changes only TEXA,
    // moving 0x80 between its low field and the one at bit 32. The scissor spans 0 to 2047 on both
    // axes.
    const u64 want[11][2] = {{0x1111, GS_FRAME_1},     {0x2222, GS_ZBUF_1},
                             {0x44, GS_ALPHA_1},       {0x5000D, GS_TEST_1},
                             {5, GS_CLAMP_1},          {0x7000ull | 0x7200ull << 32, GS_XYOFFSET_1},
                             {2047ull << 16 | 2047ull << 48, GS_SCISSOR_1},
                             {0x60, GS_TEX1_1},        {1, GS_DTHE},
                             {alpha ? 0x80ull : 0x8000000000ull, GS_TEXA},
                             {0, GS_TEXFLUSH}};
    for (u32 i = 0; i < 11; ++i) {
      EXPECT_EQ(p[2 + 2 * i], want[i][0]) << i;
      EXPECT_EQ(p[3 + 2 * i], want[i][1]) << i;
    }
  }
  *g = saved;
  // Nothing is checked in the stream here; this only closes the buffer that Fresh began.
  Finish();
}

}  // namespace
