// The start of a pitch: the talk-topic sequence, the queue's thinning, the
// per-play listeners, the announcer cue chooser and the pitcher-set lines.
#include "base/rand.h"
#include "commentary/pitch_start.h"
#include "commentary/selectors.h"
#include "selector_fixture.h"
#include "sound/comment_listeners.h"
#include "sound/playstats.h"

namespace {

using commenttest::SelectorTest;
using Strings = std::vector<std::string>;

// Pins down the step rule on a four-bit cycle with the start check kept out of the way. The mask
// follows from the topic count, so 13 topics give 12 and a lone topic gives 0.
TEST(TalkTopic, TapMaskTwelveRunsItsFifteenValues) {
  EXPECT_EQ(TalkTopic_TapMask(13), 12);
  EXPECT_EQ(TalkTopic_TapMask(1), 0);
  EXPECT_EQ(TalkTopic_TapMask(3), 3);
  TalkTopicSequence s = {15, 12, 99, 1};  // a start value never met: the raw cycle
  std::vector<i32> values;
  // Each value is noted before the step, and sixteen are taken from a cycle of fifteen, so the
  // list has to end on the 1 it began with.
  for (i32 i = 0; i < 16; ++i) {
    values.push_back(s.current);
    TalkTopic_Step(&s);
  }
  // An even value is halved. An odd one is halved, loses its remainder and is xored with the mask:
  // 1 gives 0 ^ 12 = 12, 3 gives 1 ^ 12 = 13, and 12 simply gives 6.
  EXPECT_EQ(values, (std::vector<i32>{1, 12, 6, 3, 13, 10, 5, 14, 7, 15, 11, 9, 8, 4, 2, 1}));
}

TEST(TalkTopic, ThirteenTopicsFromStartFiveThenARestartAtSeven) {
  // The generator and the sequence are both global, so they are put back at the end for the tests
  // that follow.
  const u64 saved = Lib_RandGetState();
  const TalkTopicSequence savedSequence = gTalkTopicSequence;
  gTalkTopicSequence = {13, 12, 5, 5};
  // Find a generator state whose next draw modulo 13 is 7.
  u64 state = 0;
  for (;; ++state) {
    Lib_RandSetState(state);
    if (Lib_Rand() % 13 == 7) break;
  }
  // The search used up the draw it found, so the state is set again and the restart meets the 7.
  Lib_RandSetState(state);
  std::vector<i32> topics;
  for (i32 i = 0; i < 13; ++i) topics.push_back(Comment_NextTalkTopic());
  // The first eleven topics are the raw cycle from 5, each plus one, with 14 and 15 passed over:
  // 5, 7, 11, 9 become 6, 8, 12, 10.
  EXPECT_EQ(topics, (std::vector<i32>{6, 8, 12, 10, 9, 5, 3, 2, 13, 7, 4, 13, 1}));
  // The restart writes its draw to both fields, the place to stop at and the place to go on from.
  EXPECT_EQ(gTalkTopicSequence.start, 7);
  EXPECT_EQ(gTalkTopicSequence.current, 7);
  gTalkTopicSequence = savedSequence;
  Lib_RandSetState(saved);
}

using PitchStart = SelectorTest;

// With a plate appearance on record the start of a play cuts three queued clips to the last one.
// With none the queue stays whole and the oldest clip is heard first.
TEST_F(PitchStart, TheQueueKeepsItsNewestOnceABatterHasComeUp) {
  for (u8 n : {u8{1}, u8{0}}) {
    PlateAppearances(0, 1, n);
    Quiet();
    Comment_PlayClip(7801, 2, 1.0f);
    Comment_PlayClip(7802, 2, 1.0f);
    Comment_PlayClip(7803, 2, 1.0f);
    Comment_StartPlay();
    EXPECT_EQ(Comment_GetQueueCount(), n ? 1 : 3) << "plate appearances " << int{n};
    EXPECT_EQ(Said().front(), n ? "C7803" : "C7801") << "plate appearances " << int{n};
  }
}

TEST_F(PitchStart, AfterASetUpThePlayListenersAreAttached) {
  AudioListenerList* list = Audio_GetListenerList();
  // Emptied first, so a listener left from earlier cannot make the checks below pass.
  Audio_ResetListenerCount(list);
  Comment_StartPlay();
  Comment_OnPitchStart();
  EXPECT_TRUE(Audio_HasListener(list, PlayStats_Instance()));
  EXPECT_TRUE(Audio_HasListener(list, TagOutEventListener_Instance()));
  EXPECT_FALSE(Audio_HasListener(list, CrowdCheerListener_Instance())) << "built, not attached";
  EXPECT_GE(gTalkTopic, 1);
  EXPECT_LE(gTalkTopic, 13);
}

TEST_F(PitchStart, TheSnapshotAndTheSituationLineOfAQuietPitch) {
  // Bit 0 is first base and bit 2 is third, so 5 puts runners on the corners. Runner slots go by
  // base less one, which is why entry 1 must be null.
  Bases(5);
  gGame.outs = 1;
  Runs(0, 1, 2);
  Player* onFirst = Runner(1);
  // Set to 1 so that the 0 expected below proves the pitch start clears it.
  gCommentPitchNotes.pitcherSetNote = 1;
  gTalkTopic = 4;
  gSilenceClock = 6.0f;
  PlayCmts_Instance()->state[0] = 0;
  Comment_OnPitchStart();
  EXPECT_EQ(gCommentPitchNotes.runsAtStart, 2u);
  EXPECT_EQ(gCommentPitchNotes.baseStateAtStart, 5);
  EXPECT_EQ(gCommentPitchNotes.outsAtStart, 1);
  EXPECT_EQ(gCommentPitchNotes.runnersAtStart[0], onFirst);
  EXPECT_EQ(gCommentPitchNotes.runnersAtStart[1], nullptr);
  EXPECT_EQ(gCommentPitchNotes.pitcherSetNote, 0);
  EXPECT_EQ(gCommentPitchNotes.throws.open, 1);
  EXPECT_EQ(Lines(), (Strings{"L1900"})) << "first and third, one out";
  EXPECT_TRUE(Audio_HasListener(Audio_GetListenerList(), PlayCmts_Instance()));
  // Once attached for the play, no second line.
  Comment_OnPitchStart();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PitchStart, TheAnnouncerCueIsNeverFound) {
  const struct { i32 inning, half; u32 bases; } cases[] = {{9, 1, 7}, {6, 0, 2}, {1, 0, 0}, {8, 1, 4}, {12, 1, 3}};
  Player* batter = Put(&batting_, 3, FIELDSLOT_BATTER);
  (void)batter;
  for (const auto& c : cases) {
    gGame.inning = c.inning;
    gGame.half = c.half;
    Bases(c.bases);
    EXPECT_EQ(Comment_ChooseAnnouncerCue(), -1) << c.inning << " " << c.half << " " << c.bases;
  }
  // The chooser's -1 is not the lookup's doing: a list holding key 5 yields 50. Keys must match
  // exactly, so 4 finds nothing between 2 and 5, and index 3 is already past three entries.
  CueEntry entries[3] = {{2, 20}, {5, 50}, {9, 90}};
  const CueList list = {entries, 3};
  EXPECT_EQ(CueList_Find(&list, 5), 50);
  EXPECT_EQ(CueList_Find(&list, 4), -1);
  EXPECT_EQ(CueList_At(&list, 3), nullptr);
}

TEST_F(PitchStart, PitcherSetLines) {
  struct Case {
    u8 topic;
    i32 balls, strikes, outs;
    u32 bases;
    i32 strikeFlag;
    u64 draw;  // the generator state before the call
    Strings lines;
  };
  // A state whose first draw modulo 3 is not 2 (table B) and one where it is.
  u64 tableB = 0, tableA = 0;
  // The search starts at 1 so that 0 can mean not found yet for both tables.
  for (u64 s = 1; tableA == 0 || tableB == 0; ++s) {
    Lib_RandSetState(s);
    (Lib_Rand() % 3 == 2 ? tableA : tableB) = s;
  }
  const Case cases[] = {
      {3, 1, 1, 0, 0, 0, tableB, {}},
      {7, 0, 0, 0, 0, 0, tableB, {"L3129"}},
      {9, 3, 2, 2, 2, 1, tableB, {"L3199"}},
      {11, 3, 2, 2, 3, 0, tableB, {"L3205"}},
      {12, 3, 2, 2, 1, 0, tableB, {"L3202"}},
      {7, 0, 2, 0, 0, 0, tableB, {}},
      {7, 0, 2, 0, 0, 0, tableA, {}},
      {7, 2, 1, 0, 0, 0, tableA, {"L4216"}},
      {7, 1, 1, 0, 1, 1, tableB, {"L3154"}},
  };
  for (const Case& c : cases) {
    Quiet();
    gTalkTopic = c.topic;
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.outs = c.outs;
    Bases(c.bases);
    gLastCallWasStrike = c.strikeFlag;
    // Cleared for each row, so the 1 checked afterwards comes from this call.
    gCommentPitchNotes.pitcherSetNote = 0;
    // Seeded last, straight before the call, so the selector's first draw is the one the row was
    // chosen for.
    Lib_RandSetState(c.draw);
    CommentSel_OnPitcherSet();
    EXPECT_EQ(gCommentPitchNotes.pitcherSetNote, 1);
    EXPECT_EQ(Lines(), c.lines) << "topic " << int{c.topic} << " " << c.balls << "-" << c.strikes;
  }
}

}  // namespace
