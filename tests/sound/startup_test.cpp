// The sound system's start-up, its states through a game, the pause duck
// and the levels applied per state.
#include "sound/ballpark.h"
#include "sound/organpa.h"
#include "sound/crowd.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "sound/voice.h"
#include "commentary/commentary.h"
#include "commentary/comment_files.h"
#include "commentary/speech.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;

// The whole log is compared from its first entry, so an added, missing or reordered start-up
// command fails here.
TEST_F(SoundSystemTest, StartUpSendsTheLibraryItsSettingsInOrder) {
  Audio_Startup();
  EXPECT_EQ(Log(), (std::vector<std::string>{"7", "42 2", "12 1 0 0", "35 30", "14 460816", "MaxStreamLimit 10"}));
}

TEST_F(SoundSystemTest, PlayersAreMadeOnceAndStartInTheFrontEnd) {
  Audio_Startup();
  ASSERT_EQ(Audio_InitPlayers(), 1);
  EXPECT_EQ(Audio_GetState(), AUDIO_STATE_FRONT_END);
  EXPECT_NE(Audio_GetStreamingBuffer(), nullptr);
  EXPECT_EQ(Sfx_GetMasterVolume(), 1.0f);
  // The music volume is the level times 1.4, here 1.12; unlike an effect's volume it is not held
  // to 1.0.
  EXPECT_FLOAT_EQ(Music_GetVolume(), 0.8f * 1.4f);
  EXPECT_FLOAT_EQ(Comment_GetSpeechVolume(), 0.8f);
  // Heap and command count are taken after the first call, so that a second one that allocates or
  // sends anything shows up, even though it answers 0.
  const u32 free = Mem_GetFreeSize();
  const int commands = LogCount();
  EXPECT_EQ(Audio_InitPlayers(), 0);
  EXPECT_EQ(Mem_GetFreeSize(), free) << "nothing new is made";
  EXPECT_EQ(LogCount(), commands);
}

TEST_F(SoundSystemTest, TheStatesThroughAGame) {
  StartPlayers();
  Audio_LeaveGame();  // no game: nothing happens
  EXPECT_EQ(Audio_GetState(), AUDIO_STATE_FRONT_END);
  EXPECT_EQ(Crowd_GetState()->started, 0);
  // The states are collected along the way and compared once at the end: 0 in the front end, 2
  // once the game's audio is loaded, 1 in the game and 0 after leaving it.
  std::vector<i32> states = {Audio_GetState()};
  EXPECT_EQ(Audio_InitGameAudio(), 1);
  states.push_back(Audio_GetState());
  EXPECT_STRNE(Comment_GetLoadError(), "") << "the commentary's load ran (no disc: refused)";
  EXPECT_EQ(OrganPA_GetState()->loaded, 1);
  for (const Voice* v : OrganPA_GetState()->voices) EXPECT_NE(v, nullptr) << "the organ's voices, with no disc";
  EXPECT_FLOAT_EQ(OrganPA_GetLevel(1), 0.7f);
  const int before = LogCount();
  Audio_EnterGame();
  states.push_back(Audio_GetState());
  // Paused then resumed; the crowd's start asks for its idle bed.
  const std::vector<std::string> log = Log(before);
  // Only the first two commands are fixed, the pause (10) and the resume (11); what the crowd's
  // start sends after them is left open.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "10");
  EXPECT_EQ(log[1], "11");
  EXPECT_EQ(Crowd_GetState()->started, 1);
  EXPECT_EQ(Audio_IsGameAudioActive(), 1);
  Audio_LeaveGame();
  states.push_back(Audio_GetState());
  EXPECT_EQ(states, (std::vector<i32>{0, 2, 1, 0}));
  EXPECT_EQ(Audio_IsPaused(), 1) << "paused until the next game's loading";
  EXPECT_EQ(Comment_GetSpeechVoice(), nullptr);
  EXPECT_EQ(OrganPA_GetState()->loaded, 0);
  EXPECT_EQ(Crowd_GetState()->started, 0);
  EXPECT_FLOAT_EQ(Music_GetVolume(), 0.8f * 1.4f) << "the Music level again";
  Audio_EnterLoading();
  EXPECT_EQ(Audio_IsPaused(), 0);
}

TEST_F(SoundSystemTest, ThePauseMenuPausesAllSoundWithinOneUpdateAndTheClipClockStands) {
  StartPlayers();
  Audio_InitGameAudio();
  Audio_EnterGame();
  Voice* v = Voice_Create(73728, nullptr, -1);
  ASSERT_NE(v, nullptr);
  // The length is 22050 blocks of 16 bytes. A block holds 28 samples, so at 22050 samples a second
  // the clip far outlasts the few updates here and cannot end by itself.
  Voice_Play(v, 16 * 22050, 0, 7);  // a clip of 28 s
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_NEAR(Voice_GetElapsed(v), 1.0f / 60.0f, 1e-5f);
  gGame.paused = 1;
  // LogCount flushes first, so commands from entering the game and starting the clip are not taken
  // for the pause.
  int before = LogCount();
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(Matching("10", before), (std::vector<std::string>{"10"}));
  EXPECT_EQ(Audio_IsPaused(), 1);
  const f32 frozen = Voice_GetElapsed(v);
  for (int i = 0; i < 5; ++i) Audio_Update(AUDIO_STEP_SECONDS);
  // Compared exactly, not nearly: a paused update must add nothing at all to the clock.
  EXPECT_EQ(Voice_GetElapsed(v), frozen);
  gGame.paused = 0;
  before = LogCount();
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(Matching("11", before), (std::vector<std::string>{"11"}));
  EXPECT_EQ(Audio_IsPaused(), 0);
  // The clock is checked only after one more update, so the test does not settle whether the
  // resuming update itself already counts.
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_GT(Voice_GetElapsed(v), frozen);
}

// The clip clock adds a fixed step for each Audio_Update call and does not look at real time, so
// five calls in a row make 5/60 s.
TEST_F(SoundSystemTest, ManyUpdatesInOneFrameAdvanceTheClipClockASixtiethEach) {
  StartPlayers();
  Audio_InitGameAudio();
  Audio_EnterGame();
  Voice* v = Voice_Create(73728, nullptr, -1);
  Voice_Play(v, 16 * 22050, 0, 7);
  for (int i = 0; i < 5; ++i) Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_NEAR(Voice_GetElapsed(v), 5.0f / 60.0f, 1e-5f);
}

TEST_F(SoundSystemTest, TheLevelsApplyPerState) {
  StartPlayers();
  // Six different values, so that a level read from the wrong slot shows. In slot order they feed
  // the organ and PA, speech, music, crowd, the third organ voice level and the effects.
  SetLevels({0.5f, 0.4f, 0.3f, 0.6f, 0.2f, 0.9f});
  Audio_Update(AUDIO_STEP_SECONDS);  // front end: music and effects
  EXPECT_FLOAT_EQ(Music_GetVolume(), 0.3f * 1.4f);
  EXPECT_FLOAT_EQ(Sfx_GetMasterVolume(), 0.9f);
  EXPECT_FLOAT_EQ(Comment_GetSpeechVolume(), 0.8f) << "not in the front end";
  // Loading is the first state here in which the speech level is taken over; until then speech
  // keeps the 0.8 from the start.
  Audio_EnterLoading();
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_FLOAT_EQ(Comment_GetSpeechVolume(), 0.4f);
  struct Case {
    i32 gameMode;
    f32 voice2;
  };
  // Voice level 2 normally follows the crowd level less 0.05, so 0.6 gives 0.55. In game mode 3 it
  // is 1.0 whatever the crowd level.
  for (const Case c : {Case{0, 0.6f - 0.05f}, Case{3, 1.0f}}) {
    // The mode is set before the game is entered and updated, so that the levels are worked out
    // with it.
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = c.gameMode;
    Audio_EnterGame();
    Audio_Update(AUDIO_STEP_SECONDS);
    EXPECT_FLOAT_EQ(Music_GetVolume(), 0.6f * 1.4f) << "the Crowd level in game";
    EXPECT_FLOAT_EQ(OrganPA_GetLevel(1), 0.5f);
    EXPECT_FLOAT_EQ(OrganPA_GetLevel(2), c.voice2) << "game mode " << c.gameMode;
    EXPECT_FLOAT_EQ(OrganPA_GetLevel(3), 0.2f);
    // Levels 1 and 4 share the first slot: level 1 takes its 0.5 as it is, level 4 takes 0.05
    // less.
    EXPECT_FLOAT_EQ(OrganPA_GetLevel(4), 0.5f - 0.05f);
    // Leaving returns to the front end, so the next case enters its game from the same state as
    // the first.
    Audio_LeaveGame();
  }
  // A level that does not change sends nothing.
  Audio_Update(AUDIO_STEP_SECONDS);
  // The update above has already sent whatever leaving the game changed, and LogCount flushes it,
  // so the next update starts with nothing outstanding.
  const int before = LogCount();
  Audio_Update(AUDIO_STEP_SECONDS);
  // The space in the prefix limits the match to command 2, the channel volume, and keeps out any
  // command whose number merely begins with 2.
  EXPECT_TRUE(Matching("2 ", before).empty());
}

}  // namespace
