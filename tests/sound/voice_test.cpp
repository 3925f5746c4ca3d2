// Speech voices: queues, pairs, the clocks that end clips, buffer sizes,
// stream-slot names and the loader over a test disc.
#include <cstring>

#include "core/skeleton.h"
#include "sound/ballpark.h"
#include "sound/sfx.h"
#include "sound/voice.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::Heard;
using soundtest::SoundSystemTest;

// A clip of 16 bytes lasts 1/788 s: the duration + 3 s rule ends it after
// 181 updates when the library never does (a voice without a file).
constexpr int kGraceUpdates = 181;

class VoiceTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    StartPlayers();
    Audio_InitGameAudio();
    Audio_EnterGame();
    // The crowd's silent beds hold three effect voices; let them go before
    // listening, so only the voices' own clips are heard.
    // (the stop reaches the library at the first update's flush; the second
    // update hears the channels idle).
    for (const CrowdBed& bed : Crowd_GetState()->beds) Sfx_ReleaseVoice(bed.voice);
    // The organ's five voices go too: the test's voices are the only ones.
    OrganPA_Close();
    Voice_CloseAll();
    Audio_Update(AUDIO_STEP_SECONDS);
    Audio_Update(AUDIO_STEP_SECONDS);
    soundtest::HearSoundDone();
    Main_GetFrameTiming()->lastStepTime = 100.0f;
  }
  void TearDown() override {
    Main_GetFrameTiming()->lastStepTime = 0.0f;
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
  static void Updates(int n) {
    for (int i = 0; i < n; ++i) Audio_Update(AUDIO_STEP_SECONDS);
  }
};

TEST_F(VoiceTest, ABusyVoiceQueuesAndTheQueuedClipFollowsTheEnd) {
  Voice* v = Voice_Create(73728, nullptr, -1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Voice_Play(v, 16, 0, 100), 1);
  EXPECT_EQ(Voice_Play(v, 16, 0, 101), 2);
  Updates(kGraceUpdates - 1);
  EXPECT_TRUE(Heard().empty());
  Updates(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 100"}));
  EXPECT_EQ(Voice_IsPlaying(v), 1) << "the queued clip started in the same update";
  EXPECT_EQ(Voice_GetQueued(v), 0);
  Updates(kGraceUpdates);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 100", "71 101"}));
  EXPECT_EQ(Voice_IsPlaying(v), 0);
  // Five wait at most; the sixth is dropped and counted.
  Voice_Play(v, 16, 0, 1);
  for (u32 i = 0; i < 5; ++i) EXPECT_EQ(Voice_Play(v, 16, 0, 2 + i), 2);
  EXPECT_EQ(Voice_Play(v, 16, 0, 7), 0);
  EXPECT_EQ(Voice_GetDroppedCount(), 1u);
}

TEST_F(VoiceTest, APairChainsOnAnIdleVoiceAndIsDroppedOnABusyOne) {
  Voice* v = Voice_Create(73728, nullptr, -1);
  Voice_PlayPair(v, 16, 0, 200, 16, 0, 201);
  Updates(kGraceUpdates);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 200"}));
  EXPECT_EQ(Voice_IsPlaying(v), 1) << "the second clip at once";
  Voice_PlayPair(v, 16, 0, 300, 16, 0, 301);  // busy: nothing
  Updates(kGraceUpdates);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 200", "71 201"}));
  EXPECT_EQ(Voice_GetQueued(v), 0);
}

TEST_F(VoiceTest, PausingFreezesTheClipClockButNotTheTenSecondRule) {
  Voice* v = Voice_Create(73728, nullptr, -1);
  Voice_Play(v, 16 * 22050, 0, 9);  // 28 s
  Updates(2);
  Audio_PauseAll();
  const f32 frozen = Voice_GetElapsed(v);
  Updates(30);
  EXPECT_EQ(Voice_GetElapsed(v), frozen);
  EXPECT_TRUE(Heard().empty());
  Main_GetFrameTiming()->lastStepTime = 110.0f;  // the frame clock runs on
  Updates(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 9"})) << "the stop ends the clip for its listeners";
  EXPECT_EQ(Voice_IsPlaying(v), 0);
}

TEST_F(VoiceTest, TheCommentaryFileGetsTheLargerBuffer) {
  const u32 start = Audio_GetNextSoundAddress();
  const int before = LogCount();
  Voice* comment = Voice_Create(73728, VOICE_COMMENT_FILE, -1);
  Voice* organ = Voice_Create(73728, "AUDIO\\ORGANPA.BIN;1", -1);
  Voice* shared = Voice_Create(73728, nullptr, Voice_GetSlot(organ));
  EXPECT_EQ(Voice_GetBufferSize(comment), 49152u);
  EXPECT_EQ(Voice_GetBufferSize(organ), 24576u);
  EXPECT_EQ(Voice_GetSlot(shared), Voice_GetSlot(organ));
  EXPECT_EQ(Voice_GetStream(comment), 2);
  EXPECT_EQ(Voice_GetStream(shared), 4);
  EXPECT_EQ(Matching("13 ", before),
            (std::vector<std::string>{"13 2 " + std::to_string(start) + " 49152",
                                      "13 3 " + std::to_string(start + 49152) + " 24576",
                                      "13 4 " + std::to_string(start + 49152 + 24576) + " 24576"}));
  Voice_CloseAll();
  EXPECT_EQ(Audio_GetNextSoundAddress(), start);
  EXPECT_EQ(Voice_GetCount(), 0);
  EXPECT_EQ(StreamSlot_InUse(Voice_GetSlot(organ)), 0) << "owned slots close";
}

TEST_F(VoiceTest, SlotNamesOfSixtyFourBytesOrNoneAreRefused) {
  struct Case {
    size_t length;
    bool accepted;
  };
  for (const Case c : {Case{63, true}, Case{64, false}, Case{0, false}}) {
    const std::string name(c.length, 'A');
    const i32 slot = StreamSlot_Open(name.c_str(), 0);
    EXPECT_EQ(slot >= 0, c.accepted) << c.length;
    if (slot >= 0) {
      EXPECT_EQ(std::string(StreamSlot_GetName(slot)), name);
      StreamSlot_Close(slot);
    }
  }
  EXPECT_EQ(StreamSlot_Open(nullptr, 0), -1);
  EXPECT_EQ(StreamSlot_GetState(-1), -1);
  EXPECT_EQ(StreamSlot_GetState(STREAM_SLOTS), -1);
}

TEST_F(VoiceTest, TheLoaderAnswersARequestWithinTheUpdateThatTookIt) {
  const std::vector<u8> file = soundtest::Pattern(3 * 2048);
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/TEST.BIN", file}}));
  Voice* v = Voice_Create(73728, "AUDIO\\TEST.BIN;1", -1);
  const u32 buffer = Audio_GetNextSoundAddress() - VOICE_BUFFER_SIZE;
  Voice_Play(v, 2048, 1, 5);  // sector 1, one sector
  SOUND_FlushCommands(0);
  const SoundCounters before = SOUND_GetCounters();
  EXPECT_EQ(before.requests, 1u);
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(AudioStream_GetPhase(), 0);
  const SoundCounters after = SOUND_GetCounters();
  EXPECT_EQ(after.staleAcks, 0u);
  EXPECT_EQ(after.failedEntries, 0u);
  EXPECT_EQ(std::memcmp(SOUND_GetSoundMemory() + buffer, file.data() + 2048, 2048), 0);
  EXPECT_EQ(StreamSlot_GetState(Voice_GetSlot(v)), 1);
  // A slot whose file is gone is acknowledged as unreadable: the stream
  // ends and the clip with it.
  TestDisc_Unmount();
  StreamSlot_Close(Voice_GetSlot(v));
  Voice* lost = Voice_Create(73728, "AUDIO\\GONE.BIN;1", -1);
  Voice_Play(lost, 2048, 0, 6);
  for (int i = 0; i < 4; ++i) {
    Audio_Update(AUDIO_STEP_SECONDS);
    SOUND_ServerAdvance(nullptr);
  }
  EXPECT_GE(SOUND_GetCounters().failedEntries, 1u);
  EXPECT_EQ(Voice_IsPlaying(lost), 0);
}

// A clip asked for on a game event, between two updates, reaches the
// library only at the next update's flush: until then the stream still
// shows the previous clip's end, which must not end the new clip.
TEST_F(VoiceTest, AClipPlayedBetweenUpdatesIsNotEndedByThePreviousClipsEnd) {
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/TEST.BIN", soundtest::Pattern(4 * 2048)}}));
  Voice* v = Voice_Create(73728, "AUDIO\\TEST.BIN;1", -1);
  // Steps of the game: the update, then the library's server step.
  auto untilHeard = [](size_t count) {
    int steps = 0;
    while (Heard().size() < count && steps < kGraceUpdates) {
      Audio_Update(AUDIO_STEP_SECONDS);
      SOUND_ServerAdvance(nullptr);
      ++steps;
    }
    return steps;
  };
  Voice_Play(v, 2048, 1, 5);
  const int first = untilHeard(1);
  ASSERT_EQ(Heard(), (std::vector<std::string>{"71 5"}));
  ASSERT_LT(first, 60) << "the library ends a clip of one sector";
  Voice_Play(v, 2048, 2, 6);
  const int second = untilHeard(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 5", "71 6"}));
  EXPECT_NEAR(second, first, 1) << "the second clip plays as long as the first";
}

}  // namespace
