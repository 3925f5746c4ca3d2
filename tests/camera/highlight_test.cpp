// The highlight log and the automatic replay choice: the listener's entries,
// the log's pair searches at their edges, each situation rule on a small
// log, the home-run choice, the draws of the remarkable-hit search, the
// pending replay with its suppression and the full log.
#include <vector>

#include "base/event.h"
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay.h"
#include "game/game_fixture.h"
#include "play/roles.h"

namespace {

// Builds small logs of kinds and frames by hand, runs the pair search or a chooser on them, and
// checks the pending replay, the marks and the followed figure that come out. The listener tests
// go the other way: they post events and read the log. The replay buffer, the log, the script
// state and the random generator are shared globals, so the tables that run the listener or a
// chooser call SetUp again for each case. Figures and log entries have to be put in after that
// call, since it starts from an empty state.
struct Moment {
  u8 kind;
  i32 frame;
};

class HighlightTest : public GameTest {
 protected:
  // Also runs in the middle of a test, without a TearDown, so it has to overwrite what a former
  // case left in the buffer, the log and the script state. Zeroing the script state also makes 0
  // the value of a mark that was not set, which the home-run cases rely on.
  void SetUp() override {
    GameTest::SetUp();
    ActionReplay_Init();
    buffer_ = Replay_GetBuffer();
    ASSERT_NE(buffer_, nullptr);
    gGame.stepInProgress = 1;  // the choice runs inside the game's step
    Ring(1000);
    gGame.playState = PLAYSTATE_PITCH_SETUP;
    ActionReplay_ResetLog();
    *ActionReplay_GetScriptState() = ReplayScriptState{};
  }
  void TearDown() override {
    buffer_->recording = 0;
    gGame.stepInProgress = 0;
    GameTest::TearDown();
  }
  // A finished recording of frames 0 .. n - 1, available for a replay.
  void Ring(i32 n) {
    buffer_->recording = 0;
    buffer_->frameCount = n;
    for (i32 i = 0; i < n && i < REPLAY_RING_FRAMES; ++i) buffer_->frames[i].frameNumber = i;
    Replay_SetAvailable();
  }
  static void Log(const std::vector<Moment>& moments) {
    HighlightLog* log = ActionReplay_GetLog();
    log->count = 0;
    for (const Moment& m : moments) {
      HighlightLogEntry& e = log->entries[log->count++];
      // The frame doubles as the x coordinate, so a captured position tells which entry it was
      // taken from: an entry at frame 300 gives x 300.
      e = HighlightLogEntry{m.kind, m.frame, {static_cast<f32>(m.frame), 1.0f, 2.0f}, nullptr};
    }
  }
  // The listener's entry for one event while recording at frame 77.
  void Post(u8 code, u32 a, u32 b) {
    // Recording is on only around the one event, and the count of 77 is what the entry gets as its
    // frame. It replaces the count set by Ring, so a choice made afterwards would need the ring
    // laid again.
    buffer_->recording = 1;
    buffer_->frameCount = 77;
    Event_Post(code, a, b);
    buffer_->recording = 0;
  }
  static const HighlightLog& TheLog() { return *ActionReplay_GetLog(); }
  static i32 Mark(int n) { return ActionReplay_GetScriptState()->marks[n]; }

  ReplayBuffer* buffer_ = nullptr;
};

TEST_F(HighlightTest, CatchesAreLoggedByTheCatchersAction) {
  struct Case {
    u16 action;
    u32 b;
    i32 kind;  // -1: no entry
  };
  // The second argument matters as well as the action: 211 is logged with 0 and refused with 1,
  // while 209 and 147 are logged with 4. Actions 210 and 0 show that a catch event alone is not
  // enough.
  const Case cases[] = {{211, 0, HL_CATCH},       {209, 4, HL_CATCH},       {141, 0, HL_CATCH},
                        {245, 0, HL_CATCH_WALL},  {177, 0, HL_CATCH_177},   {147, 4, HL_CATCH_147},
                        {210, 0, -1},             {0, 0, -1},               {211, 1, -1}};
  for (const Case& c : cases) {
    SetUp();
    PlaceInSlot(FIELDSLOT_CENTER_FIELD, CharTest_Create(1, c.action, 0));
    gBall.position = Vec3{120.0f, 250.0f, 8.0f};
    Post(EVT_FLY_CAUGHT, FIELDSLOT_CENTER_FIELD, c.b);
    if (c.kind < 0) {
      EXPECT_EQ(TheLog().count, 0) << c.action;
    } else {
      ASSERT_EQ(TheLog().count, 1) << c.action;
      const HighlightLogEntry& e = TheLog().entries[0];
      EXPECT_EQ(e.kind, c.kind) << c.action;
      EXPECT_EQ(e.frame, 77);
      EXPECT_EQ(e.position[0], 120.0f);
      EXPECT_EQ(e.position[1], 250.0f);
      // The height is dropped while x and y are kept: a ball at 120, 250, 8 is logged at 120, 250,
      // 0.
      EXPECT_EQ(e.position[2], 0.0f);
    }
  }
}

TEST_F(HighlightTest, TheListenerTakesOnlyWhatItMayWhenItMay) {
  // Not recording: only the commentary's judgement, without a frame.
  Event_Post(EVT_BAT_CONTACT, 0, 0);
  EXPECT_EQ(TheLog().count, 0);
  Event_Post(67, 0, 0);
  ASSERT_EQ(TheLog().count, 1);
  EXPECT_EQ(TheLog().entries[0].kind, HL_REMARKABLE);
  EXPECT_EQ(TheLog().entries[0].frame, -1);
  // Outs at the bases, the home-run call, the first lead-in only.
  Post(EVT_OUT_AT_BASE, 4, 0);
  Post(EVT_OUT_AT_BASE, 5, 0);
  Post(EVT_BALL_CALL, 2, 0);
  Post(EVT_BALL_CALL, 0, 4);
  Post(EVT_BALL_CALL, 0, 2);
  Post(123, 0, 0);
  Post(123, 0, 0);
  Post(118, 0, 0);
  // Eight posts add four entries after the judgement already there, so comparing the whole list
  // also proves that refused and repeated events left nothing and that the log keeps the posting
  // order.
  const std::vector<u8> kinds = {HL_REMARKABLE, HL_OUT_AT_HOME, HL_HOME_RUN_CALL, HL_WALL_HIT, HL_ANIM_LEAD_IN};
  std::vector<u8> got;
  for (i32 i = 0; i < TheLog().count; ++i) got.push_back(TheLog().entries[i].kind);
  EXPECT_EQ(got, kinds);
  // While an action replay plays back, nothing is taken.
  ActionReplay_GetScriptState()->playing = 1;
  Post(90, 0, 0);
  Post(EVT_BAT_CONTACT, 0, 0);
  EXPECT_EQ(TheLog().count, 5);
  ActionReplay_GetScriptState()->playing = 0;
  // A full log ignores further events.
  for (int i = 0; i < 200; ++i) Post(EVT_BAT_CONTACT, 0, 0);
  EXPECT_EQ(TheLog().count, HIGHLIGHT_LOG_SIZE);
  // A new pitch empties it.
  ActionReplay_ResetLog();
  EXPECT_EQ(TheLog().count, 0);
  // Entry 5 was filled by the loop above, so this shows the reset wiping the entries themselves
  // and not just the count.
  EXPECT_EQ(TheLog().entries[5].kind, HIGHLIGHT_NONE);
  EXPECT_EQ(TheLog().entries[5].frame, -1);
}

TEST_F(HighlightTest, PairSearchesAtTheirEdges) {
  struct Case {
    const char* what;
    std::vector<Moment> log;
    HighlightSearch search;
    // Picks whose frame the search answers with: true gives the partner's, false the primary's.
    // For the pick-up at 100 and the out at 340, true answers 340.
    bool partner;
    std::vector<i32> frames;  // successive answers until -1
  };
  // The limits are inclusive and belong to the search: 90 frames pass for the close play and 91 do
  // not, 15 pass for the bang-bang play and 16 do not. The pick-up pair counts in either order,
  // but the double play needs the out at second first, so first at 100 and second at 200 find
  // nothing.
  const Case cases[] = {
      {"pick-up and out at first 240 apart", {{HL_ANIM_PICK_UP, 100}, {HL_OUT_AT_FIRST, 340}}, HS_PICKUP_OUT_FIRST,
       true, {340}},
      {"250 apart", {{HL_ANIM_PICK_UP, 100}, {HL_OUT_AT_FIRST, 350}}, HS_PICKUP_OUT_FIRST, true, {}},
      {"partner before its primary", {{HL_OUT_AT_FIRST, 100}, {HL_ANIM_PICK_UP, 200}}, HS_PICKUP_OUT_FIRST, true,
       {100}},
      {"no partner", {{HL_ANIM_PICK_UP, 100}, {HL_OUT_AT_SECOND, 120}}, HS_PICKUP_OUT_FIRST, false, {}},
      {"two primaries, one partner", {{HL_ANIM_PICK_UP, 100}, {HL_ANIM_PICK_UP, 150}, {HL_OUT_AT_FIRST, 200}},
       HS_PICKUP_OUT_FIRST, false, {100, 150}},
      {"bang-bang 15 apart", {{HL_OUT_AT_FIRST, 300}, {HL_ANIM_STRETCH, 315}}, HS_BANG_BANG_FIRST, false, {300}},
      {"bang-bang 16 apart", {{HL_OUT_AT_FIRST, 300}, {HL_ANIM_STRETCH, 316}}, HS_BANG_BANG_FIRST, false, {}},
      {"close play 90 apart", {{HL_ANIM_SLIDE, 210}, {HL_OUT_AT_HOME, 300}}, HS_CLOSE_HOME, false, {300}},
      {"close play 91 apart", {{HL_ANIM_SLIDE, 209}, {HL_OUT_AT_HOME, 300}}, HS_CLOSE_HOME, false, {}},
      {"double play needs the later out", {{HL_OUT_AT_FIRST, 100}, {HL_OUT_AT_SECOND, 200}}, HS_DOUBLE_PLAY_SECOND,
       false, {}},
      {"lead-in before contact", {{HL_ANIM_LEAD_IN, 50}, {HL_BAT_CONTACT, 100}}, HS_HOME_RUN_LEAD_IN, true, {50}},
  };
  for (const Case& c : cases) {
    Log(c.log);
    std::vector<i32> got;
    // Carries the place in the log from one call to the next. With pick-ups at 100 and 150 the
    // calls answer 100, then 150, then -1. Each new log has to start again from 0.
    i32 cursor = 0;
    // The limit of ten answers ends the loop if a search ever stops moving its cursor, so the test
    // fails instead of hanging.
    for (i32 f = Highlight_FindPair(TheLog(), c.search, c.partner, &cursor, nullptr); f != -1 && got.size() < 10;
         f = Highlight_FindPair(TheLog(), c.search, c.partner, &cursor, nullptr))
      got.push_back(f);
    EXPECT_EQ(got, c.frames) << c.what;
  }
}

TEST_F(HighlightTest, EachRuleGivesItsReplay) {
  struct Case {
    int rule;
    std::vector<Moment> log;
    i32 idLo, idHi, kind;
    std::vector<std::pair<int, i32>> marks;
    int anchor;  // -1: none; holds the first entry's position
  };
  // Take rule 3: a pick-up at 300 and an out at home at 400 give replay 10 of kind 11, marks 7 =
  // 300 and 4 = 400, and position 5 from the pick-up. Rules 9 and 11 share replay and kind and
  // differ in the base's mark, 2 or 3. The broken bat at 990 is accepted with only nine frames
  // after it.
  const Case cases[] = {
      {1, {{HL_ANIM_BLOCK, 400}}, 12, 12, 6, {{5, 400}}, -1},
      {2, {{HL_OUT_AT_HOME, 300}, {HL_OUT_AT_FIRST, 500}}, 13, 13, 1, {{4, 300}, {1, 500}}, -1},
      {3, {{HL_ANIM_PICK_UP, 300}, {HL_OUT_AT_HOME, 400}}, 10, 10, 11, {{7, 300}, {4, 400}}, 5},
      {4, {{HL_OUT_AT_SECOND, 300}, {HL_OUT_AT_FIRST, 400}}, 14, 14, 0, {{2, 300}, {1, 400}}, 14},
      {5, {{HL_ANIM_PICK_UP, 300}, {HL_OUT_AT_FIRST, 400}}, 7, 7, 8, {{7, 300}, {1, 400}}, 5},
      {6, {{HL_OUT_AT_HOME, 300}, {HL_ANIM_SLIDE, 320}}, 6, 6, 5, {{4, 300}}, -1},
      {7, {{HL_OUT_AT_FIRST, 300}, {HL_ANIM_STRETCH, 305}}, 3, 5, 2, {{1, 300}}, -1},
      {8, {{HL_CATCH, 300}}, 24, 26, 7, {{0, 300}}, 6},
      {9, {{HL_ANIM_PICK_UP, 300}, {HL_OUT_AT_SECOND, 400}}, 9, 9, 10, {{7, 300}, {2, 400}}, 5},
      {10, {{HL_OUT_AT_SECOND, 300}, {HL_ANIM_SLIDE, 320}}, 2, 2, 3, {{2, 300}}, 14},
      {11, {{HL_ANIM_PICK_UP, 300}, {HL_OUT_AT_THIRD, 400}}, 9, 9, 10, {{7, 300}, {3, 400}}, 5},
      {12, {{HL_OUT_AT_THIRD, 300}, {HL_ANIM_SLIDE, 320}}, 1, 1, 4, {{3, 300}}, 15},
      {13, {{HL_CATCH_177, 300}}, 32, 32, 17, {{13, 300}}, 9},
      {14, {{HL_CATCH_WALL, 300}}, 29, 29, 16, {{12, 300}}, 10},
      {15, {{HL_CATCH_147, 300}}, 31, 31, 18, {{14, 300}}, 11},
      {16, {{HL_ANIM_REACTION, 300}}, 33, 33, 19, {{17, 300}}, -1},
      {18, {{HL_BAT_BROKE, 990}}, 43, 44, 21, {{10, 990}}, -1},
      {19, {{HL_ANIM_WALL_LEAP, 300}}, 11, 11, 14, {{6, 300}}, 4},
  };
  for (const Case& c : cases) {
    SetUp();
    CharBody picker{};
    Log(c.log);
    // Set after Log, which writes a null character. Each case gets one, so a rule that follows
    // nobody is shown to leave the pointer null even with a figure at hand.
    ActionReplay_GetLog()->entries[0].character = &picker;
    ActionReplay_ChooseReplayAfterPlay();
    const PendingReplay* p = ActionReplay_GetPending();
    ASSERT_NE(p, nullptr) << "rule " << c.rule;
    EXPECT_GE(p->replayId, c.idLo) << "rule " << c.rule;
    EXPECT_LE(p->replayId, c.idHi) << "rule " << c.rule;
    EXPECT_EQ(p->kind, c.kind) << "rule " << c.rule;
    for (const auto& [mark, frame] : c.marks) EXPECT_EQ(Mark(mark), frame) << "rule " << c.rule << " mark " << mark;
    if (c.anchor >= 0) {
      Vec3 anchor{};
      ActionReplay_GetCapturedPosition(&anchor, static_cast<i8>(c.anchor));
      EXPECT_EQ(anchor.x, static_cast<f32>(c.log[0].frame)) << c.rule;
    }
    const bool follows = c.rule == 3 || c.rule == 5 || c.rule == 9 || c.rule == 11;
    EXPECT_EQ(ActionReplay_GetScriptState()->followed, follows ? &picker : nullptr) << "rule " << c.rule;
  }
}

TEST_F(HighlightTest, RollsDecideAtTheRecordingsEnds) {
  struct Case {
    const char* what;
    std::vector<Moment> log;
    bool pending;
  };
  // Frames 0-999: a double play home to first needs its out at first 21
  // frames or more before frame 999, and its out at home more than 50
  // frames after frame 0.
  const Case cases[] = {
      {"out at first 20 before the end", {{HL_OUT_AT_HOME, 300}, {HL_OUT_AT_FIRST, 979}}, false},
      {"21 before the end", {{HL_OUT_AT_HOME, 300}, {HL_OUT_AT_FIRST, 978}}, true},
      {"out at home at the pre-roll", {{HL_OUT_AT_HOME, 30}, {HL_OUT_AT_FIRST, 500}}, false},
      {"a block too near the start", {{HL_ANIM_BLOCK, 15}}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Log(c.log);
    ActionReplay_ChooseReplayAfterPlay();
    EXPECT_EQ(ActionReplay_IsPending(), c.pending ? 1 : 0) << c.what;
  }
  // Frame 979 passes once the recording runs two frames longer.
  SetUp();
  // Comes after SetUp, which lays its own 1000 frames. With 1001 the last frame is 1000, so the
  // out at 979 is now 21 frames before it and the same log gives its replay.
  Ring(1001);
  Log(cases[0].log);
  ActionReplay_ChooseReplayAfterPlay();
  ASSERT_NE(ActionReplay_GetPending(), nullptr);
  EXPECT_EQ(ActionReplay_GetPending()->replayId, 13);
}

TEST_F(HighlightTest, TheRemarkableHitSearchDrawsOnEveryCall) {
  struct Case {
    const char* what;
    std::vector<Moment> log;
    int expectDraws;  // at least
  };
  // No rule before it matches; each call of its search draws, the last
  // one at the end of the log too.
  const Case cases[] = {
      {"empty log", {}, 1},
      {"contact without the judgement", {{HL_BAT_CONTACT, 300}}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Log(c.log);
    Game_SeedRandom(5);
    const i32 before = Game_GetRandomPosition();
    ActionReplay_ChooseReplayAfterPlay();
    // Compared exactly, because one draw more or less would shift the later random results of the
    // same seed.
    EXPECT_EQ(Game_GetRandomPosition() - before, c.expectDraws) << c.what;
    EXPECT_EQ(ActionReplay_IsPending(), 0) << c.what;
  }
  // With the judgement: the draw decides, and a match takes a second draw
  // for the replay id.
  int matched = 0;
  for (i32 seed = 1; seed <= 20; ++seed) {
    SetUp();
    Log({{HL_BAT_CONTACT, 300}, {HL_REMARKABLE, -1}});
    Game_SeedRandom(seed);
    const i32 before = Game_GetRandomPosition();
    ActionReplay_ChooseReplayAfterPlay();
    if (ActionReplay_IsPending()) {
      ++matched;
      EXPECT_EQ(ActionReplay_GetPending()->kind, 15);
      EXPECT_EQ(Mark(10), 300);
      EXPECT_EQ(Game_GetRandomPosition() - before, 2) << seed;
    } else {
      EXPECT_GE(Game_GetRandomPosition() - before, 1) << seed;
    }
  }
  // Some seeds must match and some must not, or the result would not depend on the draw. Fixed
  // seeds make the outcome repeatable.
  EXPECT_GT(matched, 0);
  EXPECT_LT(matched, 20);
}

TEST_F(HighlightTest, TheHomeRunReplay) {
  struct Case {
    const char* what;
    std::vector<Moment> log;
    int trot;
    bool pending;
    i32 lo, hi;
    i32 mark9, mark10, mark11;
  };
  // In the first case mark 9 takes the call at 600, mark 10 the later of the two contacts, 300,
  // and mark 11 the lead-in at 100. The conditions fail separately: a call at 949 is too close to
  // frame 999 and is not marked, yet the contact's mark stays, while a lead-in at 45 loses only
  // its own mark and the replay is still made. The trot word moves the ids from 35-42 to 16-23.
  const Case cases[] = {
      {"lead-in, two contacts, the call", {{HL_ANIM_LEAD_IN, 100}, {HL_BAT_CONTACT, 200}, {HL_BAT_CONTACT, 300},
        {HL_HOME_RUN_CALL, 600}}, 0, true, 35, 42, 600, 300, 100},
      {"with the trot word", {{HL_BAT_CONTACT, 300}, {HL_HOME_RUN_CALL, 600}}, 1, true, 16, 23, 600, 300, 0},
      {"a call inside the post-roll", {{HL_BAT_CONTACT, 300}, {HL_HOME_RUN_CALL, 949}}, 0, false, 0, 0, 0, 300, 0},
      {"no contact", {{HL_HOME_RUN_CALL, 600}}, 0, false, 0, 0, 0, 0, 0},
      {"lead-in within the pre-roll", {{HL_ANIM_LEAD_IN, 45}, {HL_BAT_CONTACT, 300}, {HL_HOME_RUN_CALL, 600}}, 0, true,
       35, 42, 600, 300, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* batter = PlaceInSlot(FIELDSLOT_BATTER, CharTest_Create(1, 105, 0));
    batter->runner->homeRunTrot = c.trot;
    Log(c.log);
    ActionReplay_ChooseHomeRunReplay();
    EXPECT_EQ(ActionReplay_IsPending(), c.pending ? 1 : 0) << c.what;
    EXPECT_EQ(ActionReplay_GetScriptState()->homeRunReplay, c.pending ? 1 : 0) << c.what;
    if (c.pending) {
      EXPECT_GE(ActionReplay_GetPending()->replayId, c.lo) << c.what;
      EXPECT_LE(ActionReplay_GetPending()->replayId, c.hi) << c.what;
      EXPECT_EQ(ActionReplay_GetPending()->kind, 12) << c.what;
      EXPECT_EQ(batter->runner->homeRunTrot, 0) << c.what << ": the word is cleared";
    }
    EXPECT_EQ(Mark(9), c.mark9) << c.what;
    EXPECT_EQ(Mark(10), c.mark10) << c.what;
    EXPECT_EQ(Mark(11), c.mark11) << c.what;
  }
}

TEST_F(HighlightTest, StartingAndDroppingAReplay) {
  // No replay available: nothing pending.
  Replay_ClearAvailable();
  EXPECT_EQ(ActionReplay_Start(3, 2), 0);
  EXPECT_EQ(ActionReplay_IsPending(), 0);
  Replay_SetAvailable();
  // A return of 1 does not mean that a replay is pending: id 45 gives 1 and leaves none, so
  // IsPending has to be asked.
  EXPECT_EQ(ActionReplay_Start(45, 2), 1);
  EXPECT_EQ(ActionReplay_IsPending(), 0) << "ids past the script table make none";
  EXPECT_EQ(ActionReplay_Start(44, 21), 1);
  EXPECT_EQ(ActionReplay_IsPending(), 1);
  // Suppressed: the next start drops its replay and takes the flag.
  ActionReplay_SuppressNext();
  // Replay 44 is still pending at this point, so the 0 below shows that a suppressed start also
  // discards the one waiting from before.
  ActionReplay_Start(3, 2);
  EXPECT_EQ(ActionReplay_IsPending(), 0);
  ActionReplay_Start(3, 2);
  EXPECT_EQ(ActionReplay_IsPending(), 1);
  // Quick Play and Ziv Azuz choose nothing.
  for (int which = 0; which < 2; ++which) {
    SetUp();
    if (which == 0) SetQuickPlay(options, 1, 0);
    if (which == 1) settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
    Log({{HL_CATCH, 300}});
    // In a normal game the same catch gives a replay with an id from 24 to 26. The unchanged
    // position shows that these modes leave the random sequence undisturbed.
    const i32 before = Game_GetRandomPosition();
    ActionReplay_ChooseReplayAfterPlay();
    EXPECT_EQ(ActionReplay_IsPending(), 0) << which;
    EXPECT_EQ(Game_GetRandomPosition(), before) << which << ": no draw";
  }
  // A pending injury notice drops the chosen replay, and the injury chooser runs.
  SetUp();
  Log({{HL_CATCH, 300}});
  static Player hurt{};
  HUD_PostInjuryNotice("Injured", "", &hurt, 0, 1);
  ActionReplay_ChooseHomeRunReplay();
  EXPECT_EQ(ActionReplay_IsPending(), 0);
  // Pre- and post-rolls past the table give 0.
  EXPECT_EQ(ActionReplay_GetPreRoll(21), 50);
  EXPECT_EQ(ActionReplay_GetPostRoll(6), 100);
  EXPECT_EQ(ActionReplay_GetPreRoll(22), 0);
  Vec3 anchor{};
  ActionReplay_GetCapturedPosition(&anchor, 1);
  EXPECT_EQ(anchor.x, 90.0f);
  ActionReplay_GetCapturedPosition(&anchor, 16);
  EXPECT_EQ(anchor.x, 0.0f);
}

}  // namespace
