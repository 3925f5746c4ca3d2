// Batches, passes, the render-state translation, the options, the start-up
// with its GS texture region, and the microcode marker.
#include <cstring>
#include <string>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "pushbuf_support.h"
#include "render/pushbuf_interp.h"
#include "render/texture.h"

namespace {

// The register and value of the GS register command just written, or
// {-1, 0} when the last command is not one.
struct RegWrite {
  // Wider than the 32-bit word it is read from, and signed, so the -1 of "no register write"
  // cannot collide with a register address.
  i64 reg;
  u64 value;
};

// Starts a buffer directly instead of opening a batch, so a test can compare the write position
// before and after a single state call without a batch's opening commands in between. The shadows
// are global, so they are copied once the buffer has begun and put back before the base fixture is
// torn down.
class PushBufStateTest : public PushBufTest {
 protected:
  void SetUp() override {
    PushBufTest::SetUp();
    PushBuf_Reset(b_);
    PushBuf_BeginBuffer(b_);
    saved_ = *Kit_GetGsShadows();
  }
  void TearDown() override {
    *Kit_GetGsShadows() = saved_;
    PushBufTest::TearDown();
  }
  // Reads the 64 bytes before the write position as one command: a tag qword holding the command
  // number at byte 8 and the size at byte 10, a payload qword, the GIF tag, then the A+D qword
  // with the value at byte 48 and the register at byte 56. It sees just the newest command, so
  // call it right after the state call under test.
  RegWrite Last() {
    const u8* p = LastWritten(64);
    // The length test comes first, so a chunk with fewer than 64 bytes gives {-1, 0} before the
    // header is read.
    if (b_->write - b_->chunkStart < 64 || ReadLE16(p + 8) != PS2CMD_GIFPACKET || ReadLE16(p + 10) != 64)
      return {-1, 0};
    // The high word is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    return {ReadLE32(p + 56), ReadLE32(p + 48) | static_cast<u64>(ReadLE32(p + 52)) << 32};
  }
  KitGsShadows saved_{};
};

// Kit blend numbers by blend index: zero, one, source alpha, inverse source
// alpha, destination alpha, inverse destination alpha.
const u32 kKitBlend[6] = {1, 2, 5, 6, 7, 8};
// ALPHA_1 by [destination][source]; -1: refused.
const i32 kAlpha[6][6] = {
    {0x8A, 0x0A, 0x88, 0x02, 0x98, 0x12}, {0x4A, 0x68, 0x48, -1, 0x58, -1}, {0x89, 0x09, -1, 0x01, -1, -1},
    {0x46, -1, 0x44, -1, -1, -1},         {0x99, 0x19, -1, -1, -1, 0x11},   {0x56, -1, -1, -1, 0x54, -1},
};

// Walks all 36 pairs, setting the source first and judging the destination call. For example
// destination 1 with source 2 sends kit numbers 2 and 5 and expects 0x48, while destination 2 with
// source 2 has -1 in the table and must return 0 and leave both the shadow and the stream alone.
TEST_F(PushBufStateTest, EveryBlendPairGivesItsAlphaOrIsRefused) {
  for (int d = 0; d < 6; ++d)
    for (int s = 0; s < 6; ++s) {
      SCOPED_TRACE(testing::Message() << "destination " << d << " source " << s);
      PushBuf_SetRenderState(KIT_RS_SRC_BLEND, kKitBlend[s]);
      // A marker found nowhere in kAlpha, stored after the source call, so whatever that call left
      // in the shadow cannot pass for the result of the destination call.
      Kit_GetGsShadows()->alpha1 = 0x1234;
      const u32 before = b_->write;
      const int handled = PushBuf_SetRenderState(KIT_RS_DEST_BLEND, kKitBlend[d]);
      if (kAlpha[d][s] < 0) {
        EXPECT_EQ(handled, 0);
        EXPECT_EQ(Kit_GetGsShadows()->alpha1, 0x1234u);
        EXPECT_EQ(b_->write, before) << "nothing written";
      } else {
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(Kit_GetGsShadows()->alpha1, static_cast<u64>(kAlpha[d][s]));
        // The shadow and the stream are checked separately: later state changes build on the
        // shadow, but the GS sees just what was written.
        RegWrite w = Last();
        EXPECT_EQ(w.reg, GS_ALPHA_1);
        EXPECT_EQ(w.value, static_cast<u64>(kAlpha[d][s]));
      }
    }
}

TEST_F(PushBufStateTest, DestinationOneAfterSourceAlphaIsAdditive) {
  PushBuf_SetRenderState(KIT_RS_SRC_BLEND, 5);
  EXPECT_EQ(PushBuf_SetRenderState(KIT_RS_DEST_BLEND, 2), 1);
  // 0x48 has A = 0 (source colour), B = 2 (zero), C = 0 (source alpha) and D = 1 (frame colour),
  // which gives source x alpha + destination.
  EXPECT_EQ(Kit_GetGsShadows()->alpha1, 0x48u);
  // Blend numbers without an index change nothing and count as handled.
  const u32 before = b_->write;
  EXPECT_EQ(PushBuf_SetRenderState(KIT_RS_SRC_BLEND, 3), 1);
  EXPECT_EQ(PushBuf_SetRenderState(KIT_RS_DEST_BLEND, 40), 1);
  EXPECT_EQ(b_->write, before);
  EXPECT_EQ(Kit_GetGsShadows()->alpha1, 0x48u);
}

// Names the shadow that a table row loads and checks, so that rows for different registers can
// share one loop through Get and Set.
enum Field { TEST1, CLAMP1, ZBUF1, TEX1, PRIMBITS };
struct StateCase {
  int state;
  // Passed on as it stands, so the table holds the kit's numbers, not GS field values.
  u32 value;
  Field field;
  // Loaded into the shadow before the call. Rows set bits outside the field under test here, to
  // show that they survive.
  u64 before;
  u64 after;
  // The expected return value: 1 when the push buffer takes the state, 0 when it leaves it alone.
  int handled;
  i64 reg;  // register written, -1 none
};

u64 Get(Field f) {
  const KitGsShadows* g = Kit_GetGsShadows();
  switch (f) {
    case TEST1: return g->test1;
    case CLAMP1: return g->clamp1;
    case ZBUF1: return g->zbuf1;
    case TEX1: return g->tex1_1;
    case PRIMBITS: return g->primBits;
  }
  return 0;
}
// Changes the shadow alone and writes no command, so it can prepare a case without moving the
// write position.
void Set(Field f, u64 v) {
  KitGsShadows* g = Kit_GetGsShadows();
  switch (f) {
    case TEST1: g->test1 = v; break;
    case CLAMP1: g->clamp1 = v; break;
    case ZBUF1: g->zbuf1 = v; break;
    case TEX1: g->tex1_1 = v; break;
    // This shadow is 32 bits wide, so the upper half of the value is dropped.
    case PRIMBITS: g->primBits = static_cast<u32>(v); break;
  }
}

// Each row changes one bit field and keeps the rest. State 3 replaces the low two bits of CLAMP
// (0x8 becomes 0x9) and state 4 the next two (0xF becomes 0x3), while state 2 sets both pairs.
// State 30 halves its value into bits 4-11 of TEST: 255 becomes 127, or 0x7F0, so 0x5000D becomes
// 0x507FD. State 6 with value 0 keeps the depth test enabled but selects "always" (0x3000D). State
// 8 with value 0 sets bit 32 of ZBUF, which masks depth writes.
TEST_F(PushBufStateTest, EveryStateOfTheTable) {
  const StateCase cases[] = {
      // state, value, shadow, before, after, handled, register
      {2, 3, CLAMP1, 0, 5, 1, GS_CLAMP_1},
      {2, 1, CLAMP1, 5, 0, 1, GS_CLAMP_1},
      {3, 3, CLAMP1, 0x8, 0x9, 1, GS_CLAMP_1},
      {3, 1, CLAMP1, 0xF, 0xC, 1, GS_CLAMP_1},
      {4, 3, CLAMP1, 0x1, 0x5, 1, GS_CLAMP_1},
      {4, 2, CLAMP1, 0xF, 0x3, 1, GS_CLAMP_1},
      {6, 1, TEST1, 0x7000D, 0x5000D, 1, GS_TEST_1},
      {6, 0, TEST1, 0x5000D, 0x3000D, 1, GS_TEST_1},
      {8, 1, ZBUF1, 0x100000118, 0x000000118, 1, GS_ZBUF_1},
      {8, 0, ZBUF1, 0x000000118, 0x100000118, 1, GS_ZBUF_1},
      {9, 0, TEX1, 0x1E4, 0x004, 1, GS_TEX1_1},
      {9, 1, TEX1, 0x1E0, 0x000, 1, GS_TEX1_1},
      {9, 2, TEX1, 0x000, 0x060, 1, GS_TEX1_1},
      {9, 3, TEX1, 0x000, 0x080, 1, GS_TEX1_1},
      {9, 4, TEX1, 0x000, 0x120, 1, GS_TEX1_1},
      {9, 5, TEX1, 0x000, 0x0C0, 1, GS_TEX1_1},
      {9, 6, TEX1, 0x000, 0x160, 1, GS_TEX1_1},
      {9, 7, TEX1, 0x160, 0x000, 1, GS_TEX1_1},
      {9, 8, TEX1, 0x160, 0x160, 0, -1},
      {29, 1, TEST1, 0x300F, 0x0001, 1, GS_TEST_1},
      {29, 2, TEST1, 0x300F, 0x0005, 1, GS_TEST_1},
      {29, 3, TEST1, 0x300F, 0x0009, 1, GS_TEST_1},
      {29, 4, TEST1, 0x300F, 0x0007, 1, GS_TEST_1},
      {29, 5, TEST1, 0x300F, 0x000D, 1, GS_TEST_1},
      {29, 6, TEST1, 0x300F, 0x000F, 1, GS_TEST_1},
      {29, 7, TEST1, 0x300F, 0x000B, 1, GS_TEST_1},
      {29, 8, TEST1, 0x300F, 0x3002, 1, GS_TEST_1},  // test off, fail bits kept
      {29, 0, TEST1, 0x300F, 0x300F, 0, -1},
      {29, 9, TEST1, 0x300F, 0x300F, 0, -1},
      {30, 255, TEST1, 0x5000D, 0x507FD, 1, GS_TEST_1},  // AREF 127
      {30, 128, TEST1, 0x50FFD, 0x5040D, 1, GS_TEST_1},  // AREF 64
      {30, 0, TEST1, 0x50FFD, 0x5000D, 1, GS_TEST_1},
      {7, 1, TEST1, 0x5000D, 0x5000D, 0, -1},  // shade mode: not the push buffer's
      {20, 2, TEST1, 0x5000D, 0x5000D, 0, -1},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " value " << c.value);
    // Every row loads its own starting value, so a row's result does not depend on the rows before
    // it.
    Set(c.field, c.before);
    const u32 before = b_->write;
    EXPECT_EQ(PushBuf_SetRenderState(c.state, c.value), c.handled);
    EXPECT_EQ(Get(c.field), c.after);
    if (c.reg < 0) {
      EXPECT_EQ(b_->write, before);
    } else {
      RegWrite w = Last();
      EXPECT_EQ(w.reg, c.reg);
      // The command must carry the whole shadow, not just the changed field, because a GS register
      // write replaces the entire register.
      EXPECT_EQ(w.value, c.after);
    }
  }
}

// The blend bit is 0x40 of primBits. The third case shows that it has two sources: with value 0
// but secondAlpha 1, 0x18 still becomes 0x58.
TEST_F(PushBufStateTest, VertexAlphaSetsTheBlendBitWithoutWriting) {
  struct Case {
    u32 value;
    u8 secondAlpha;
    u32 before;
    u32 after;
  };
  const Case cases[] = {{1, 0, 0x18, 0x58}, {0, 0, 0x58, 0x18}, {0, 1, 0x18, 0x58}};
  for (const Case& c : cases) {
    Kit_GetGsShadows()->secondAlpha = c.secondAlpha;
    Kit_GetGsShadows()->primBits = c.before;
    const u32 before = b_->write;
    EXPECT_EQ(PushBuf_SetRenderState(KIT_RS_VERTEX_ALPHA, c.value), 1);
    EXPECT_EQ(Kit_GetGsShadows()->primBits, c.after);
    // This flag follows the requested value alone, so in the third case it is 0 although the blend
    // bit is set.
    EXPECT_EQ(Kit_GetGsShadows()->vertexAlpha, c.value != 0);
    EXPECT_EQ(b_->write, before);
  }
}

// ---------------------------------------------------------------------------
// Batches and passes
// ---------------------------------------------------------------------------

class PushBufBatchTest : public PushBufTest {
 protected:
  // Begins no buffer, because the tests here open their own batches. The shadows are saved since a
  // batch changes them, as with primBits.
  void SetUp() override {
    PushBufTest::SetUp();
    saved_ = *Kit_GetGsShadows();
  }
  // The shadows go back last, so nothing the base fixture does while closing can alter the
  // restored values.
  void TearDown() override {
    PushBufTest::TearDown();
    *Kit_GetGsShadows() = saved_;
  }
  // Fills the whole mark area of VU1 memory with one byte value, so that a later clear shows at
  // both ends. Address and length are in qwords, hence the factor of 16 here and in MarkByte.
  static void WriteMarks(u8 fill) {
    u8 marks[16 * PUSHBUF_VU1_MARK_QWORDS];
    std::memset(marks, fill, sizeof marks);
    PushBuf_CopyToVuMemory(marks, PUSHBUF_VU1_MARKS, PUSHBUF_VU1_MARK_QWORDS, 1);
  }
  static u8 MarkByte(u32 i) { return PushBuf_GetVuDataMemory(1)[16 * PUSHBUF_VU1_MARKS + i]; }
  KitGsShadows saved_{};
};

TEST_F(PushBufBatchTest, ABatchWritesItsOpeningStateAndTakesTheRenderStateEntry) {
  // 0x58 includes the blend bit 0x40. The batch has to drop it: the PRIM it writes is 0x1C, which
  // is 0x18 plus primitive type 4, and the shadow ends at 0x18.
  Kit_GetGsShadows()->primBits = 0x58;
  PushBuf_BeginBatch();
  EXPECT_EQ(PushBuf_IsBatchOpen(), 1);
  EXPECT_EQ(Kit_RenderStateGetFn(), PushBuf_SetRenderState);
  EXPECT_EQ(Kit_RenderStateSet(KIT_RS_ALPHA_REF, 255), 1) << "the kit's entry now writes into the stream";
  PushBuf_EndBatch();
  EXPECT_EQ(PushBuf_IsBatchOpen(), 0);
  EXPECT_EQ(Kit_RenderStateGetFn(), Kit_RenderStateDefault);
  std::vector<PbCommand> cmds = PbSplit(gPbStream);
  // Asserted, not expected, because the lines below index all eight commands.
  ASSERT_EQ(cmds.size(), 8u);
  const u16 numbers[8] = {PS2CMD_UPLOADTEXTURE,    PS2CMD_GIFPACKET, PS2CMD_SETMATERIAL, PS2CMD_VERTEXSHADERCONST,
                          PS2CMD_SETTRANSFORMSLOT, PS2CMD_GIFPACKET, PS2CMD_GIFPACKET,   PS2CMD_NONE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cmds[i].number, numbers[i]) << i;
  // Payload words count from byte 16 of the command, so word 8 is the value at byte 48 and word 10
  // the register at byte 56, the same places that Last reads.
  EXPECT_EQ(cmds[1].payload[8], 0x5000Du) << "TEST_1 value";
  EXPECT_EQ(cmds[1].payload[10], static_cast<u32>(GS_TEST_1));
  EXPECT_EQ(cmds[2].payload, (std::vector<u32>{0, 0xFFFFFFFF, 0, 0}));
  EXPECT_EQ(cmds[3].payload[0], 1u) << "the light registers 1-5";
  EXPECT_EQ(cmds[3].payload[1], 5u);
  EXPECT_EQ(cmds[4].word, 0u);
  EXPECT_EQ(cmds[5].payload[8], 0x507FDu) << "the render state written during the batch";
  // The pending list at the end: DIMX and PRIM (blend bit cleared, strip)
  // from the begin, TEXA and DIMX from the end, in one packet.
  const std::vector<u32> pending = {5,          gPbBase + cmds[6].offset + 32,
                                    0,          0,
                                    0x8004,     0x10000000,
                                    0x0E,       0,
                                    0x71603524, 0x60712435,
                                    0x44,       0,
                                    0x1C,       0,
                                    0x00,       0,
                                    0,          0x80,
                                    0x3B,       0,
                                    0x71603524, 0x60712435,
                                    0x44,       0};
  // The leading 5 counts qwords: the GIF tag and four register writes. The address points 32 bytes
  // into the command, at that GIF tag, whose 0x8004 means four loops with the end-of-packet bit.
  EXPECT_EQ(cmds[6].payload, pending);
  EXPECT_EQ(Kit_GetGsShadows()->primBits, 0x18u);
}

TEST_F(PushBufBatchTest, ABatchBeginsWithTheLightsChosenBetweenBatches) {
  // Lights chosen inside one batch, then others between batches (the
  // game's set-up chooses the players' set so): the next batch lights with
  // the lights in force, not with what the last one left in the registers.
  PushBufLightRecord inside;
  // Both records start from the defaults and differ in a few components, so a mix-up of the two
  // shows in the computed constants.
  PushBuf_GetDefaultLightRecord(&inside);
  inside.colour1[0] = 200;
  PushBufLightRecord between;
  PushBuf_GetDefaultLightRecord(&between);
  between.colour1[0] = 40;
  between.ambient[2] = 90;
  PushBuf_BeginBatch();
  PushBuf_SetLights(&inside);
  PushBuf_EndBatch();
  // No batch is open here, so the record is just stored; the next begin has to write it out.
  PushBuf_SetLights(&between);
  PushBuf_BeginBatch();
  PushBuf_EndBatch();
  f32 want[5][4];
  PushBuf_ComputeLightConstants(&between, want);
  std::vector<u32> words = {1, 5, 0, 0};
  for (const auto& reg : want)
    for (f32 v : reg) {
      u32 w;
      // Copies the bit pattern, so the comparison with the stream is exact and not within a
      // tolerance.
      std::memcpy(&w, &v, 4);
      words.push_back(w);
    }
  int found = 0;
  for (const PbCommand& c : PbSplit(gPbStream))
    if (c.number == PS2CMD_VERTEXSHADERCONST && c.payload.size() >= 2 && c.payload[0] == 1) {
      ++found;
      EXPECT_EQ(c.payload, words);
    }
  // One upload, equal to the lights chosen in between, also shows that the stream examined is the
  // second batch's alone: the first would add uploads of other lights.
  EXPECT_EQ(found, 1);
  // A null record selects the default lights, so these colours do not stay in force for later
  // tests.
  PushBuf_SetLights(nullptr);
}

TEST_F(PushBufBatchTest, ASecondBeginIsRefusedAndAnEndWithoutBeginDoesNothing) {
  PushBuf_BeginBatch();
  const u32 write = b_->write;
  testing::internal::CaptureStdout();
  PushBuf_BeginBatch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PushBuf_BeginBatch: a batch is already open\n");
  EXPECT_EQ(b_->write, write);
  EXPECT_EQ(PushBuf_IsBatchOpen(), 1);
  PushBuf_EndBatch();
  // One processed buffer for two begins: the refused one neither handed over nor restarted the
  // open batch.
  EXPECT_EQ(gPbProcessed, 1);
  testing::internal::CaptureStdout();
  PushBuf_EndBatch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PushBuf_EndBatch: no batch is open\n");
  EXPECT_EQ(gPbProcessed, 1);
}

TEST_F(PushBufBatchTest, MarksAreClearedOnlyByTheFirstBatchOfAPass) {
  WriteMarks(0x5A);
  PushBuf_BeginBatch();  // no pass begun: the marks of the last pass stay
  PushBuf_EndBatch();
  EXPECT_EQ(MarkByte(0), 0x5A);
  EXPECT_EQ(MarkByte(127), 0x5A);

  // Compared relative to its old value, since the counter is global and earlier passes may have
  // raised it.
  const u32 passes = gPushBufGlobals.passCounter;
  PushBuf_BeginPass();
  EXPECT_EQ(gPushBufGlobals.passCounter, passes + 1);
  EXPECT_EQ(gPushBufGlobals.passOpen, 1);
  PushBuf_BeginBatch();
  EXPECT_EQ(MarkByte(0), 0);
  EXPECT_EQ(MarkByte(127), 0);
  PushBuf_EndBatch();
  // What the drawing marked is read back at the end of the pass.
  u8 marks[16 * PUSHBUF_VU1_MARK_QWORDS] = {};
  // Each 32-bit word holds the marks of 16 textures: word number / 16, bit number % 16. Texture
  // 511 is word 31, bit 15, which is bit 7 of byte 4 x 31 + 1 = 125.
  marks[0] = 0x02;         // texture 1
  marks[4 * 31 + 1] = 0x80;  // word 31 bit 15: texture 511
  PushBuf_CopyToVuMemory(marks, PUSHBUF_VU1_MARKS, PUSHBUF_VU1_MARK_QWORDS, 1);
  PushBuf_BeginBatch();  // the second batch of the pass keeps them
  PushBuf_EndBatch();
  // The marks are collected here, after the last batch, so they must survive each later begin in
  // the same pass.
  PushBuf_EndPass();
  EXPECT_EQ(gPushBufGlobals.passOpen, 0);
  EXPECT_EQ(b_->residentTextures[0], 0x2u);
  EXPECT_EQ(b_->residentTextures[31], 0x8000u);
  for (int i = 1; i < 31; ++i) EXPECT_EQ(b_->residentTextures[i], 0u);
}

TEST_F(PushBufBatchTest, OptionsKeepTheirValues) {
  struct Case {
    i32 which;
    uintptr_t value;
    uintptr_t read;
  };
  // Option 4 keeps the low byte, so 0x1FF reads back as 0xFF, while option 3 returns its
  // pointer-sized value whole. Numbers 0 and 5 name no option: setting them is harmless and
  // reading them gives null.
  const Case cases[] = {
      {1, 1, 1}, {1, 0, 0}, {2, 1, 1}, {3, 0x1230, 0x1230}, {3, 0, 0}, {4, 200, 200}, {4, 0x1FF, 0xFF}, {0, 5, 0}, {5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    PushBuf_SetOption(c.which, reinterpret_cast<void*>(c.value));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(PushBuf_GetOption(c.which)), c.read);
  }
  EXPECT_EQ(b_->secondPassTexture, nullptr);
  // Sets the options to fixed values at the end, so what the table wrote last does not carry over.
  PushBuf_SetOption(PUSHBUF_OPTION_ALPHA_OVERRIDE, reinterpret_cast<void*>(uintptr_t{255}));
  PushBuf_SetOption(PUSHBUF_OPTION_NO_GS_DECOMPRESSION, nullptr);
  PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, nullptr);
}

// ---------------------------------------------------------------------------
// Start-up and the microcode
// ---------------------------------------------------------------------------

TEST_F(PushBufBatchTest, TheMicrocodeGoesUpOnceUntilTheKitDrawsWithItsOwn) {
  Kit_SetVu1CodeMarker(KIT_VU1_CODE_ID);
  // Taken after the marker is set to the kit's code, so the first batch has to upload whatever
  // earlier tests left loaded, and the counts below are differences.
  const u32 uploads = PushBuf_GetMicrocodeUploadCount();
  PushBuf_BeginBatch();
  PushBuf_EndBatch();
  PushBuf_BeginBatch();
  PushBuf_EndBatch();
  EXPECT_EQ(PushBuf_GetMicrocodeUploadCount(), uploads + 1);
  EXPECT_EQ(Kit_GetVu1CodeMarker(), PUSHBUF_MICROCODE_ID);
  // A kit draw in between loads the kit's code.
  Kit_SetVu1CodeMarker(KIT_VU1_CODE_ID);
  PushBuf_BeginBatch();
  PushBuf_EndBatch();
  EXPECT_EQ(PushBuf_GetMicrocodeUploadCount(), uploads + 2);
}

TEST_F(PushBufBatchTest, StartUpSplitsTheTextureRegionAndOpensTheCommandMemory) {
  u32 saved[4];
  // The sizes are global; they are kept here and put back at the end for later starts.
  PushBuf_GetStartupSizes(saved);
  PushBuf_SetStartupSizes(0x50000, 0x2C000, 0xE4000, 0x20000);
  // The chains reserve their video memory first (once per run); the region
  // is taken where the cache then starts, and the cache stays there.
  BuildTextureUploadChains();
  // Read after the chains are built, because building them can move the start of the cache.
  const u32 base = Kit_TexCacheGetStart();
  EXPECT_GE(base, Kvq_GetDecompressBase() + KVQ_DECOMP_RESERVED);
  EXPECT_EQ(PushBuf_Start(), 1);
  EXPECT_EQ(Kit_TexCacheGetStart(), base) << "start-up passes a base: the cache stays";
  ASSERT_EQ(gPushBufVramRegion.slotCount, 2u);
  EXPECT_EQ(gPushBufVramRegion.slots[0].gsBase, base);
  // The region size 0x2C000 gives 0xB000 in GS words, four bytes each, and half of that is 0x5800
  // for each of the two slots.
  EXPECT_EQ(gPushBufVramRegion.slots[1].gsBase, base + 0x5800);
  EXPECT_EQ(gPushBufVramRegion.slots[0].size, 0x5800u);
  EXPECT_EQ(gPushBufVramRegion.slots[1].size, 0x5800u);
  EXPECT_EQ(gPushBufVramRegion.slots[0].texture, nullptr);
  CPushBuffer* b = PushBuf_Get();
  EXPECT_EQ(b->capacity, 0x50000u);
  EXPECT_EQ(b->process, PushBuf_Process);
  PushBuf_SetStartupSizes(saved[0], saved[1], saved[2], saved[3]);
}

TEST_F(PushBufBatchTest, ARegionWithoutABaseMovesTheTextureCacheUp) {
  const u32 start = Kit_TexCacheGetStart();
  // A base of 0 means "take the region from the start of the texture cache". The 0x900 words split
  // into two slots of 0x480, and the cache moves up by whole pages of 2,048 words: 2,304 words
  // need two pages, or 4,096.
  ASSERT_EQ(PushBuf_InitVramRegion(0x900, 0), 1);
  EXPECT_EQ(gPushBufVramRegion.slots[0].gsBase, start);
  EXPECT_EQ(gPushBufVramRegion.slots[1].gsBase, start + 0x480);
  EXPECT_EQ(Kit_TexCacheGetStart(), start + 4096) << "rounded up to whole pages";
  // Puts the cache back first, then lays the region out again at the size start-up uses. Passing
  // the base explicitly keeps the second call from moving the cache once more.
  Kit_TexCacheMoveStart(start);
  PushBuf_InitVramRegion(0xB000, start);
}

}  // namespace
