// The whole path of a line: the play call, the queue, the speech voice
// streaming the clip from the disc's speech file and the mixer, heard in
// the mixed samples; the game log's commentary lines mark each start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../sound/sound_fixture.h"
#include "base/rand.h"
#include "commentary/comment_files.h"
#include "commentary/speech.h"
#include "comment_fixture.h"
#include "no_intro_pregame.h"
#include "core/skeleton.h"
#include "platform/testhooks.h"
#include "sound/sfx.h"
#include "sound/voice.h"

namespace {

using soundtest::Heard;

class SpeechPath : public soundtest::SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    commenttest::SetNoIntroductionGame();
    Comment_ForgetData();
    Comment_ForgetSpeech();
    disc_ = commenttest::SmallDisc();
    ASSERT_TRUE(commenttest::MountCommentDisc(disc_));
    StartPlayers();
    Main_GetFrameTiming()->lastStepTime = 100.0f;
    Audio_InitGameAudio();
    Audio_EnterGame();
    for (const CrowdBed& bed : Crowd_GetState()->beds) Sfx_ReleaseVoice(bed.voice);
    Step(2);
    soundtest::HearSoundDone();
  }
  void TearDown() override {
    Audio_LeaveGame();
    Main_GetFrameTiming()->lastStepTime = 0.0f;
    Comment_ForgetData();
    Comment_ForgetSpeech();
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
  // Updates with the mixer's step after each; the loudness (RMS) of each
  // update's samples goes to rms_, the heard events' update to when_.
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      Main_GetFrameTiming()->lastStepTime += AUDIO_STEP_SECONDS;
      const size_t heard = Heard().size();
      Audio_Update(AUDIO_STEP_SECONDS);
      i16 out[1600];
      SOUND_ServerAdvance(out);
      f64 sum = 0.0;
      for (i16 v : out) sum += static_cast<f64>(v) * v;
      rms_.push_back(std::sqrt(sum / 1600.0));
      samples_.insert(samples_.end(), out, out + 1600);
      for (size_t h = heard; h < Heard().size(); ++h) when_.push_back(static_cast<int>(rms_.size()) - 1);
    }
  }
  commenttest::CommentDisc disc_;
  std::vector<f64> rms_;
  std::vector<int> when_;
  std::vector<i16> samples_;
  size_t from_ = 0;
};

TEST_F(SpeechPath, ThreeLinesAreHeardInTurnWithSilenceBetweenTheSameEachRun) {
  std::vector<i16> first;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      // A fresh program's commentary on the same disc.
      first.assign(samples_.begin() + static_cast<std::ptrdiff_t>(from_), samples_.end());
      Audio_LeaveGame();
      Comment_ForgetSpeech();
      Heard().clear();
      when_.clear();
      Audio_InitGameAudio();
      Audio_EnterGame();
      for (const CrowdBed& bed : Crowd_GetState()->beds) Sfx_ReleaseVoice(bed.voice);
      Step(2);
      Heard().clear();
      when_.clear();
    }
    const i32 name = disc_.plan.names[1].fixed[1];
    from_ = samples_.size();
    Lib_RandSetState(7);
    const size_t start = rms_.size();
    PlayComment(5, 1, 0.0f);
    PlayComment(8, 1, 0.5f);
    PlayCommentMacro(6, name, 1, 0.0f);
    Step(60 * 12);
    ASSERT_EQ(Heard(), (std::vector<std::string>{"71 5", "71 8", "71 " + std::to_string(name), "71 6"}));
    // The voice reads its first sector in the update after the start.
    EXPECT_LT(rms_[start], 1.0);
    EXPECT_GT(rms_[start + 1], 100.0) << "the first line is heard";
    for (int w : {when_[0], when_[1], when_[2]}) {
      ASSERT_LT(static_cast<size_t>(w + 1), rms_.size());
      EXPECT_GT(rms_[static_cast<size_t>(w) + 1], 100.0) << "each next clip follows within an update of the end";
    }
    EXPECT_LT(rms_.back(), 1.0) << "silence after the last";
  }
  const std::vector<i16> second(samples_.begin() + static_cast<std::ptrdiff_t>(from_), samples_.end());
  EXPECT_TRUE(first == second) << "the same samples both times";
}

}  // namespace
