// The menu stack and transitions over the menus fixture: entering, leaving
// and going back, the queue, the back steps a short stack refuses, the
// glue that sets a clip's frame, and the stack's limit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "menu_host.h"
#include "platform/inputscript.h"
#include "platform/testhooks.h"

namespace {

// Walks the menus by confirming buttons or calling Screen_GotoMenu, then checks the stack, the
// screen log and the order of host messages. Each menu takes two stack entries, the menu itself
// and the button that was focused when it was left, so menuDepth is twice the number of menus. A
// goto only starts or queues a move; StepUntilHeld has to play it to the hold before Current()
// names the new menu. Tests that loop over cases reload the fixture each time to start from a
// fresh stack.
class MenuStack : public MenuTest {
 protected:
  // Confirms the focused button with cross and plays to the next hold.
  void Confirm() {
    Press(1, {PAD_BUTTON_CROSS});
    // A failure here returns only from this helper, so the tests check Current() themselves
    // afterwards.
    ASSERT_TRUE(StepUntilHeld());
  }
  // Focuses a button by name and confirms it.
  void ConfirmButton(const char* name) {
    // Stopping when the focus fails keeps Confirm from acting on whichever other button is
    // focused.
    ASSERT_EQ(Screen_FocusButtonByName(nullptr, Id(name)), 1) << name;
    Confirm();
  }
  bool Logged(const std::string& line) const {
    return std::find(screenLog.begin(), screenLog.end(), line) != screenLog.end();
  }
};

TEST_F(MenuStack, TheFirstIntroBecomesCurrentAndAsksForItsDefaultButton) {
  // The first intro asks with the menu current before it: none.
  host.answer = [](const ScreenMessage& m) -> void* {
    return m.kind == SYM_intDataRequest && m.object == 0 ? Screen_ReplyInt(Id("A_Two")) : nullptr;
  };
  LoadMenus();
  EXPECT_EQ(Count(SYM_firstOfScreen), 0u) << "only a named menu gets firstOfScreen";
  EXPECT_EQ(Count(SYM_startOfScreen), 1u);
  EXPECT_EQ(S()->menuDepth, 2);
  // The button half of the pair stays 0 until the menu is left through a button.
  EXPECT_EQ(S()->menuStack[1], 0u);
  EXPECT_EQ(Focused(), Id("A_Two"));
  EXPECT_EQ(S()->currentMenuFrameRef, SYM_NoWhere);
}

TEST_F(MenuStack, GotoTheCurrentMenuOrNoneDoesNothing) {
  LoadMenus();
  // The result 0 means the call was dropped. A back step that the stack is too short for returns 1
  // instead, so the result does not tell whether anything moves.
  EXPECT_EQ(Screen_GotoMenu(nullptr, Id("Menu_A")), 0);
  EXPECT_EQ(Screen_GotoMenu(nullptr, 0), 0);
  EXPECT_EQ(S()->transitionBusy, 0);
  EXPECT_EQ(S()->menuDepth, 2);
  EXPECT_EQ(S()->queuedMenu, 0);
}

TEST_F(MenuStack, WalkingForwardAndBackRestoresTheFocusThatLeftEachMenu) {
  LoadMenus();
  Confirm();  // A_Go, the topmost
  ASSERT_EQ(Current(), Id("Menu_B"));
  EXPECT_EQ(S()->menuDepth, 4);
  ConfirmButton("B_Cell_4_3");
  ASSERT_EQ(Current(), Id("Menu_C"));
  EXPECT_EQ(S()->menuDepth, 6);
  // Leaving B at depth 4 fills the second half of its pair, index 3, with the button that was
  // confirmed.
  EXPECT_EQ(S()->menuStack[3], Id("B_Cell_4_3"));
  // Offsets count back from the depth: 6 - 4 = 2 is B's menu entry, 6 - 6 = 0 is A's, and 6 - 5 =
  // 1 is the button saved for A.
  EXPECT_EQ(Screen_GetMenuStackEntry(-4), Id("Menu_B"));
  EXPECT_EQ(Screen_GetMenuStackEntry(-6), Id("Menu_A"));
  EXPECT_EQ(Screen_GetMenuStackEntry(-5), 0) << "a button name is no marker's frame";
  EXPECT_EQ(Screen_GetMenuStackEntry(0), 0);
  ConfirmButton("C_Back");
  ASSERT_EQ(Current(), Id("Menu_B"));
  Step();
  // The focus comes from the saved entry, not from the topmost-button rule, which would have
  // chosen another row.
  EXPECT_EQ(Focused(), Id("B_Cell_4_3"));
  EXPECT_EQ(S()->menuDepth, 4);
  Press(1, {PAD_BUTTON_TRIANGLE});  // key "b" on every button: back
  ASSERT_TRUE(StepUntilHeld());
  ASSERT_EQ(Current(), Id("Menu_A"));
  Step();
  EXPECT_EQ(Focused(), Id("A_Go"));
  // Neither step back went past the first menu, so the movie was never popped.
  EXPECT_FALSE(Logged("popMovie"));
  const std::vector<std::string> expected = {
      "screen step=2 set=ATTRACT start Menu_A(" + std::to_string(Id("Menu_A")) + ")",
      "focus A_Go",
  };
  ASSERT_GE(screenLog.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(screenLog.begin(), screenLog.begin() + 2), expected);
  EXPECT_TRUE(Logged("goto Menu_B"));
  EXPECT_TRUE(Logged("goto PreviousPage"));
}

TEST_F(MenuStack, EveryMenuThatBecomesCurrentIsTracedInTheGameLogWithItsStep) {
  const std::string path = ::testing::TempDir() + "menu_trace.log";
  // A log left by an earlier run would break the exact comparison of the whole text below.
  std::remove(path.c_str());
  ::setenv("VARDLE_TEST_GAME_LOG", path.c_str(), 1);
  // The trace prints the number given here, and MenuTest::Step does not advance it. Menu_A and
  // Menu_B are therefore both logged with 500, although many steps lie between them.
  Input_BeginStep(500);
  LoadMenus();
  Confirm();  // A_Go: Menu_B
  Input_BeginStep(501);
  ConfirmButton("B_Cell_4_3");  // Menu_C
  Input_BeginStep(502);
  Press(1, {PAD_BUTTON_TRIANGLE});  // back to Menu_B
  ASSERT_TRUE(StepUntilHeld());
  Screen_FocusButtonByName(nullptr, Id("A_Go"));  // no menu change: no line
  // The log is closed before it is read, so that all its lines are in the file.
  Host_TestGameLogClose();
  ::unsetenv("VARDLE_TEST_GAME_LOG");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "menu Menu_A step=500\n"
            "menu Menu_B step=500\n"
            "menu Menu_C step=501\n"
            "menu Menu_B step=502\n");
  // Without the log asked for, nothing is written.
  std::remove(path.c_str());
  // This is a real menu change, back to Menu_A, made with the variable unset; the deleted file
  // must not come back.
  Press(1, {PAD_BUTTON_TRIANGLE});
  ASSERT_TRUE(StepUntilHeld());
  ASSERT_EQ(Current(), Id("Menu_A"));
  EXPECT_FALSE(std::ifstream(path).good());
  // The step number is global, so it is set back for the tests that follow.
  Input_BeginStep(0);
}

TEST_F(MenuStack, AMenuChangeEndsTheOldScreenBeforeTheNextFrameStarts) {
  LoadMenus();
  const size_t mark = host.log.size();
  Confirm();
  std::vector<HostMessage> events;
  // The filter takes a range of symbol ids and so relies on the frame and screen messages having
  // neighbouring ids; other kinds are left out, which lets the checks below expect direct
  // neighbours.
  for (size_t i = mark; i < host.log.size(); ++i)
    if (host.log[i].kind >= SYM_startOfFrame && host.log[i].kind <= SYM_endOfScreen) events.push_back(host.log[i]);
  const auto end = std::find_if(events.begin(), events.end(), [](const HostMessage& m) { return m.kind == SYM_endOfScreen; });
  ASSERT_NE(end, events.end());
  EXPECT_EQ(end->object, Id("Menu_A"));
  // Each assertion comes before its element is read, and it also keeps the next offset from
  // running beyond the end of the vector.
  ASSERT_NE(end + 1, events.end());
  EXPECT_EQ((end + 1)->kind, SYM_startOfFrame);
  EXPECT_EQ((end + 1)->menu, 0) << "no menu is current between the two";
  ASSERT_NE(end + 2, events.end());
  EXPECT_EQ((end + 2)->kind, SYM_firstOfScreen);
  EXPECT_EQ((end + 2)->object, Id("Menu_B"));
  ASSERT_NE(end + 3, events.end());
  EXPECT_EQ((end + 3)->kind, SYM_startOfScreen);
  EXPECT_EQ((end + 3)->object, Id("Menu_B"));
}

TEST_F(MenuStack, AGotoDuringATransitionWaitsForItsHold) {
  struct Case {
    const char* what;
    const char* queued;
    const char* endsIn;
  } cases[] = {
      {"another menu is entered after the hold", "Menu_C", "Menu_C"},
      {"the menu being entered drops the request", "Menu_B", "Menu_B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMenus();
    Press(1, {PAD_BUTTON_CROSS});
    ASSERT_EQ(S()->transitionBusy, 1);
    // The result is 1 although the request is only queued: A_Go's move to Menu_B is still running.
    EXPECT_EQ(Screen_GotoMenu(nullptr, Id(c.queued)), 1);
    EXPECT_EQ(S()->queuedMenu, Id(c.queued));
    ASSERT_TRUE(StepUntilHeld());
    // StepUntilHeld stops at the first hold, which can be Menu_B with Menu_C still to come, so the
    // queued move gets a second wait.
    if (Current() != Id(c.endsIn)) {
      ASSERT_TRUE(StepUntilHeld());
    }
    EXPECT_EQ(Current(), Id(c.endsIn));
    EXPECT_EQ(S()->queuedMenu, 0);
    // Menu_C is entered on top of A and B, three pairs or 6, while the dropped request leaves A
    // and B, or 4.
    EXPECT_EQ(S()->menuDepth, std::string(c.endsIn) == "Menu_C" ? 6 : 4);
  }
}

TEST_F(MenuStack, BackStepsTheStackCannotTakeGoNowhere) {
  // Going back n pages needs n menus on the stack, a depth of at least 2n. One page passes with 2
  // and two pages with 4, but two pages fail with 2 and three pages fail with 4.
  struct Case {
    const char* what;
    int depth;  // 2: in A, 4: in B
    u16 target;
    bool moves;
  } cases[] = {
      {"one page back from the first menu", 2, SYM_PreviousPage, true},
      {"two pages back from the first menu", 2, SYM_TwoPagesBack, false},
      {"two pages back from the second", 4, SYM_TwoPagesBack, true},
      {"three pages back from the second", 4, SYM_ThreePagesBack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A popMovie line from an earlier case would otherwise satisfy the check at the end of this
    // one.
    screenLog.clear();
    LoadMenus();
    if (c.depth == 4) Confirm();
    const u16 before = Current();
    EXPECT_EQ(Screen_GotoMenu(nullptr, c.target), 1);
    EXPECT_EQ(S()->transitionBusy, c.moves ? 1 : 0);
    if (!c.moves) {
      EXPECT_EQ(S()->menuDepth, c.depth);
      // Ten more steps show that the refused request was not queued to run later.
      Step(10);
      EXPECT_EQ(Current(), before);
      continue;
    }
    // Every back step past the first menu ends at its intro with popMovie.
    const size_t mark = host.log.size();
    ASSERT_TRUE(StepUntilHeld());
    EXPECT_EQ(Current(), Id("Menu_A"));
    EXPECT_EQ(Count(SYM_popMovie, mark), 1u);
    EXPECT_TRUE(Logged("popMovie"));
    EXPECT_EQ(Screen_GetPendingFocus(), 0) << "no button is focused from the stack";
    EXPECT_EQ(S()->menuDepth, 2);
  }
}

TEST_F(MenuStack, AnIntroPlayedWhileAnotherMenuIsEnteredOnlyPushesItsPair) {
  LoadMenus();
  Press(1, {PAD_BUTTON_CROSS});
  // The bound of 30 steps keeps a transition that never reaches this point from hanging the test;
  // the assertion below then reports it.
  for (int i = 0; i < 30 && S()->enteringMenu != Id("Menu_B"); ++i) Step();
  ASSERT_EQ(S()->enteringMenu, Id("Menu_B"));
  // The root is sent to C's intro instead of B's.
  Flash_SetRootTargetFrame(nullptr, Flash_FindMarkerFrame(nullptr, Id("Menu_C"), 0));
  const size_t mark = host.log.size();
  const i32 depth = S()->menuDepth;
  Step(2);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(S()->enteringMenu, Id("Menu_B"));
  // C's intro pushes its own pair on top, but Menu_B remains the menu being entered and no
  // startOfScreen is sent.
  EXPECT_EQ(S()->menuDepth, depth + 2);
  EXPECT_EQ(S()->menuStack[depth + 1], 0u);
  EXPECT_EQ(Count(SYM_startOfScreen, mark), 0u);
  EXPECT_EQ(Count(SYM_intDataRequest, mark), 1u) << "it still asks for a default button";
}

TEST_F(MenuStack, TheFrameOfAClipComesFromTheGameInTheSameFrame) {
  struct Case {
    i32 answer;
    bool hidden;
    i32 frame;
  } cases[] = {{-1, true, 1}, {0, false, 1}, {2, false, 3}};
  // The answer counts frames from 0 and the clip from 1, so 2 shows frame 3. A negative answer
  // hides the clip and leaves it on frame 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The reply must be in place before the movie is loaded, because the clip asks in its very
    // first frame.
    namedReplies[{SYM_intDataRequest, "Framed_Clip"}] = c.answer;
    host.Request("menus");
    host.Step();  // the root's first frame places the clip, which asks
    FlashSprite* clip = HostTest_Clip("Framed_Clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ((clip->flags & SPRITE_HIDDEN) != 0, c.hidden);
    EXPECT_EQ(clip->currentFrame, c.frame);
    if (!c.hidden) {
      EXPECT_EQ(clip->flags & SPRITE_PLAYING, 0) << "shown frames are held";
    }
    const auto ask = std::find_if(host.log.begin(), host.log.end(), [](const HostMessage& m) {
      return m.kind == SYM_intDataRequest && m.object == Id("Framed_Clip");
    });
    ASSERT_NE(ask, host.log.end());
    EXPECT_EQ(ask->argument, 0) << "the clip's frame - 1";
    // Without this, the search in the next round would find the old request first.
    host.log.clear();
  }
}

TEST_F(MenuStack, ASixteenthMenuDeepIsTheLastTheStackTakes) {
  LoadMenus();
  // LoadMenus has already stacked one menu, so fifteen more make sixteen pairs, a depth of 32. A
  // and B alternate because a goto to the current menu is dropped.
  for (int menus = 1; menus < 16; ++menus) {
    ASSERT_EQ(Screen_GotoMenu(nullptr, Id(menus % 2 ? "Menu_B" : "Menu_A")), 1);
    ASSERT_TRUE(StepUntilHeld());
  }
  ASSERT_EQ(S()->menuDepth, 32);
  const u16 current = Current();
  testing::internal::CaptureStderr();
  // The last round ended in Menu_B, so Menu_C is a real change and only the full stack can stop
  // it. The call still returns 1; the refusal shows in the warning and in the unchanged depth.
  EXPECT_EQ(Screen_GotoMenu(nullptr, Id("Menu_C")), 1);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("Menu_C"), std::string::npos) << warnings;
  EXPECT_EQ(S()->transitionBusy, 0);
  EXPECT_EQ(S()->menuDepth, 32);
  Step(10);
  EXPECT_EQ(Current(), current);
  EXPECT_EQ(Screen_GetNestingDepth(), 0);
}

}  // namespace
