// The headset voice chat over the test headset: frames cut from recorded
// samples, received payloads stored whole, the holding rules of both rings,
// the ring overflows, the pump's states with calls busy for several polls,
// failed calls, the device-change hint and the device formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/voice.h"
#include "platform/headset.h"

namespace {

class VoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Voice_CodecInit();
    *Voice_GetState() = VoiceState{};
    Voice_GetState()->device = -1;
    Headset_Init(&Voice_GetState()->hotplug_hint);
    Use(1);
  }
  void TearDown() override { Voice_Stop(); }
  // The standard device, calls busy for `busyPolls` polls; the chat started.
  static void Use(int busyPolls) {
    const HeadsetDescription device = Headset_TestStandardDevice();
    Headset_TestUse(&device, 1, busyPolls);
  }
  static void Feed(int samples) {
    std::vector<i16> s(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) s[static_cast<size_t>(i)] = static_cast<i16>((i * 37) % 2000 - 1000);
    Headset_TestFeed(s.data(), samples);
  }
  // Payloads of n frames; frame k carries k in its second byte.
  static std::vector<u8> Frames(int n, int first = 0) {
    std::vector<u8> data(static_cast<size_t>(n * VOICE_FRAME_BYTES), 0);
    for (int k = 0; k < n; ++k) {
      data[static_cast<size_t>(k * VOICE_FRAME_BYTES)] = 0xD0;  // the codec's mark
      data[static_cast<size_t>(k * VOICE_FRAME_BYTES + 1)] = static_cast<u8>(first + k);
    }
    return data;
  }
  static VoiceState& V() { return *Voice_GetState(); }
  // Pumps until the read issued in the first step has come back (one busy
  // poll) and been cut into frames.
  static void PumpOneRead() {
    for (int i = 0; i < 3; ++i) Voice_Pump();
  }
};

TEST_F(VoiceTest, RecordedSamplesBecomeWholeFramesOnly) {
  struct Case {
    int samples, frames, left;
  };
  const Case cases[] = {
      // samples frames left
      {159, 0, 159},
      {160, 1, 0},
      {320, 2, 0},
      {479, 2, 159},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(Voice_Start(), 1);
    Feed(c.samples);
    PumpOneRead();
    EXPECT_EQ(V().out_frames, c.frames) << c.samples;
    EXPECT_EQ(V().record_samples, c.left) << c.samples;
    for (int i = c.left; i < VOICE_BUFFER_SAMPLES; ++i) ASSERT_EQ(V().record_buffer[i], 0) << "freed samples zeroed";
    Voice_Stop();
  }
}

TEST_F(VoiceTest, ReceivedPayloadsStoreWholeFramesOnly) {
  struct Case {
    int length, result, frames;
  };
  const Case cases[] = {
      // length result frames
      {0, 0, 0},
      {32, 0, 0},
      {33, 1, 1},
      {40, 1, 1},
      {66, 1, 2},
      {131, 1, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(Voice_Start(), 1);
    const std::vector<u8> data = Frames(4);
    EXPECT_EQ(Voice_Receive(data.data(), c.length), c.result) << c.length;
    EXPECT_EQ(V().in_frames, c.frames) << c.length;
    EXPECT_EQ(V().in_holding, c.frames >= VOICE_HOLD_FRAMES ? 0 : 1) << c.length;
    Voice_Stop();
  }
  // Nothing is stored before the chat starts or while it is switched off.
  const std::vector<u8> data = Frames(2);
  EXPECT_EQ(Voice_Receive(data.data(), 66), 0);
  ASSERT_EQ(Voice_Start(), 1);
  Voice_SetEnabled(0);
  EXPECT_EQ(Voice_Receive(data.data(), 66), 0);
  EXPECT_EQ(V().in_frames, 0);
}

TEST_F(VoiceTest, AnOverflowingPayloadKeepsTheNewestTwenty) {
  ASSERT_EQ(Voice_Start(), 1);
  const std::vector<u8> first = Frames(15, 0);
  const std::vector<u8> second = Frames(10, 15);
  EXPECT_EQ(Voice_Receive(first.data(), static_cast<int>(first.size())), 1);
  EXPECT_EQ(Voice_Receive(second.data(), static_cast<int>(second.size())), 1);
  ASSERT_EQ(V().in_frames, VOICE_RING_FRAMES);
  for (int k = 0; k < VOICE_RING_FRAMES; ++k) {
    const int at = (V().in_read + k * VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
    EXPECT_EQ(V().in_ring[at + 1], 5 + k) << "ring position " << k;
  }
}

TEST_F(VoiceTest, SendingHoldsBelowThreeUntilFourAreBuffered) {
  ASSERT_EQ(Voice_Start(), 1);
  u8 out[VOICE_SEND_CAPACITY];
  Feed(640);
  PumpOneRead();
  ASSERT_EQ(V().out_frames, 4);
  EXPECT_EQ(V().out_holding, 0);
  EXPECT_EQ(Voice_ReadEncoded(out, sizeof out), 4 * VOICE_FRAME_BYTES);
  // Two frames: nothing, and the ring holds ...
  Feed(320);
  PumpOneRead();
  ASSERT_EQ(V().out_frames, 2);
  EXPECT_EQ(Voice_ReadEncoded(out, sizeof out), 0);
  EXPECT_EQ(V().out_holding, 1);
  // ... with three still ...
  Feed(160);
  PumpOneRead();
  ASSERT_EQ(V().out_frames, 3);
  EXPECT_EQ(Voice_ReadEncoded(out, sizeof out), 0);
  // ... and gives again at four, as many as the capacity takes.
  Feed(320);
  PumpOneRead();
  ASSERT_EQ(V().out_frames, 5);
  EXPECT_EQ(Voice_ReadEncoded(out, 100), 3 * VOICE_FRAME_BYTES);
  EXPECT_EQ(V().out_frames, 2);
}

TEST_F(VoiceTest, TheOutgoingRingDropsTheNewestWhenFull) {
  ASSERT_EQ(Voice_Start(), 1);
  for (int i = 0; i < 6; ++i) {
    Feed(640);
    PumpOneRead();
    // The earpiece side has nothing to write: each read comes back on the
    // third step.
  }
  EXPECT_EQ(V().out_frames, VOICE_RING_FRAMES) << "24 recorded, 20 kept";
  EXPECT_EQ(V().out_write, V().out_read);
}

TEST_F(VoiceTest, ThePumpWalksItsStatesWithCallsBusyForSeveralPolls) {
  Use(3);
  ASSERT_EQ(Voice_Start(), 1);
  const std::vector<u8> data = Frames(4);
  ASSERT_EQ(Voice_Receive(data.data(), static_cast<int>(data.size())), 1);
  Feed(640);
  // Step 1 decodes the four frames and starts a read; it stays busy three
  // polls; step 5 cuts four frames and starts the write of 640 samples,
  // busy three polls; step 9 finds the write done and reads again.
  const i32 expected[] = {2, 2, 2, 2, 5, 5, 5, 5, 2};
  std::string trace, want;
  for (i32 state : expected) {
    Voice_Pump();
    trace += std::to_string(V().pump_state) + " ";
    want += std::to_string(state) + " ";
  }
  EXPECT_EQ(trace, want);
  EXPECT_EQ(V().out_frames, 4);
  EXPECT_EQ(V().in_frames, 0);
  EXPECT_EQ(V().in_holding, 1) << "fewer than three left";
  EXPECT_EQ(V().play_samples, 0);
  i16 ear[2 * VOICE_BUFFER_SAMPLES];
  EXPECT_EQ(Headset_TestTake(ear, 2 * VOICE_BUFFER_SAMPLES), VOICE_BUFFER_SAMPLES);
  const HeadsetTestCounts counts = Headset_TestCounts();
  EXPECT_EQ(counts.reads, 2);
  EXPECT_EQ(counts.writes, 1);
  EXPECT_EQ(counts.record_level, VOICE_LEVEL_MIC);
  EXPECT_EQ(counts.playback_level, VOICE_LEVEL_EAR);
}

TEST_F(VoiceTest, AFailedReadOrWritePrintsAndRestartsTheCycle) {
  struct Case {
    int failRead, failWrite;
    int steps;  // until the failure
    const char* text;
  };
  const Case cases[] = {
      // read write steps text
      {1, 0, 1, "lgAudARead failed, will miss some precious time\n"},
      {0, 1, 3, "lgAudAWrite failed, will miss some precious time\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(Voice_Start(), 1);
    const std::vector<u8> data = Frames(4);
    Voice_Receive(data.data(), static_cast<int>(data.size()));
    Headset_TestFailNext(c.failRead, c.failWrite);
    testing::internal::CaptureStdout();
    for (int i = 0; i < c.steps; ++i) Voice_Pump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.text) << c.text;
    EXPECT_EQ(V().pump_state, VOICE_PUMP_IDLE) << c.text;
    Voice_Pump();
    EXPECT_EQ(V().pump_state, VOICE_PUMP_READING) << "the next step starts the cycle again: " << c.text;
    Voice_Stop();
  }
}

TEST_F(VoiceTest, TheDeviceChangeHintReopensTheDevice) {
  ASSERT_EQ(Voice_Start(), 1);
  EXPECT_EQ(V().hotplug_hint, 2);
  Headset_TestSignalChange();
  EXPECT_EQ(V().hotplug_hint, 1);
  testing::internal::CaptureStdout();
  Voice_Pump();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("deinitialized headset\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Opened USB Audio Device\n"), std::string::npos) << out;
  EXPECT_EQ(V().hotplug_hint, 2);
  EXPECT_EQ(Voice_IsOpen(), 1);
  EXPECT_EQ(V().recording + V().playing, 2);
  const HeadsetTestCounts counts = Headset_TestCounts();
  EXPECT_EQ(counts.opens, 2);
  EXPECT_EQ(counts.closes, 1);
}

TEST_F(VoiceTest, ADeviceWithout8000HzMono16BitBothWaysIsSkipped) {
  const HeadsetFormat good{8000, 8000, 16, 1};
  struct Case {
    const char* what;
    HeadsetFormat record, playback;
  };
  const Case cases[] = {
      {"no 8000 Hz", {11025, 48000, 16, 1}, good},
      {"below 8000 Hz", {4000, 7999, 16, 1}, good},
      {"8-bit", {8000, 8000, 8, 1}, good},
      {"stereo", {8000, 8000, 16, 2}, good},
      {"playback without 8000 Hz", good, {16000, 48000, 16, 1}},
  };
  for (const Case& c : cases) {
    SetUp();
    HeadsetDescription devices[2] = {};
    devices[0].record[0] = c.record;
    devices[0].record_count = 1;
    devices[0].playback[0] = c.playback;
    devices[0].playback_count = 1;
    devices[1] = Headset_TestStandardDevice();
    devices[1].record[1] = HeadsetFormat{44100, 44100, 16, 2};
    devices[1].record_count = 2;
    Headset_TestUse(devices, 2, 1);
    EXPECT_EQ(Voice_DeviceFits(&devices[0]), 0) << c.what;
    ASSERT_EQ(Voice_Start(), 1) << c.what;
    EXPECT_EQ(Headset_TestCounts().last_open_index, 1) << c.what;
    // Without the second device nothing opens; the pump stays quiet.
    Voice_Stop();
    Headset_TestUse(devices, 1, 1);
    EXPECT_EQ(Voice_Start(), 0) << c.what;
    EXPECT_EQ(Voice_IsStarted(), 1) << c.what;
    EXPECT_EQ(Voice_IsOpen(), 0) << c.what;
    Voice_Pump();
    EXPECT_EQ(V().pump_state, VOICE_PUMP_IDLE) << c.what;
    Voice_Stop();
  }
}

TEST_F(VoiceTest, TheVolumeSetsTheEarpieceLevelAtMost100) {
  ASSERT_EQ(Voice_Start(), 1);
  const struct {
    f32 volume;
    i32 level;
  } cases[] = {{1.0f, 100}, {0.5f, 50}, {2.0f, 100}, {0.0f, 0}};
  for (const auto& c : cases) {
    Voice_SetVolume(c.volume);
    EXPECT_EQ(V().level_b, c.level) << c.volume;
    EXPECT_EQ(Headset_TestCounts().playback_level, c.level) << c.volume;
  }
}

}  // namespace
