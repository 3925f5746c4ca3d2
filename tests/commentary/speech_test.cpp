// The speech queue and the play calls through the speech voice over the
// null sink: the choice of a line's recording, the queue's timing and its
// drops, the reset, and the start-up from the disc.
#include <gtest/gtest.h>

#include "../sound/sound_fixture.h"
#include "base/rand.h"
#include "commentary/comment_files.h"
#include "commentary/commentary.h"
#include "commentary/speech.h"
#include "comment_fixture.h"
#include "no_intro_pregame.h"
#include "core/skeleton.h"
#include "sound/sfx.h"
#include "sound/voice.h"

namespace {

using commenttest::CommentDisc;
using soundtest::Heard;

class Speech : public soundtest::SoundSystemTest {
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
    StartGame();
    soundtest::HearSoundDone();
  }
  void TearDown() override {
    // The game's audio ends first, while the commentary data and the disc it streams from are
    // still there.
    Audio_LeaveGame();
    Main_GetFrameTiming()->lastStepTime = 0.0f;
    Comment_ForgetData();
    Comment_ForgetSpeech();
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
  // A game's audio set-up: the data loaded again, every choice unset.
  void StartGame() {
    Audio_InitGameAudio();
    Audio_EnterGame();
    for (const CrowdBed& bed : Crowd_GetState()->beds) Sfx_ReleaseVoice(bed.voice);
    Updates(2);
    Heard().clear();
  }
  // The speech state is not forgotten between the games, so the new game still knows which
  // recordings were heard in the last one.
  void NextGame() {
    Audio_LeaveGame();
    StartGame();
  }
  static void Updates(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the audio by the same step, because the queue compares its due
      // times with this clock.
      Main_GetFrameTiming()->lastStepTime += AUDIO_STEP_SECONDS;
      Audio_Update(AUDIO_STEP_SECONDS);
    }
  }
  // Updates until the speech voice is idle and the queue empty (at most a minute).
  static int UntilQuiet() {
    int n = 0;
    // Both conditions are needed: the voice can be idle while a delayed entry still waits. The
    // limit ends the loop if the speech never stops, and the caller is not told.
    while ((Voice_IsPlaying(Comment_GetSpeechVoice()) || Comment_GetQueueCount() > 0) && n < 3600) {
      Updates(1);
      ++n;
    }
    return n;
  }
  // A line's alternatives are consecutive clips from this one, so First(6) + 2 is its third
  // recording.
  i32 First(i32 line) const { return disc_.plan.lines[static_cast<size_t>(line)].first; }
  CommentDisc disc_;
};

TEST_F(Speech, ALineIsSpokenWithAnAlternativeNotHeardLatelyThenInTurn) {
  EXPECT_EQ(PlayComment(6, 1, 0.0f), First(6));
  UntilQuiet();
  EXPECT_EQ(PlayComment(6, 1, 0.0f), First(6) + 1);
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 6", "71 6"})) << "the clip-played event carries the line";
  NextGame();
  EXPECT_EQ(PlayComment(6, 1, 0.0f), First(6) + 2) << "the first two were heard in the last game";
  UntilQuiet();
  EXPECT_EQ(PlayComment(6, 1, 0.0f), First(6)) << "then in turn";
  UntilQuiet();
  // Every alternative heard: the generator chooses.
  NextGame();
  Lib_RandSetState(12345);
  // The test draws the number itself and then seeds again, so this holds only while the choice is
  // the first draw PlayComment makes.
  const i32 expected = First(6) + Lib_Rand() % 3;
  Lib_RandSetState(12345);
  EXPECT_EQ(PlayComment(6, 1, 0.0f), expected);
}

TEST_F(Speech, TheIntroductionsOpeningLineSkipsItsFirstTwoAlternatives) {
  EXPECT_EQ(PlayComment(COMMENT_INTRO_LINE, 1, 0.0f), First(COMMENT_INTRO_LINE) + 2);
  UntilQuiet();
  EXPECT_EQ(PlayComment(COMMENT_INTRO_LINE, 1, 0.0f), First(COMMENT_INTRO_LINE)) << "only the first choice is moved";
}

TEST_F(Speech, AnIdOutsideTheBankIsReportedAndLineZeroIsSpokenInstead) {
  // Line 0 of the small disc is silent: it is given line 6's recordings.
  for (i32 id : {10020, -3}) {
    NextGame();
    Comment_GetBank()[0] = Comment_GetBank()[6];
    const CommentBankEntry line0 = Comment_GetBank()[0];
    ASSERT_GT(line0.count, 0);
    testing::internal::CaptureStderr();
    const i32 clip = PlayComment(id, 1, 0.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid iBank " + std::to_string(id)), std::string::npos);
    EXPECT_GE(clip, line0.first) << id;
    EXPECT_LT(clip, line0.first + line0.count) << id;
    EXPECT_TRUE(Voice_IsPlaying(Comment_GetSpeechVoice())) << id;
    UntilQuiet();
  }
  EXPECT_EQ(Comment_SeedBankChoice(-1), -1) << "a negative id without a report";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Comment_SeedBankChoice(10020), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid iBank 10020"), std::string::npos);
  EXPECT_EQ(Comment_SeedBankChoice(6), 6);
  EXPECT_EQ(Comment_SeedBankChoice(7), 7) << "a silent line keeps its id";
}

TEST_F(Speech, TheQueueHoldsTenAndStartsOneDueEntryPerUpdateWhenTheVoiceIsFree) {
  PlayComment(8, 1, 0.0f);
  for (i32 i = 0; i < 11; ++i) Comment_PlayClip(7799 + i % 10, 1, 0.0f);
  EXPECT_EQ(Comment_GetQueueCount(), SPEECH_QUEUE_SIZE) << "the eleventh is lost";
  Voice_StopIfAny(Comment_GetSpeechVoice());
  Updates(1);
  // All ten entries are due, since none has a delay, yet one update takes only one of them.
  EXPECT_EQ(Comment_GetQueueCount(), SPEECH_QUEUE_SIZE - 1) << "one started in the update that found the voice free";
  EXPECT_TRUE(Voice_IsPlaying(Comment_GetSpeechVoice()));
}

TEST_F(Speech, StaleAndAtOnceLinesAreDroppedWhenTheyComeDue) {
  PlayComment(8, 1, 0.0f);  // about 3 s
  PlayComment(5, COMMENT_CATEGORY_STALE, 0.0f);
  PlayComment(6, COMMENT_CATEGORY_AT_ONCE, 0.0f);
  EXPECT_EQ(Comment_GetQueueCount(), 2);
  Comment_BatterIntroDropped = 0;
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 8"}));
  // Two lines were dropped, but only one of them counts here.
  EXPECT_EQ(Comment_BatterIntroDropped, 1u);
  // Alone, it goes stale only when it comes due more than 1.5 s after
  // it was asked for.
  Heard().clear();
  // The delay itself counts as waiting: 1.4 s is under the limit and the line is heard, 1.6 s is
  // over it and the line is dropped.
  PlayComment(5, COMMENT_CATEGORY_STALE, 1.4f);
  UntilQuiet();
  PlayComment(5, COMMENT_CATEGORY_STALE, 1.6f);
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 5"}));
}

TEST_F(Speech, TheResetCutsOffOnlyInterruptibleLinesAndEmptiesTheQueue) {
  PlayComment(8, 6, 0.0f);
  PlayComment(5, 1, 0.0f);
  Comment_Reset(0);
  EXPECT_EQ(Comment_GetQueueCount(), 0);
  Updates(1);
  EXPECT_TRUE(Voice_IsPlaying(Comment_GetSpeechVoice())) << "category 6 plays on";
  // The voice has to be free again, or the next line would be queued instead of spoken.
  UntilQuiet();
  PlayComment(8, 1, 0.0f);
  EXPECT_TRUE(Comment_IsSpeakingInterruptible());
  Comment_Reset(0);
  Updates(2);
  EXPECT_FALSE(Voice_IsPlaying(Comment_GetSpeechVoice())) << "category 1 is cut off";
}

TEST_F(Speech, ADelayedLineStartsOnTheFirstUpdateHalfASecondLater) {
  const f32 at = Main_GetTimeSeconds();
  PlayComment(5, 1, 0.5f);
  EXPECT_EQ(Comment_GetQueueCount(), 1) << "an idle voice still waits for the delay";
  while (Comment_GetQueueCount() > 0) Updates(1);
  const f32 started = Main_GetTimeSeconds();
  EXPECT_GE(started - at, 0.5f);
  // With 60 updates a second, half a second is 30 steps. Rounding may push the start to step 31,
  // at about 0.517 s, which is still under the bound of 0.525 s.
  EXPECT_LT(started - at, 0.5f + AUDIO_STEP_SECONDS * 1.5f);
  EXPECT_TRUE(Voice_IsPlaying(Comment_GetSpeechVoice()));
}

TEST_F(Speech, ABusyVoiceQueuesANameAndLinePairAsOneEntry) {
  const i32 name = disc_.plan.names[1].fixed[1];
  PlayComment(5, 1, 0.0f);
  Lib_RandSetState(99);
  const i32 line = First(6) + Lib_Rand() % 3;  // three alternatives: drawn
  Lib_RandSetState(99);
  // The recording is drawn at the call, not when the queued pair starts, and the returned clip is
  // the line's, not the name's.
  EXPECT_EQ(PlayCommentMacro(6, name, 1, 0.0f), line);
  EXPECT_EQ(Comment_GetQueueCount(), 1);
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 5", "71 " + std::to_string(name), "71 6"}));
  EXPECT_EQ(Comment_GetPlayedHistory(Comment_GetPlayedHistoryCount() - 2), name) << "the name is remembered first";
  EXPECT_EQ(Comment_GetPlayedHistory(Comment_GetPlayedHistoryCount() - 1), line);
}

TEST_F(Speech, PlayingAClipNowPassesTheQueue) {
  PlayComment(8, 1, 0.0f);
  PlayComment(5, 1, 0.0f);
  Comment_PlayClipNow(7801, 3);
  EXPECT_EQ(Comment_GetQueueCount(), 1);
  EXPECT_EQ(Voice_GetQueued(Comment_GetSpeechVoice()), 1) << "the voice keeps it behind its clip";
  EXPECT_EQ(Comment_GetLastCategory(), 3);
  UntilQuiet();
  // The update that ends clip 8 serves the commentary's queue before the
  // voice's own: line 5 starts at once and 7801 follows it.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 8", "71 5", "71 7801"}));
}

TEST_F(Speech, ThinningKeepsTheNewestLineOfAQueueThatFellBehind) {
  PlayComment(8, 1, 0.0f);  // speaking: the next three wait
  PlayComment(5, 1, 0.0f);
  Comment_PlayClip(7801, 1, 0.0f);
  PlayComment(6, 1, 0.0f);
  EXPECT_EQ(Comment_GetQueueCount(), 3);
  // Of 5, 7801 and 6, only 6 was asked for last and stays.
  Comment_KeepNewestQueueEntry();
  EXPECT_EQ(Comment_GetQueueCount(), 1);
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 8", "71 6"})) << "the line about the latest play stays";
  // One entry or none: nothing to drop.
  Heard().clear();
  Comment_KeepNewestQueueEntry();
  PlayComment(8, 1, 0.0f);
  PlayComment(5, 1, 0.0f);
  Comment_KeepNewestQueueEntry();
  UntilQuiet();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71 8", "71 5"}));
}

TEST_F(Speech, ARefusedDiscLeavesTheGameWithoutASpeechVoice) {
  Audio_LeaveGame();
  TestDisc_Unmount();
  // The disc is mounted with one of its files empty, and the start-up then leaves the speech voice
  // unset.
  ASSERT_TRUE(commenttest::MountCommentDisc(disc_.macro, {}, disc_.names, disc_.speech));
  StartGame();
  EXPECT_EQ(Comment_GetSpeechVoice(), nullptr);
  // Without a voice the call fails at once and queues nothing, so no entries pile up that could
  // never start.
  EXPECT_EQ(PlayComment(5, 1, 0.0f), -1);
  EXPECT_EQ(Comment_GetQueueCount(), 0);
}

}  // namespace

TEST(PlayedRings, TheHistoryKeepsTheLastTenOldestFirstAndTheRingWraps) {
  Comment_ForgetSpeech();
  Comment_ResetPlayedRing();
  // Clips 1 to 10 fill slots 0 to 9, then 11 and 12 overwrite slots 0 and 1. The next slot is 2,
  // which holds clip 3, now the oldest.
  for (i32 clip = 1; clip <= 12; ++clip) Comment_RememberPlayed(clip);
  EXPECT_EQ(Comment_GetPlayedHistoryCount(), 10);
  EXPECT_EQ(Comment_GetPlayedHistory(0), 3);
  EXPECT_EQ(Comment_GetPlayedHistory(9), 12);
  EXPECT_EQ(Comment_GetPlayedRingIndex(), 2);
  EXPECT_EQ(Comment_GetPlayedRing(1), 12);
  EXPECT_EQ(Comment_GetPlayedRing(2), 3);
}

TEST(CommentNumbers, ParseDecimalReadsTheLeadingDigits) {
  struct Case {
    const char* text;
    i32 length, value;
  };
  // Reading stops at the first character that is not a digit or at the given length: "42" with
  // length 1 gives 4. A leading space is not skipped, so " 5" gives 0, as does an empty text.
  for (const Case& c : {Case{"07", 2, 7}, {"5 ", 2, 5}, {"42", 1, 4}, {" 5", 2, 0}, {"123", 3, 123}, {"", 0, 0}})
    EXPECT_EQ(Comment_ParseDecimal(c.text, c.length), c.value) << c.text;
  EXPECT_EQ(Comment_ToInt(-7), -7);
}
