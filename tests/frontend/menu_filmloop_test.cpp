// Film loops over the menus fixture's loop clip (states 0, 1 and 4), and
// the dialog box's generated tables.
#include <set>
#include <utility>

#include "frontend/filmloop.h"
#include "menu_host.h"

namespace {

// Drives the film-loop module through a real clip: the fixture gives it one loop record and a
// transition list, and the scripted host forwards the clip's filmLoopInfoRequest to
// FilmLoop_Update. A request made by a test therefore only takes effect in a later host.Step(),
// when the clip asks again. The last test needs neither clip nor host and only walks the dialog
// box's tables.
constexpr i32 kLoop = 0;

class FilmLoop : public MenuTest {
 protected:
  FilmLoopState loops_[2] = {};
  // Each row reads from, to, marker, play: the ways in from 0 have play 0, the ways back have play
  // 1. A negative from ends the list. There is no row for state 2 and none between 1 and 4, so
  // going from 1 to 4 has to pass through 0.
  const FilmLoopTransition transitions_[5] = {
      {0, 1, SYM_Lines1_In, 0, 0},
      {1, 0, SYM_Lines1_Out, 1, 0},
      {0, 4, SYM_Lines4_In, 0, 0},
      {4, 0, SYM_Lines4_Out, 1, 0},
      {-1, -1, 0, 0, 0},
  };
  void SetUp() override {
    MenuTest::SetUp();
    // This replaces the answer set by MenuTest::SetUp, so replies and namedReplies have no effect
    // in these tests.
    host.answer = [](const ScreenMessage& m) -> void* {
      if (m.kind != SYM_filmLoopInfoRequest || m.object != Flash_LookupSymbolId("Loop_Clip")) return nullptr;
      return FilmLoop_Update(kLoop, static_cast<FlashObjectRef*>(m.reply));
    };
    host.Request("menus");
    host.Step(2);
    Install(1);
  }
  void TearDown() override {
    // The module works on the fixture's own arrays, so they must be detached before this object is
    // destroyed.
    FilmLoop_SetTables(FilmLoopHook{nullptr}, nullptr, nullptr);
    MenuTest::TearDown();
  }
  void Install(u8 autoReturn) {
    loops_[0] = {0, autoReturn, 0, 0, Id("Loop_Clip"), 1, 1, 0, 0};
    // A negative id marks the end of the loop list.
    loops_[1] = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
    FilmLoop_SetTables(FilmLoopHook{nullptr}, loops_, transitions_);
  }
  static FlashSprite* Clip() { return HostTest_Clip("Loop_Clip"); }
  static i32 MarkerFrame(u16 marker) { return Flash_FindMarkerFrame(nullptr, marker, Clip()->character); }
};

TEST_F(FilmLoop, ARequestOfTheCurrentStateChangesNothing) {
  ASSERT_NE(Clip(), nullptr);
  const i32 frame = Clip()->currentFrame;
  FilmLoop_RequestState(kLoop, 0);
  host.Step(3);
  EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
  EXPECT_EQ(Clip()->currentFrame, frame);
  EXPECT_EQ(FilmLoop_IsIdle(kLoop), 1);
  EXPECT_NE(Clip()->flags & SPRITE_FROZEN, 0) << "frozen at rest";
}

// The state changes as soon as a way is taken, not when it ends: 0 is already reported while the
// clip still plays Lines4_Out. That is why the later request for 1 needs two steps, one spent
// waiting and one to start.
TEST_F(FilmLoop, AutoReturnPlaysTheWayBackOnTheNextUpdateAndAPlayingClipWaits) {
  FilmLoop_RequestState(kLoop, 4);
  EXPECT_EQ(Clip()->flags & SPRITE_FROZEN, 0) << "a request wakes a frozen loop";
  host.Step();
  EXPECT_EQ(FilmLoop_GetState(kLoop), 4);
  EXPECT_EQ(Clip()->currentFrame, MarkerFrame(SYM_Lines4_In)) << "caught up in the same frame";
  EXPECT_EQ(FilmLoop_IsSettled(kLoop), 0);
  host.Step();
  EXPECT_EQ(FilmLoop_GetRequest(kLoop), 0) << "settled in 4, it asks for 0";
  host.Step();
  EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
  EXPECT_EQ(Clip()->currentFrame, MarkerFrame(SYM_Lines4_Out));
  EXPECT_NE(Clip()->flags & SPRITE_PLAYING, 0);
  // Playing out: a new request waits until the clip stops at rest.
  FilmLoop_RequestState(kLoop, 1);
  host.Step();
  EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
  host.Step();  // back at rest, it takes the request
  EXPECT_EQ(FilmLoop_GetState(kLoop), 1);
  EXPECT_EQ(Clip()->currentFrame, MarkerFrame(SYM_Lines1_In));
}

TEST_F(FilmLoop, ARequestWithoutATransitionStaysPending) {
  FilmLoop_RequestState(kLoop, 2);
  host.Step(4);
  EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
  EXPECT_EQ(FilmLoop_GetRequest(kLoop), 2);
}

TEST_F(FilmLoop, ResetAllKeepsOrClearsRequestsAsAsked) {
  for (i32 clear : {0, 1}) {
    SCOPED_TRACE(clear);
    // Writing the record directly works because the module holds a pointer to it, which lets the
    // test set up a mid-move state without playing one.
    loops_[0].state = 4;
    loops_[0].request = 1;
    loops_[0].countdown = 2;
    FilmLoop_ResetAll(clear);
    EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
    EXPECT_EQ(FilmLoop_IsSettled(kLoop), 1);
    EXPECT_EQ(FilmLoop_GetRequest(kLoop), clear ? 0 : 1);
  }
  loops_[0].resettable = 0;
  loops_[0].state = 4;
  FilmLoop_ResetAll(1);
  EXPECT_EQ(FilmLoop_GetState(kLoop), 4) << "only resettable loops";
}

TEST_F(FilmLoop, WithoutTablesTheGettersAnswer0AndRequestsDoNothing) {
  FilmLoop_SetTables(FilmLoopHook{nullptr}, nullptr, nullptr);
  FilmLoop_RequestState(kLoop, 4);
  FilmLoop_Restart(kLoop);
  EXPECT_EQ(FilmLoop_GetState(kLoop), 0);
  EXPECT_EQ(FilmLoop_GetRequest(kLoop), 0);
  // A loop at rest answers 1 here, so 0 tells a missing table from a loop resting in state 0.
  EXPECT_EQ(FilmLoop_IsSettled(kLoop), 0);
  EXPECT_EQ(FilmLoop_GetState(7), 0);
}

TEST(FilmLoopDialog, EveryMoveIsDirectAndNoStateGoesToItself) {
  const FilmLoopTransition* t = FilmLoop_DialogTransitions();
  std::set<std::pair<i32, i32>> moves;
  u32 n = 0;
  const FilmLoopTransition* threeToFive = nullptr;
  for (; t[n].from >= 0; ++n) {
    EXPECT_NE(t[n].from, t[n].to);
    EXPECT_TRUE(moves.insert({t[n].from, t[n].to}).second) << "one record a move";
    if (t[n].from == 3 && t[n].to == 5) threeToFive = &t[n];
    if (t[n].to == 0) {
      // The out markers must be consecutive symbols in state order: leaving state 3 expects
      // SYM_Lines1_Out + 2.
      EXPECT_EQ(t[n].marker, SYM_Lines1_Out + t[n].from - 1);
      EXPECT_EQ(t[n].play, 1);
    }
  }
  // The closing row is not counted in the constant.
  EXPECT_EQ(n, FILMLOOP_DIALOG_TRANSITIONS);
  ASSERT_NE(threeToFive, nullptr);
  EXPECT_EQ(threeToFive->marker, SYM_Lines5_In);
  EXPECT_EQ(threeToFive->play, 0);
  EXPECT_EQ(FilmLoop_DialogLoops()[0].clip, SYM_helpmenu);
  EXPECT_LT(FilmLoop_DialogLoops()[1].id, 0);
}

}  // namespace
