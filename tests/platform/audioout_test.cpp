// The sound output: the WAV dump's file and the device's ring.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audioout.h"
#include "platform/sndlib.h"
#include "platform/sys.h"

namespace {

// A file that cannot be opened gives an empty vector, which the size checks then catch.
std::vector<u8> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(AudioOut, TheWavDumpHoldsOneBlockPerStepWithItsSizesAfterEveryBlock) {
  const auto path = std::filesystem::temp_directory_path() / "vardle_audioout_test.wav";
  ASSERT_EQ(AudioOut_OpenWav(path.c_str()), 1);
  EXPECT_TRUE(AudioOut_WantsSamples());
  i16 block[2 * AUDIOOUT_BLOCK_FRAMES];
  // The values run past 32767 and wrap, so the block holds samples of both signs.
  for (int i = 0; i < 2 * AUDIOOUT_BLOCK_FRAMES; ++i) block[i] = static_cast<i16>(i * 37 - 20000);
  AudioOut_Submit(block);
  AudioOut_Submit(block);
  // Whole before the close, as after a halt.
  std::vector<u8> bytes = ReadAll(path);
  // A block is 800 frames of two 16-bit channels, 3200 bytes, behind a 44-byte header. The size at
  // offset 4 leaves out the first 8 bytes of the file: 6444 - 8 = 36 + 6400.
  ASSERT_EQ(bytes.size(), 44u + 2 * 3200);
  u8 want[AUDIOOUT_WAV_HEADER_BYTES];
  AudioOut_WavHeader(want, 1600, 48000, 2);
  EXPECT_EQ(std::memcmp(bytes.data(), want, sizeof(want)), 0);
  EXPECT_EQ(ReadLE32(bytes.data() + 4), 36u + 6400);
  EXPECT_EQ(ReadLE32(bytes.data() + 24), 48000u);
  EXPECT_EQ(ReadLE16(bytes.data() + 22), 2u);
  EXPECT_EQ(ReadLE16(bytes.data() + 34), 16u);
  // Sample 3 of the second block, 6 bytes in: the blocks follow each other without a gap.
  EXPECT_EQ(static_cast<i16>(ReadLE16(bytes.data() + 44 + 3200 + 6)), block[3]);
  AudioOut_Close();
  EXPECT_EQ(ReadAll(path).size(), 44u + 2 * 3200);
  EXPECT_FALSE(AudioOut_WantsSamples());
  std::filesystem::remove(path);
}

TEST(AudioOut, AnUnwritableDumpIsRefusedAndTheNullSinkStays) {
  Sys_SetTraceEnabled(false);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AudioOut_OpenWav("/nonexistent-folder/x.wav"), 0);
  ::testing::internal::GetCapturedStderr();
  // The failed open must not replace the current sink.
  EXPECT_EQ(AudioOut_GetKind(), AUDIOOUT_NULL);
  Sys_SetTraceEnabled(true);
}

TEST(AudioRing, AFullRingDropsAnEmptyRingPlaysSilenceAndBlocksArePlayedInOrder) {
  AudioRing* ring = AudioRing_Create();
  i16 block[2 * AUDIOOUT_BLOCK_FRAMES];
  int pushed = 0;
  for (int b = 0; b < AUDIOOUT_RING_BLOCKS + 2; ++b) {
    // Each block is filled with its own number, so a sample tells which block it came from.
    for (i16& v : block) v = static_cast<i16>(b + 1);
    pushed += AudioRing_Push(ring, block);
  }
  EXPECT_EQ(pushed, AUDIOOUT_RING_BLOCKS) << "two blocks dropped";
  EXPECT_EQ(AudioRing_Queued(ring), AUDIOOUT_RING_BLOCKS);
  // The device asks in pieces that do not match the blocks.
  std::vector<i16> out(2 * 1000);
  // 1000 frames are all 800 of block 1 and 200 of block 2. Frame f starts at index 2 * f, and only
  // the finished block counts as played.
  EXPECT_EQ(AudioRing_Pull(ring, out.data(), 1000), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2 * 799], 1);
  EXPECT_EQ(out[2 * 800], 2);
  EXPECT_EQ(AudioRing_BlocksPlayed(ring), 1u);
  int dry = 0;
  // With the first pull this makes 14. The 13th finds 800 frames and the 14th none, so two pulls
  // report running dry.
  for (int i = 0; i < 13; ++i) dry += AudioRing_Pull(ring, out.data(), 1000);
  EXPECT_EQ(AudioRing_BlocksPlayed(ring), 16u);
  EXPECT_EQ(dry, 2) << "12,800 frames queued, 14,000 asked for";
  EXPECT_EQ(out[2 * 999], 0) << "silence where it ran dry";
  AudioRing_Destroy(ring);
}

}  // namespace
