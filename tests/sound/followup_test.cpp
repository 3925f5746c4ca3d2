// The commentary's follow-up listeners: the tag-out and diving-catch rule
// tables through their keys, the clip-played listeners that only the
// commentary's own clip wakes, and a follow-up that leaves when another
// listener spoke first. What they say is read from the commentary's
// history of started clips over a small tone-voiced commentary disc.
#include <cstring>
#include <functional>

#include "../commentary/comment_fixture.h"
#include "camera/camera.h"
#include "commentary/comment_files.h"
#include "commentary/commentary.h"
#include "commentary/masks.h"
#include "commentary/speech.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "route_fixture.h"
#include "sound/comment_listeners.h"
#include "sound/playstats.h"
#include "sound/voice.h"

namespace {

using soundtest::RouteTest;

// The follow-up lines the tests reach and the uniform-number clips.
constexpr const char* kFollowupTexts =
    "clips 7799 30 number {n}\n"
    "line 7866 Thrown out at second\n"
    "line 7868 Out by a step at second\n"
    "line 7890 Fires home in time\n"
    "line 7955 A diving stop\n";

class FollowupTest : public RouteTest {
 protected:
  void SetUp() override {
    RouteTest::SetUp();
    savedStats_ = gGameStats;
    Comment_ForgetData();
    Comment_ForgetSpeech();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kFollowupTexts);
    disc_ = &disc;
    ASSERT_TRUE(commenttest::MountCommentDisc(disc));
    Audio_InitGameAudio();
    ASSERT_TRUE(Comment_IsDataLoaded());
    list_ = Audio_GetListenerList();
    // The play statistics hear the out first (the play's outs so far).
    Audio_AddListener(list_, PlayStats_Instance());
    Quiet();
  }
  void TearDown() override {
    Audio_LeaveGame();
    Comment_ForgetData();
    Comment_ForgetSpeech();
    TestDisc_Unmount();
    gGameStats = savedStats_;
    RouteTest::TearDown();
  }
  AudioEventResult Hear(u8 code, u32 a, u32 b) {
    const EventMessage m = {code, a, b};
    return Audio_DispatchToListeners(list_, &m, AudioEventResult{});
  }
  // The speech voice free, the queue empty and the history forgotten.
  static void Quiet() {
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
    Comment_ForgetPlayedRings();
  }
  // The clips started since the last Quiet, oldest first.
  static std::vector<i32> Spoken() {
    std::vector<i32> out;
    for (i32 i = 0; i < Comment_GetPlayedHistoryCount(); ++i) out.push_back(Comment_GetPlayedHistory(i));
    return out;
  }
  i32 First(i32 line) const { return disc_->plan.lines[static_cast<size_t>(line)].first; }
  // The situation of a runner out after a fly ball caught by number 23
  // (at position 8): one out before the play, the last out at second
  // after a plain throw there (the play statistics' records), a
  // batter-runner bound for first, and the box score's bases.
  void TagOutSituation(u32 bases) {
    NoteThrowToSecond();
    gGame.outs = 1;
    for (GStatsBaseSlot& slot : gGameStats.bases) slot = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
    i32 used = 0;
    for (u8 base = 1; base <= 3; ++base)
      if (bases & (1u << (base - 1))) gGameStats.bases[used++].base = base;
    Player* batter = Put(&batting_, 2, FIELDSLOT_BATTER);
    batter->runner->committedBase = 1;
    Player* fly = Put(&fielding_, 8, 7);
    flyRecord_ = PlayerRecord{};
    std::memcpy(flyRecord_.bytes + PR_UNIFORM, "23", 2);
    fly->record = &flyRecord_;
    fly->index = 3;
    // His side's name record holds no clips: he is called by his number.
    SpokenNameRecord& names = Comment_GetVisitorNameClips()[fly->index];
    for (i16& clip : names.fixed) clip = -1;
    names.mask = 0;
    PlayStats_Instance()->flyCatchFielder = fly;
  }
  // The play statistics of this play so far: a throw to second (by no
  // one in particular); they record the out there as they hear it, before
  // the tag-out listener.
  static void NoteThrowToSecond() {
    PlayStats* stats = PlayStats_Instance();
    stats->throws.init();
    stats->outs.init();
    stats->throws.records.push_back(PlayStats::ThrowInfo{nullptr, 0, 2});
  }
  const commenttest::CommentDisc* disc_ = nullptr;
  PlayerRecord flyRecord_{};
  GameStats savedStats_{};
  AudioListenerList* list_ = nullptr;
};

TEST_F(FollowupTest, ARunnerThrownOutThreeFeetShortOfFirstGetsRowThree) {
  TagOutSituation(0x1);
  Player* runner = Put(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  runner->runner->committedBase = 1;  // sent back to first
  runner->baseDistance[1] = 3.7f;
  runner->baseDistance[0] = 80.0f;
  Audio_AddListener(list_, TagOutEventListener_Instance());
  Clear();
  const AudioEventResult r = Hear(EVT_PLAYER_OUT, 7, 2);
  EXPECT_EQ(r.claim, AUDIO_CLAIM_LINE);
  EXPECT_EQ(Spoken(), (std::vector<i32>{First(7868)}));
  EXPECT_EQ(Comment_GetLastCategory(), 17);
  // Farther from the base, another row of the same family.
  runner->baseDistance[1] = 20.0f;
  Quiet();
  Player* fly = PlayStats_Instance()->flyCatchFielder;
  PlayStats_Instance()->attach(list_);  // a new play: no out yet
  PlayStats_Instance()->flyCatchFielder = fly;
  NoteThrowToSecond();
  Hear(EVT_PLAYER_OUT, 7, 2);
  EXPECT_EQ(Spoken(), (std::vector<i32>{First(7866)}));
  // Without a fly-catch fielder no row accepts the key.
  PlayStats_Instance()->flyCatchFielder = nullptr;
  Quiet();
  EXPECT_EQ(Hear(EVT_PLAYER_OUT, 7, 2).claim, 0);
  EXPECT_TRUE(Spoken().empty());
  EXPECT_FALSE(Voice_IsPlaying(Comment_GetSpeechVoice()));
}

TEST_F(FollowupTest, AKindFourRowSpeaksTheFlyCatchFieldersNameFirst) {
  TagOutSituation(0x5);  // first and third: two runners
  Player* runner = Put(&batting_, 9, FIELDSLOT_RUNNER_THIRD);
  runner->runner->committedBase = 4;
  runner->runner->lastBase = 3;
  runner->baseDistance[0] = 0.5f;  // home
  Audio_AddListener(list_, TagOutEventListener_Instance());
  Clear();
  // The row takes the play statistics' last out at second: the out's
  // event names that base (they record it before the listener hears it).
  EXPECT_EQ(Hear(EVT_PLAYER_OUT, 9, 2).claim, AUDIO_CLAIM_LINE);
  // Number 23 has no name clip: his number is spoken, then the line.
  EXPECT_EQ(Spoken(), (std::vector<i32>{COMMENT_UNIFORM_CLIP_BASE + 23, First(7890)}));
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
  // A runner on first, no run on the play, no throw, nobody out, the
  // shortstop (position 6) stopped the ball.
  for (GStatsBaseSlot& slot : gGameStats.bases) slot = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
  gGameStats.bases[0].base = 1;
  std::memset(GStats_GetTeamBlock(0)->innings, 0, sizeof GStats_GetTeamBlock(0)->innings);
  Player* fielder = Put(&fielding_, 6, 5);
  Put(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  DivingCatchFollowup* f = DivingCatchFollowup_Instance(0);
  f->Arm(fielder, 0x01, 555);
  Audio_AddListener(list_, f);
  Comment_RememberPlayed(556);
  EXPECT_EQ(Hear(EVT_RUNNER_BASE_DELAYED, 7, 2).claim, 0) << "another line spoke since";
  EXPECT_EQ(Spoken(), (std::vector<i32>{556}));
  EXPECT_TRUE(Audio_HasListener(list_, f));
  Comment_RememberPlayed(555);
  EXPECT_EQ(Hear(EVT_RUNNER_BASE_DELAYED, 7, 2).claim, AUDIO_CLAIM_LINE);
  EXPECT_EQ(Spoken(), (std::vector<i32>{556, 555, First(7955)}));
  EXPECT_EQ(Comment_GetLastCategory(), 22);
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
  Quiet();
  Hear(EVT_PLAYER_OUT, 7, 1);
  EXPECT_FALSE(Audio_HasListener(list_, f));
  EXPECT_TRUE(Spoken().empty());
  EXPECT_FALSE(Voice_IsPlaying(Comment_GetSpeechVoice()));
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
    EXPECT_EQ(list_->count, 3u) << c.clip << " " << c.voice;  // with the play statistics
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
