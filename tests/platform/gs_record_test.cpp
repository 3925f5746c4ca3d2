// Drawing later: a recording writes no pixel, keeps every register and
// transfer in effect, and its play draws what drawing at once would have.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gs_test.h"

namespace {

// The test frame's depth buffer with its writes masked: with the test
// "always", no depth access at all.
constexpr u64 kNoDepth = 10 | 1ull << 32;

void Tri(GsPacket& p, u32 prim, i32 x0, i32 y0, i32 x1, i32 y1, i32 x2, i32 y2, u64 rgba) {
  p.Ad(GS_PRIM, prim);
  p.Ad(GS_RGBAQ, rgba);
  p.Ad(GS_XYZ2, Xyz(x0, y0, 0));
  p.Ad(GS_XYZ2, Xyz(x1, y1, 0));
  p.Ad(GS_XYZ2, Xyz(x2, y2, 0));
}

std::vector<u32> Frame() {
  std::vector<u32> out(64 * 64);
  for (i32 y = 0; y < 64; ++y)
    for (i32 x = 0; x < 64; ++x) out[static_cast<size_t>(y * 64 + x)] = FramePixel(x, y);
  return out;
}

// The drawing under test, fed as a caster render is: register writes of
// its own, then GIF packets (a triangle strip with alpha blending over the
// frame, a sprite), ending with a register write that restores the scissor.
void Drawing() {
  Gs_WriteRegister(GS_SCISSOR_1, 1 | 62ull << 16 | 1ull << 32 | 62ull << 48);
  Gs_WriteRegister(GS_ALPHA_1, 0x44);  // (Cs - Cd) x As + Cd
  GsPacket p;
  p.Open();
  Tri(p, 3 | 0x40, 0, 0, 800, 0, 800, 640, Rgba(200, 10, 0, 0x40));
  p.Ad(GS_PRIM, 4);
  p.Ad(GS_RGBAQ, Rgba(0, 90, 30, 0x80));
  p.Ad(GS_XYZ2, Xyz(160, 480, 0));
  p.Ad(GS_XYZ2, Xyz(480, 480, 0));
  p.Ad(GS_XYZ2, Xyz(160, 800, 0));
  p.Ad(GS_XYZ2, Xyz(480, 960, 0));
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_RGBAQ, Rgba(7, 7, 7, 0x80));
  p.Ad(GS_XYZ2, Xyz(640, 80, 0));
  p.Ad(GS_XYZ2, Xyz(960, 320, 0));
  p.Close();
  p.Play();
  Gs_WriteRegister(GS_SCISSOR_1, 63ull << 16 | 63ull << 48);
}

void Background() {
  GsPacket p;
  p.Open();
  p.Ad(GS_PRIM, 6);
  p.Ad(GS_RGBAQ, Rgba(20, 40, 60, 0x80));
  p.Ad(GS_XYZ2, Xyz(0, 0, 0));
  p.Ad(GS_XYZ2, Xyz(1024, 1024, 0));
  p.Close();
  p.Play();
}

// Drawn at once against recorded and played later: the same pixels, and
// the recording itself writes none; the registers after the recording are
// those drawing leaves, and a play leaves whatever the device holds then.
TEST(GsRecord, APlayedRecordingDrawsWhatDrawingAtOnceDid) {
  GsTestSetup();
  Gs_WriteRegister(GS_ZBUF_1, kNoDepth);  // the frame is all it touches
  Background();
  Drawing();
  const std::vector<u32> atOnce = Frame();
  u64 regsAtOnce[GS_REG_COUNT];
  for (u32 r = 0; r < GS_REG_COUNT; ++r) regsAtOnce[r] = Gs_ReadRegister(r);

  GsTestSetup();
  Gs_WriteRegister(GS_ZBUF_1, kNoDepth);
  Background();
  const std::vector<u32> before = Frame();
  GsRecording rec;
  ASSERT_EQ(Gs_RecordBegin(&rec), 1);
  Drawing();
  Gs_RecordEnd();
  EXPECT_EQ(Frame(), before) << "the recording wrote pixels";
  for (u32 r = 0; r < GS_REG_COUNT; ++r) EXPECT_EQ(Gs_ReadRegister(r), regsAtOnce[r]) << "register " << r;
  EXPECT_EQ(Gs_RecordReadsMemory(&rec), 0);
  EXPECT_NE(atOnce, before);

  // Other state in between: the play must not disturb it.
  Gs_WriteRegister(GS_PRIM, 3);
  Gs_WriteRegister(GS_RGBAQ, Rgba(1, 2, 3, 4));
  Gs_WriteRegister(GS_XYZ2, Xyz(16, 16, 0));  // a triangle begun, one vertex queued
  Gs_WriteRegister(GS_SCISSOR_1, 5ull << 16 | 5ull << 48);
  u64 live[GS_REG_COUNT];
  for (u32 r = 0; r < GS_REG_COUNT; ++r) live[r] = Gs_ReadRegister(r);
  Gs_RecordPlay(&rec);
  EXPECT_EQ(Frame(), atOnce);
  for (u32 r = 0; r < GS_REG_COUNT; ++r) EXPECT_EQ(Gs_ReadRegister(r), live[r]) << "register " << r;
  // The queued vertex is still the first of the triangle begun before.
  Gs_WriteRegister(GS_XYZ2, Xyz(160, 16, 0));
  Gs_WriteRegister(GS_XYZ2, Xyz(16, 160, 0));
  EXPECT_EQ(FramePixel(2, 2), 0x04030201u);
  EXPECT_EQ(FramePixel(6, 6), atOnce[6 * 64 + 6]) << "outside the live scissor";
}

// What makes a recording read memory besides its frame: a texture or the
// depth buffer; a transfer recorded is done at once and not again on play.
TEST(GsRecord, TexturesAndDepthReadMemoryAndTransfersAreDoneOnce) {
  struct Case {
    const char* name;
    u64 zbuf;  // ZBUF_1
    u64 test;  // TEST_1
    u32 prim;
    int readsMemory;
  };
  const Case cases[] = {
      {"flat, no depth", kNoDepth, 0x30000, 3, 0},
      {"depth always, written", 10, 0x30000, 3, 1},
      {"depth greater or equal, masked", kNoDepth, 0x50000, 3, 1},
      {"textured", kNoDepth, 0x30000, 3 | 0x10, 1},
  };
  for (const Case& c : cases) {
    GsTestSetup();
    Gs_WriteRegister(GS_ZBUF_1, c.zbuf);
    Gs_WriteRegister(GS_TEST_1, c.test);
    Gs_WriteRegister(GS_TEX0_1, 40ull * 32 | 1ull << 14 | 6ull << 26 | 6ull << 30);
    GsRecording rec;
    ASSERT_EQ(Gs_RecordBegin(&rec), 1);
    GsRecording other;
    EXPECT_EQ(Gs_RecordBegin(&other), 0) << "a second recording at once";
    const u32 texel = 0x11223344;
    GsUpload(40 * 32, 1, GS_PSMCT32, 1, 1, &texel, 4);
    GsPacket p;
    p.Open();
    Tri(p, c.prim, 0, 0, 320, 0, 0, 320, Rgba(9, 9, 9, 0x80));
    p.Close();
    p.Play();
    Gs_RecordEnd();
    EXPECT_EQ(Gs_RecordReadsMemory(&rec), c.readsMemory) << c.name;
    EXPECT_EQ(Gs_ReadPixel(40 * 32, 1, GS_PSMCT32, 0, 0), texel) << c.name;
    EXPECT_EQ(FramePixel(2, 2), 0u) << c.name;
    // The texel changes; the play draws but does not upload it again.
    const u32 later = 0x55667788;
    GsUpload(40 * 32, 1, GS_PSMCT32, 1, 1, &later, 4);
    Gs_RecordPlay(&rec);
    EXPECT_EQ(Gs_ReadPixel(40 * 32, 1, GS_PSMCT32, 0, 0), later) << c.name;
    EXPECT_NE(FramePixel(2, 2), 0u) << c.name;
  }
}

}  // namespace
