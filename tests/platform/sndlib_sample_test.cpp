// Samples on channels: their statuses, their flags, and pause and resume.
#include <gtest/gtest.h>

#include "sndlib_support.h"

namespace {

using sndtest::SoundTest;

constexpr u32 kAddress = 0x2000;

// Each frame packs 28 samples into 16 bytes, so callers pass multiples of 28 to get whole frames:
// 28 * 57 samples make 57 frames, 912 bytes.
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
  // 57 frames end 4 samples short of two steps of 800, so the last frame falls inside the second
  // step and the status is 0 right after it.
  PutSample(0, kAddress, ToneFrames(28 * 57));  // 1596 samples: two steps at unity
  // Sent by hand, as Play would flush at once and hide the status between buffering and flush.
  SOUND_Command(SOUND_CMD_PLAY_EXTRA, {0, 4, 4096, 4096, 4096, 0, 0, 0});
  EXPECT_EQ(SOUND_GetChannelStatus(4), 1) << "marked the moment it is buffered";
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 1);
  Run(1);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 2);
  Run(1);
  EXPECT_EQ(SOUND_GetChannelStatus(4), 0);
  // Channels run from 0 to 47; a number just past either end gives -1, distinct from the idle 0.
  EXPECT_EQ(SOUND_GetChannelStatus(48), -1);
  EXPECT_EQ(SOUND_GetChannelStatus(-1), -1);
}

TEST_F(SoundTest, ALoopedSamplePlaysOnForTenSecondsFromItsLoopStart) {
  AdpcmEncodeOptions looped;
  looped.repeat = true;
  looped.loopStartFrame = 4;
  PutSample(0, kAddress, ToneFrames(28 * 30, looped));
  Play(0, 9, 4096, 4096, 4096);
  // 600 steps of 800 samples are ten seconds at 48 kHz. The loop of frames 4 to 29 holds 728
  // samples, less than a step, so every step passes the loop point.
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
  // Sample 1 is patched to an address that holds nothing; sample 5 lies within the table of 16 but
  // was never patched. Both are marked as starting and dropped only when the step runs.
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
  // Channel 1 plays on both sides, so with right volume 0 here any sound on the right could only
  // come from the frozen channel.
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

namespace {

TEST_F(SoundTest, TheStartUpCommandsAreAppliedInOrderAndLogged) {
  // SetUp has already applied a sample-count command, which would otherwise stand as entry 0 and
  // shift the comparison.
  SOUND_ClearLog();
  SOUND_Command(SOUND_CMD_RESET);
  SOUND_Command(SOUND_CMD_SETUP_42, {2});
  SOUND_Command(SOUND_CMD_SETUP_12, {1, 0, 0});
  SOUND_Command(SOUND_CMD_SETUP_35, {30});
  SOUND_Command(SOUND_CMD_SAMPLE_BASE, {0x70810});
  SOUND_SetMaxStreamLimit(10);
  SOUND_CommandName(SOUND_CMD_NAME_SLOT, 5, "AUDIO\\COMMENT.BIN;1", 48);
  EXPECT_EQ(SOUND_GetLogCount(), 0) << "nothing applied before the flush";
  SOUND_FlushCommands(0);
  // An entry is the command's number and its arguments in decimal, so 0x70810 reads 460816; a
  // slot's name is put in quotes.
  const char* want[] = {"7", "42 2", "12 1 0 0", "35 30", "14 460816", "MaxStreamLimit 10",
                        "31 5 \"AUDIO\\COMMENT.BIN;1\" 48"};
  ASSERT_EQ(SOUND_GetLogCount(), static_cast<int>(std::size(want)));
  for (int i = 0; i < SOUND_GetLogCount(); ++i) EXPECT_STREQ(SOUND_GetLogEntry(i), want[i]);
  EXPECT_EQ(SOUND_GetCounters().refusals, 0u);
  SoundSnapshot s;
  SOUND_GetSnapshot(&s);
  EXPECT_EQ(s.sampleBase, 0x70810u);
  EXPECT_STREQ(s.slotNames[5], "AUDIO\\COMMENT.BIN;1");
}

TEST_F(SoundTest, AFullBufferFlushesItselfAndTheLogKeepsTheLast1024) {
  SOUND_ClearLog();
  for (i32 i = 0; i < 300; ++i) SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {i % 48, i, i});
  EXPECT_EQ(SOUND_GetLogCount(), 256) << "the 257th command flushed the 256 before it";
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_GetLogCount(), 300) << "none dropped";
  EXPECT_STREQ(SOUND_GetLogEntry(299), "2 11 299 299");
  // 1100 commands in all overrun the log by 76, so entry 0 is now command 76, on channel 76 % 48 =
  // 28.
  for (i32 i = 300; i < 1100; ++i) SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {i % 48, i, i});
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_GetLogCount(), 1024);
  EXPECT_STREQ(SOUND_GetLogEntry(0), "2 28 76 76");
  EXPECT_STREQ(SOUND_GetLogEntry(1023), "2 43 1099 1099");
}

}  // namespace
