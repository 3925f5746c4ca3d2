// Samples on channels: their statuses, their flags, and pause and resume.
#include <gtest/gtest.h>

#include "sndlib_support.h"

namespace {

using sndtest::SoundTest;

constexpr u32 kAddress = 0x2000;

std::vector<u8> ToneFrames(size_t samples, const AdpcmEncodeOptions& options = {}) {
  const std::vector<i16> tone = sndtest::Tone(300.0, 48000, samples, 10000.0);
  return Adpcm_Encode(tone.data(), tone.size(), options);
}

bool Silent(const std::vector<i16>& s) {
  for (i16 v : s)
    if (v != 0) return false;
  return true;
}

TEST_F(SoundTest, AOneShotIsStartingThenPlayingThenIdleFromTheStepAfterItsLastFrame) {
  PutSample(0, kAddress, ToneFrames(28 * 57));  // 1596 samples: two steps at unity
  SOUND_Command(SOUND_CMD_PLAY_EXTRA, {0, 4, 4096, 4096, 4096, 0, 0, 0});
  EXPECT_EQ(SOUND_GetChannelStatus(4), 1) << "marked the moment it is buffered";
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 1);
  Run(1);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 2);
  Run(1);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 0);
  EXPECT_EQ(SOUND_GetChannelStatus(48), -1);
  EXPECT_EQ(SOUND_GetChannelStatus(-1), -1);
}

TEST_F(SoundTest, ALoopedSamplePlaysOnForTenSecondsFromItsLoopStart) {
  AdpcmEncodeOptions looped;
  looped.repeat = true;
  looped.loopStartFrame = 4;
  PutSample(0, kAddress, ToneFrames(28 * 30, looped));
  Play(0, 9, 4096, 4096, 4096);
  Run(600);
  EXPECT_EQ(SOUND_GetChannelStatus(9), 2);
  SoundSnapshot s;
  SOUND_GetSnapshot(&s);
  EXPECT_GE(s.channels[9].frame, kAddress + 4 * 16);  // it loops from frame 4, never back to 0-3
  EXPECT_FALSE(Silent(Run(1)));
}

TEST_F(SoundTest, ASampleNeverPatchedOrOutsideTheLoadedAreaStartsNothing) {
  PutSample(0, kAddress, ToneFrames(28 * 10));
  SOUND_PatchMSH(1, 0x100000);  // nothing loaded there
  SOUND_FlushCommands(0);
  for (i32 sample : {1, 5}) {
    Play(sample, 2, 4096, 4096, 4096);
    EXPECT_EQ(SOUND_GetChannelStatus(2), 1);
    EXPECT_TRUE(Silent(Run(1)));
    EXPECT_EQ(SOUND_GetChannelStatus(2), 0) << "sample " << sample;
  }
}

TEST_F(SoundTest, PauseFreezesWhatPlaysAndLetsNewSoundsPlayUntilResumed) {
  AdpcmEncodeOptions looped;
  looped.repeat = true;
  PutSample(0, kAddress, ToneFrames(28 * 30, looped));
  Play(0, 1, 4096, 4096, 4096);
  Run(3);
  SoundSnapshot before, during;
  SOUND_GetSnapshot(&before);
  SOUND_Command(SOUND_CMD_PAUSE);
  SOUND_FlushCommands(0);
  Play(0, 2, 4096, 0, 4096);  // the pause menu's own sound, left only
  const std::vector<i16> out = Run(5);
  SOUND_GetSnapshot(&during);
  EXPECT_EQ(during.channels[1].frozen, 1);
  EXPECT_EQ(during.channels[1].frame, before.channels[1].frame) << "the frozen channel stands still";
  EXPECT_EQ(during.channels[1].index, before.channels[1].index);
  EXPECT_EQ(during.channels[1].phase, before.channels[1].phase);
  EXPECT_EQ(SOUND_GetChannelStatus(2), 2);
  EXPECT_TRUE(Silent(Side(out, 1))) << "only the new sound is heard";
  EXPECT_FALSE(Silent(Side(out, 0)));
  SOUND_Command(SOUND_CMD_RESUME);
  SOUND_FlushCommands(0);
  Run(1);
  SoundSnapshot after;
  SOUND_GetSnapshot(&after);
  EXPECT_NE(after.channels[1].frame, before.channels[1].frame) << "it goes on where it stood";
  EXPECT_EQ(after.channels[1].frozen, 0);
}

}  // namespace
