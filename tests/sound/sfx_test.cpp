// The effects player: refusals, channel rotation, volumes, the voices'
// ends and the completion function.
#include "sound/sfx.h"
#include "sound_fixture.h"

namespace {

using soundtest::Heard;
using soundtest::SoundSystemTest;

class SfxTest : public SoundSystemTest {
 protected:
  // The base SetUp has to run first: it sets up the heap and the events that the players and the
  // listener below rely on.
  void SetUp() override {
    SoundSystemTest::SetUp();
    StartPlayers();
    soundtest::HearSoundDone();
  }
  // Steps the library until every started channel has ended, with an
  // update after each step.
  static void RunOut() {
    // Each step is followed by an update because a voice's end is noticed only in Audio_Update,
    // which reads what the step left behind. The null buffer discards the mixed sound.
    for (int i = 0; i < 4; ++i) {
      SOUND_ServerAdvance(nullptr);
      Audio_Update(AUDIO_STEP_SECONDS);
    }
  }
};

TEST_F(SfxTest, RefusalsAnswerMinusOneAndTheVolumeThatFollowsAnswersOne) {
  Sfx_BlockMenuSounds();
  for (i32 id : {0, 1, 2}) EXPECT_EQ(Sfx_Play(id, 0, nullptr, 2), -1) << id;
  EXPECT_GE(Sfx_Play(5, 0, nullptr, 2), 0) << "other sounds play while the menu sounds are blocked";
  Sfx_UnblockMenuSounds();
  EXPECT_GE(Sfx_Play(1, 0, nullptr, 2), 0);
  // Both ids lie just outside the valid range and must not use up a voice. The two sounds accepted
  // above still hold theirs, as no update runs in this test, so 60 more have to fit exactly.
  EXPECT_EQ(Sfx_Play(SFX_ID_COUNT, 0, nullptr, 2), -1) << "id 59";
  EXPECT_EQ(Sfx_Play(-1, 0, nullptr, 2), -1);
  // 60 more fill the 62 voices; the 63rd is refused.
  for (int i = 0; i < 60; ++i) ASSERT_GE(Sfx_Play(20, 0, nullptr, 2), 0) << i;
  const i32 refused = Sfx_Play(20, 0, nullptr, 2);
  EXPECT_EQ(refused, -1);
  // A caller may pass a refused play's -1 straight on: the call answers 1 and does nothing else a
  // caller must handle, where a live voice answers 0.
  EXPECT_EQ(Sfx_SetVolume(refused, 0, 1.0f), 1);
  EXPECT_EQ(Sfx_SetVolume(SFX_VOICES, 0, 1.0f), 1);
}

TEST_F(SfxTest, ChannelsRotatePerGroupAndVolumesScaleByOnePointFour) {
  std::vector<i32> channels;
  for (int i = 0; i < 5; ++i) channels.push_back(Sfx_GetVoiceChannel(Sfx_Play(23, 1, nullptr, 2)));
  // The fifth play wraps round to channel 10.
  EXPECT_EQ(channels, (std::vector<i32>{10, 11, 12, 13, 10}));
  const int before = LogCount();
  const i32 b = Sfx_Play(12, 0, nullptr, 0);
  // Effect 12 does not take 11, the next channel in the rotation above.
  EXPECT_EQ(Sfx_GetVoiceChannel(b), 13);
  EXPECT_EQ(Log(before), (std::vector<std::string>{"0 12 13 4000 4000 1881 0 0"}));
  struct Case {
    f32 master, volume;
    i32 absolute;
    const char* expected;
  };
  // The expected value is master * volume * 1.4, held to 1.0, times 4096 with the fraction cut
  // off: 0.5 * 0.5 * 1.4 = 0.35 gives 1433.6, sent as 1433. An absolute volume skips the master
  // but keeps the 1.4.
  const Case cases[] = {
      {1.0f, 1.0f, 0, "2 13 4096 4096"},  // 1.4 held to 1.0
      {1.0f, 0.5f, 0, "2 13 2867 2867"},  // 0.7
      {0.5f, 0.5f, 0, "2 13 1433 1433"},  // the master scales
      {0.5f, 0.5f, 1, "2 13 2867 2867"},  // unless absolute
  };
  for (const Case& c : cases) {
    Sfx_SetMasterVolume(c.master);
    // Counted after the master volume is set, so that only SetVolume's own command is compared.
    const int from = LogCount();
    EXPECT_EQ(Sfx_SetVolume(b, c.absolute, c.volume), 0);
    EXPECT_EQ(Log(from), (std::vector<std::string>{c.expected})) << c.master << " " << c.volume;
  }
}

TEST_F(SfxTest, AVoiceEndsWithItsCompletionThenEventSeventyOne) {
  // Static because the completion is a plain function without captures; it is zeroed separately so
  // that a repeated run in the same process starts afresh.
  static i32 completions = 0;
  completions = 0;
  const i32 voice = Sfx_Play(5, 0, [](i32 v) {
    ++completions;
    // Noted in the same list as the events, which lets one comparison check that the completion
    // runs before event 71.
    Heard().push_back("done " + std::to_string(v));
  }, 2);
  ASSERT_GE(voice, 0);
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_TRUE(Heard().empty()) << "still starting";
  RunOut();  // nothing is patched here: the channel ends at once
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"done " + std::to_string(voice), "71 " + std::to_string(voice)}));
  EXPECT_EQ(Sfx_IsVoiceInUse(voice), 0);
}

TEST_F(SfxTest, AReleasedVoiceStopsItsChannelAndEndsAtTheNextUpdate) {
  const i32 voice = Sfx_Play(39, 1, nullptr, 2);
  const int before = LogCount();
  EXPECT_EQ(Sfx_ReleaseVoice(voice), 0);
  // Log flushes, so the stop has reached the library before the update below looks at the channel.
  // Releasing alone posts no event.
  EXPECT_EQ(Log(before), (std::vector<std::string>{"4 10"}));
  EXPECT_TRUE(Heard().empty());
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 " + std::to_string(voice)}));
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(Heard().size(), 1u) << "once";
}

}  // namespace
