// The commentary's follow-up listeners: the tag-out and diving-catch rule
// tables through their keys, the clip-played listeners that only the
// commentary's own clip wakes, and a follow-up that leaves when another
// listener spoke first.
#include <functional>

#include "camera/camera.h"
#include "commentary/masks.h"
#include "route_fixture.h"
#include "sound/comment_listeners.h"
#include "sound/playstats.h"
#include "sound/voice.h"

namespace {

using soundtest::RouteTest;

class FollowupTest : public RouteTest {
 protected:
  void SetUp() override {
    RouteTest::SetUp();
    list_ = Audio_GetListenerList();
    PlayStats_Instance()->attach(list_);
  }
  AudioEventResult Hear(u8 code, u32 a, u32 b) {
    const EventMessage m = {code, a, b};
    return Audio_DispatchToListeners(list_, &m, AudioEventResult{});
  }
  // The masks of a runner out at second after a fly ball: last out at
  // second, nobody out before the play.
  void TagOutSituation() {
    CommentStandIn_SetAnswer("Comment_LastOutBaseMask", 0x04);
    CommentStandIn_SetAnswer("Comment_RunnerTargetMask", 0x02);
    CommentStandIn_SetAnswer("Comment_RunnerTargetStateMask", 0x02);
    CommentStandIn_SetAnswer("Comment_OutsMask", 0x02);
    CommentStandIn_SetAnswer("Comment_PlayOutsMask", 0x02);
    CommentStandIn_SetAnswer("Comment_LastThrowActionMask", 0x01);
    CommentStandIn_SetAnswer("Comment_OrdinalBit", 0x080);
    CommentStandIn_SetAnswer("Comment_RunnersInMotionMask", 0x02);
    CommentStandIn_SetAnswer("Comment_BatterRunnerArrivalMask", 0x002);
    PlayStats_Instance()->flyCatchFielder = Put(&fielding_, 8, 7);
  }
  AudioListenerList* list_ = nullptr;
};

TEST_F(FollowupTest, ARunnerThrownOutThreeFeetShortOfSecondGetsRowThree) {
  TagOutSituation();
  Player* runner = Put(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  runner->runner->committedBase = 2;
  runner->baseDistance[2] = 3.7f;
  runner->baseDistance[0] = 80.0f;
  Audio_AddListener(list_, TagOutEventListener_Instance());
  Clear();
  const AudioEventResult r = Hear(EVT_PLAYER_OUT, 7, 2);
  EXPECT_EQ(r.claim, AUDIO_CLAIM_LINE);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Comment_MakeOutRecord 7 -1 2", "PlayComment 7868 17 0"}));
  // Farther from the base, another row of the same family.
  runner->baseDistance[2] = 20.0f;
  Clear();
  Hear(EVT_PLAYER_OUT, 7, 2);
  EXPECT_EQ(Calls().back(), "PlayComment 7866 17 0");
  // Without a fly-catch fielder no row accepts the key.
  PlayStats_Instance()->flyCatchFielder = nullptr;
  Clear();
  EXPECT_EQ(Hear(EVT_PLAYER_OUT, 7, 2).claim, 0);
  EXPECT_EQ(StandIn_FindCall("PlayComment"), -1);
}

TEST_F(FollowupTest, AKindFourRowSpeaksTheFlyCatchFieldersNameFirst) {
  TagOutSituation();
  CommentStandIn_SetAnswer("Comment_RunnerTargetMask", 0x10);
  CommentStandIn_SetAnswer("Comment_RunnersInMotionMask", 0x04);
  CommentStandIn_SetAnswer("Comment_GetPlayerNameClip", 4321);
  Player* runner = Put(&batting_, 9, FIELDSLOT_RUNNER_THIRD);
  runner->runner->committedBase = 4;
  runner->baseDistance[0] = 0.5f;  // home
  Audio_AddListener(list_, TagOutEventListener_Instance());
  Clear();
  EXPECT_EQ(Hear(EVT_PLAYER_OUT, 9, 4).claim, AUDIO_CLAIM_LINE);
  EXPECT_EQ(Calls().back(), "PlayCommentMacro 7890 4321 17");
}

TEST_F(FollowupTest, DivingCatchKeysPickTheFirstAcceptingRow) {
  struct Case {
    DivingCatchKey key;
    i32 row;
  };
  // stop runners, runners now, runs, throw target, event, out base, outs,
  // throw, fielder, throw action
  const Case cases[] = {
      {{0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x02, 0x02, 0x008, 0x08}, 0},   // out at first after a throw, one out
      {{0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x08, 0x02, 0x008, 0x08}, 2},
      {{0x01, 0x02, 0x01, 0x01, 0x02, 0x20, 0x01, 0x01, 0x001, 0x01}, 3},   // runner on, no throw
      {{0x80, 0x80, 0x02, 0x10, 0x02, 0x20, 0x01, 0x02, 0x001, 0x01}, 19},
      {{0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02, 0x040, 0x01}, 22},  // an outfielder's throw
      {{0x01, 0x01, 0x01, 0x10, 0x01, 0x04, 0x01, 0x01, 0x001, 0x01}, 28},
      {{0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x001, 0x01}, -1},  // out base 0
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3FF, 0xFF}, -1},  // a zero mask never matches
  };
  for (const Case& c : cases) EXPECT_EQ(Comment_FindDivingCatchRule(c.key), c.row) << c.row;
  EXPECT_EQ(kDivingCatchRules[DIVINGCATCH_RULES - 1].line, 7982);
  EXPECT_EQ(kTagOutRules[53].line, kTagOutRules[55].line) << "both speak 7919";
}

TEST_F(FollowupTest, ADivingStopIsFollowedOnceWhileItsLineIsTheLastSpoken) {
  CommentStandIn_SetAnswer("Comment_RunnersMask", 0x02);
  CommentStandIn_SetAnswer("Comment_PlayRunsMask", 0x01);
  CommentStandIn_SetAnswer("Comment_BaseMask6", 0x01);
  CommentStandIn_SetAnswer("Comment_OutsMask", 0x01);
  CommentStandIn_SetAnswer("Comment_OrdinalBit", 0x020);
  CommentStandIn_SetAnswer("Comment_ThrowActionMask", 0x01);
  Player* fielder = Put(&fielding_, 6, 5);
  Put(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  DivingCatchFollowup* f = DivingCatchFollowup_Instance(0);
  f->Arm(fielder, 0x01, 555);
  Audio_AddListener(list_, f);
  Comment_RememberPlayed(556);
  Clear();
  EXPECT_EQ(Hear(EVT_RUNNER_BASE_DELAYED, 7, 2).claim, 0) << "another line spoke since";
  EXPECT_TRUE(Audio_HasListener(list_, f));
  Comment_RememberPlayed(555);
  EXPECT_EQ(Hear(EVT_RUNNER_BASE_DELAYED, 7, 2).claim, AUDIO_CLAIM_LINE);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayComment 7955 22 0"}));
  EXPECT_FALSE(Audio_HasListener(list_, f)) << "once";
}

class Claimer final : public AudioEventListener {
 public:
  Claimer() : AudioEventListener("Claimer") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage* m, AudioEventResult current) override {
    return m->code == EVT_PLAYER_OUT ? AudioEventResult{AUDIO_CLAIM_LINE, {}} : current;
  }
  i32 priority() override { return 5; }
};

TEST_F(FollowupTest, AnotherListenersClaimRemovesAPendingFollowupWithoutALine) {
  Player* fielder = Put(&fielding_, 4, 3);
  DivingCatchFollowup* f = DivingCatchFollowup_Instance(1);
  f->Arm(fielder, 0x01, 777);
  Comment_RememberPlayed(777);
  Claimer claimer;
  Audio_AddListener(list_, &claimer);
  Audio_AddListener(list_, f);
  // A throw by the fielder is noted on the way.
  gBall.holder = fielder;
  fielder->character->actionId = 61;
  Clear();
  Hear(EVT_THROW_TO_BASE, 1, 0);
  EXPECT_EQ(f->throwBase, 1);
  EXPECT_EQ(f->action, 61);
  EXPECT_TRUE(Audio_HasListener(list_, f));
  Hear(EVT_PLAYER_OUT, 7, 1);
  EXPECT_FALSE(Audio_HasListener(list_, f));
  EXPECT_EQ(StandIn_FindCall("PlayComment"), -1);
}

TEST_F(FollowupTest, OnlyTheCommentarysOwnClipWakesTheClipListeners) {
  EndOfIntroClipListener* intro = EndOfIntroClipListener_Instance();
  LastAudioOfGameClipListener* last = LastAudioOfGameClipListener_Instance();
  intro->clip = 900;
  last->clip = 901;
  Audio_AddListener(list_, intro);
  Audio_AddListener(list_, last);
  struct Case {
    u32 clip, voice;
  };
  const Case others[] = {{902, VOICE_DONE_COMMENT}, {900, VOICE_DONE_ORGAN}, {901, VOICE_DONE_EFFECT}};
  for (const Case& c : others) {
    Hear(EVT_SOUND_DONE, c.clip, c.voice);
    EXPECT_EQ(list_->count, 2u) << c.clip << " " << c.voice;
  }
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0);
  Hear(EVT_SOUND_DONE, 900, VOICE_DONE_COMMENT);
  EXPECT_FALSE(Audio_HasListener(list_, intro));
  EXPECT_EQ(intro->clip, -1) << "its reset forgets the clip";
  Hear(EVT_SOUND_DONE, 901, VOICE_DONE_COMMENT);
  EXPECT_FALSE(Audio_HasListener(list_, last));
  EXPECT_EQ(Cutscene_GetSkipFlag(), 1) << "the end-of-game scene ends";
}

}  // namespace
