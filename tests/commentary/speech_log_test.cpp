// The test game log's commentary lines: each play call with its clips,
// category, delay and texts, each start and each drop with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../sound/sound_fixture.h"
#include "commentary/comment_files.h"
#include "commentary/speech.h"
#include "comment_fixture.h"
#include "no_intro_pregame.h"
#include "core/skeleton.h"
#include "platform/inputscript.h"
#include "platform/testhooks.h"
#include "sound/sfx.h"
#include "sound/voice.h"

namespace {

class CommentLog : public soundtest::SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    commenttest::SetNoIntroductionGame();
  }
};

TEST_F(CommentLog, TheGameLogTellsEachCallStartAndDrop) {
  const std::string dir = "/tmp/vardle_comment_log_" + std::to_string(getpid());
  const std::string log = dir + ".log", texts = dir + ".txt";
  commenttest::CommentDisc disc = commenttest::SmallDisc();
  {
    std::ofstream(texts) << CommentBuild_TextTable(disc.plan);
  }
  setenv("VARDLE_TEST_GAME_LOG", log.c_str(), 1);
  setenv("VARDLE_TEST_COMMENT_TEXTS", texts.c_str(), 1);
  Comment_ForgetData();
  Comment_ForgetSpeech();
  ASSERT_TRUE(commenttest::MountCommentDisc(disc));
  StartPlayers();
  Main_GetFrameTiming()->lastStepTime = 100.0f;
  Audio_InitGameAudio();
  Audio_EnterGame();
  // The main loop's update steps, which the start and drop lines carry.
  Input_BeginStep(40);
  PlayComment(5, 1, 0.0f);
  Comment_PlayClip(7806, COMMENT_CATEGORY_AT_ONCE, 0.0f);
  Comment_PlayClip(7801, 2, 0.0f);
  for (int i = 0; i < 400 && (Comment_GetQueueCount() > 0 || Voice_IsPlaying(Comment_GetSpeechVoice())); ++i) {
    Main_GetFrameTiming()->lastStepTime += AUDIO_STEP_SECONDS;
    Input_BeginStep(static_cast<u32>(41 + i));
    Audio_Update(AUDIO_STEP_SECONDS);
  }
  Audio_LeaveGame();
  Host_TestGameLogClose();
  unsetenv("VARDLE_TEST_GAME_LOG");
  unsetenv("VARDLE_TEST_COMMENT_TEXTS");
  std::ifstream in(log);
  std::vector<std::string> lines;
  std::vector<int> updates;  // of the start and drop lines
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("comment", 0) != 0) continue;
    if (line.rfind("comment ", 0) != 0) {
      const size_t at = line.find(" update=");
      ASSERT_NE(at, std::string::npos) << line;
      updates.push_back(std::atoi(line.c_str() + at + 8));
      line.erase(at);
    }
    lines.push_back(line.substr(0, line.find(" inning=")) + (line.find(" text=") != std::string::npos ? line.substr(line.find(" text=")) : ""));
  }
  std::remove(log.c_str());
  std::remove(texts.c_str());
  Comment_ForgetData();
  Comment_ForgetSpeech();
  TestDisc_Unmount();
  const std::string first = std::to_string(disc.plan.lines[5].first);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "comment step=0 line=5 clips=" + first + " cat=1 delay=0.00 queued=0 text=\"Here we go\"",
                       "comment-start step=0 line=5 clips=" + first,
                       "comment step=0 line=-1 clips=7806 cat=4 delay=0.00 queued=1 text=\"number 7\"",
                       "comment step=0 line=-1 clips=7801 cat=2 delay=0.00 queued=1 text=\"number 2\"",
                       "comment-drop step=0 line=-1 reason=marker",
                       "comment-start step=0 line=-1 clips=7801",
                   }));
  // The first clip starts at the call's step; once it has been heard,
  // steps later, the marked one is dropped and then the next started.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0], 40);
  EXPECT_GT(updates[1], 40);
  EXPECT_GE(updates[2], updates[1]);
}

}  // namespace
