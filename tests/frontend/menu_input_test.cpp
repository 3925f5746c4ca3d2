// Menu input over the menus fixture: the first focus, the nearest button in
// each direction, repeats and lock-outs of held buttons and of the stick,
// which pad owns the screen, and the steps that end the input early.
#include <vector>

#include "frontend/pregame.h"
#include "frontend/screen_pads.h"
#include "menu_host.h"

namespace {

// Plays pad input into the menus step by step and reads the outcome from the host log, the focus
// and transitionBusy. MenuTest::Step derives the press edges from the held buttons and runs the
// menu input before the screen's frame, so one call is one step of timing. FiringSteps turns that
// into a list of step numbers, which the repeat and lock-out tests compare exactly. Most tests
// start from LoadMenus, while two build a small movie of their own to control the button
// positions.
class MenuInput : public MenuTest {
 protected:
  // The steps (from 0) at which the host heard kind, over n steps.
  std::vector<int> FiringSteps(u16 kind, int n) {
    std::vector<int> steps;
    for (int i = 0; i < n; ++i) {
      // A fresh mark for each step keeps earlier messages out; several messages of the kind within
      // one step still give one entry.
      const size_t mark = host.log.size();
      Step();
      if (Count(kind, mark)) steps.push_back(i);
    }
    return steps;
  }
};

TEST_F(MenuInput, TheFirstFocusIsTheTopmostButtonAndATieTheEarlierSprite) {
  host.RequestSource(R"(movie ATTRACT
shape Box 0 0 10 10
button Btn
  record up,over,down,hit Box 1
end
root
  menu Tie_Menu
    place 1 Btn name=Tie_Low at=0,80
    place 2 Btn name=Tie_First at=300,50
    place 3 Btn name=Tie_Second at=100,50
  end
end
)");
  ASSERT_TRUE(StepUntilHeld());
  Step();
  // Two buttons share the smallest y, 50. Tie_First wins although it lies further right, 300
  // against 100, because it is placed earlier; x plays no part in the tie.
  EXPECT_EQ(Focused(), Id("Tie_First"));
  EXPECT_EQ(Button("Tie_First")->requestedState, BUTTON_STATE_OVER);
  EXPECT_EQ(Button("Tie_Second")->requestedState, BUTTON_STATE_UP);
}

TEST_F(MenuInput, TheNearestButtonWrapsVerticallyWithinItsCone) {
  LoadMenus();
  ASSERT_TRUE(Screen_GotoMenu(nullptr, Id("Menu_B")));
  ASSERT_TRUE(StepUntilHeld());
  // Rows wrap and columns do not: up from row 0 gives row 11, but left from column 0 gives
  // nothing. B_Back is found to the right of row 5, yet not from row 0, where it falls outside the
  // cone.
  struct Case {
    const char* from;
    u16 direction;
    const char* to;  // null: none
  } cases[] = {
      {"B_Cell_0_2", SYM_upButton, "B_Cell_11_2"},
      {"B_Cell_11_0", SYM_downButton, "B_Cell_0_0"},
      {"B_Cell_5_2", SYM_upButton, "B_Cell_4_2"},
      {"B_Cell_5_2", SYM_downButton, "B_Cell_6_2"},
      {"B_Cell_3_0", SYM_leftButton, nullptr},
      {"B_Cell_3_1", SYM_leftButton, "B_Cell_3_0"},
      {"B_Cell_5_4", SYM_rightButton, "B_Back"},
      {"B_Cell_0_4", SYM_rightButton, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    FlashSprite* next = Screen_FindNearestButton(nullptr, Button(c.from), c.direction);
    if (!c.to) {
      EXPECT_EQ(next, nullptr);
    } else {
      // The assertion also guards the dereference below, since it leaves the test on null.
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->holder->name, Id(c.to));
    }
  }
  // Through the input step: up on the top row moves the focus round.
  ASSERT_EQ(Screen_FocusButtonByName(nullptr, Id("B_Cell_0_2")), 1);
  // The reply is keyed to the button that has the focus when the key goes down. An answer of 0
  // lets the move happen, -1 refuses it.
  replies[{SYM_menuUp, Id("B_Cell_0_2")}] = 0;
  Press(1, {PAD_BUTTON_UP});
  EXPECT_EQ(Focused(), Id("B_Cell_11_2"));
  // A host that refuses the move keeps the focus.
  replies[{SYM_menuUp, Id("B_Cell_11_2")}] = -1;
  // Ten steps with nothing held separate the two presses, so that timing cannot be what keeps the
  // focus in place.
  Step(10);
  Press(1, {PAD_BUTTON_UP});
  EXPECT_EQ(Focused(), Id("B_Cell_11_2"));
}

TEST_F(MenuInput, ACandidateOnTheDiagonalQualifiesEveryWay) {
  host.RequestSource(R"(movie ATTRACT
shape Box 0 0 10 10
button Btn
  record up,over,down,hit Box 1
end
root
  menu Diagonal_Menu
    place 1 Btn name=Diag_From at=300,200
    place 2 Btn name=Diag_UpRight at=400,100
    place 3 Btn name=Diag_DownLeft at=200,300
  end
end
)");
  ASSERT_TRUE(StepUntilHeld());
  // Both candidates are offset by 100 on each axis, exactly 45 degrees from Diag_From. Each must
  // be found along either axis, so the edge of the cone counts as inside; a strict comparison
  // would find none.
  struct Case {
    u16 direction;
    const char* to;
  } cases[] = {{SYM_upButton, "Diag_UpRight"},
               {SYM_rightButton, "Diag_UpRight"},
               {SYM_downButton, "Diag_DownLeft"},
               {SYM_leftButton, "Diag_DownLeft"}};
  for (const Case& c : cases) {
    FlashSprite* next = Screen_FindNearestButton(nullptr, Button("Diag_From"), c.direction);
    ASSERT_NE(next, nullptr) << c.to;
    EXPECT_EQ(next->holder->name, Id(c.to));
  }
}

TEST_F(MenuInput, AHeldDirectionRepeatsAndLocksTheOthersOut) {
  LoadMenus();
  replies[{SYM_menuUp, Id("A_Go")}] = -1;  // the focus stays put
  Hold(1, {PAD_BUTTON_DOWN});
  // At once, after 0.5 s (30 f32 steps of 1/60 take the countdown to 0 or
  // below), then every 0.1 s (six steps).
  EXPECT_EQ(FiringSteps(SYM_downButton, 50), (std::vector<int>{0, 30, 36, 42, 48}));
  // One step with nothing held makes the next down a new press, which fires at once and starts a
  // new lock-out.
  Hold(1, {});
  Step();
  Hold(1, {PAD_BUTTON_DOWN});
  Step();
  // Left pressed in the step after down went down is locked out for 0.1 s.
  Hold(1, {PAD_BUTTON_DOWN, PAD_BUTTON_LEFT});
  // Step 0 here is the one in which left goes down. It is still held when the lock-out ends six
  // steps later and fires then, without a new press.
  EXPECT_EQ(FiringSteps(SYM_leftButton, 10), (std::vector<int>{6}));
}

TEST_F(MenuInput, HelpTakesTheStepUnlessRefusedAndTheHelpKeyFiresOncePerPress) {
  struct Case {
    const char* what;
    bool refused;
    size_t helpEvents;
    size_t downEvents;
  } cases[] = {
      {"unanswered help swallows the step", false, 0, 0},
      {"help refused lets the buttons through", true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading again for each case puts the screen back in Menu_A, the object the help refusal is
    // keyed to.
    LoadMenus();
    replies.clear();
    if (c.refused) replies[{SYM_HelpButton, Id("Menu_A")}] = -1;
    replies[{SYM_menuUp, Id("A_Go")}] = -1;
    const size_t mark = host.log.size();
    Hold(1, {PAD_BUTTON_CIRCLE, PAD_BUTTON_DOWN});
    // Forty steps go past the 30-step delay after which a held direction repeats, so a single
    // YButton shows that this key has no repeat.
    Step(40);
    Hold(1, {});
    EXPECT_EQ(Count(SYM_HelpButton, mark), 1u);
    EXPECT_EQ(Count(SYM_YButton, mark), c.helpEvents) << "YButton does not repeat";
    // This is a lower bound because down is held as well and repeats.
    EXPECT_GE(Count(SYM_downButton, mark), c.downEvents) << "the steps after the press go on";
  }
}

TEST_F(MenuInput, AStickHeldFullyOverFiresAtOnceAfter18StepsThenEvery6) {
  LoadMenus();
  replies[{SYM_menuUp, Id("A_Go")}] = -1;
  Stick(1, 0.0f, 1.0f);
  EXPECT_EQ(FiringSteps(SYM_downButton, 40), (std::vector<int>{0, 18, 24, 30, 36}));
  // Word 7 blocks the menus' stick.
  Pad_GetSlot(0)->shared[6] = 1;
  // The stick is still fully over, and 20 steps are longer than its 18-step first delay, so only
  // the shared word can explain the silence.
  EXPECT_TRUE(FiringSteps(SYM_downButton, 20).empty());
  Pad_GetSlot(0)->shared[6] = 0;
  Stick(1, 0.4f, 0.3f);  // inside the half-way mark
  EXPECT_TRUE(FiringSteps(SYM_downButton, 20).empty());
  EXPECT_TRUE(FiringSteps(SYM_rightButton, 1).empty());
}

TEST_F(MenuInput, TheFirstConfirmingPadOwnsTheScreenUntilUnplugged) {
  LoadMenus();
  Connect(2, true);
  // Passing 0 gives up the ownership, so that the next confirming pad can take it.
  Screen_SetControllingPad(nullptr, 0);
  replies[{SYM_menuUp, Id("A_Go")}] = -1;
  Press(2, {PAD_BUTTON_TRIANGLE});
  EXPECT_EQ(Screen_GetControllingPad(static_cast<FlashScreen*>(nullptr)), 2);
  // The index counts from 0, the controlling pad from 1: pad 2 has index 1.
  EXPECT_EQ(Screen_GetActivePadIndex(nullptr), 1);
  Screen_SetControllingPad(nullptr, 1);
  EXPECT_EQ(S()->controllingPad, 2) << "refused while pad 2 owns it";
  const size_t mark = host.log.size();
  Press(1, {PAD_BUTTON_DOWN});
  // Cross on the focused A_Go would start a transition if pad 1 were heard, which makes
  // transitionBusy a usable check.
  Press(1, {PAD_BUTTON_CROSS});
  EXPECT_EQ(Count(SYM_downButton, mark), 0u);
  EXPECT_EQ(S()->transitionBusy, 0) << "pad 1's confirm is not heard";
  Press(2, {PAD_BUTTON_DOWN});
  EXPECT_EQ(Count(SYM_downButton, mark), 1u);
  Connect(2, false);
  EXPECT_EQ(Screen_GetControllingPad(static_cast<FlashScreen*>(nullptr)), 0);
  // With the owner unplugged the screen is free again, so this call is accepted where the earlier
  // one for pad 1 was refused.
  Screen_SetControllingPad(nullptr, 100);
  EXPECT_EQ(S()->controllingPad, 100);
}

TEST_F(MenuInput, ADownTransitionThatActsEndsTheStepBeforeAnyButtonEvent) {
  // A_Go's own down transition starts a menu change, so no AButton is sent. On A_Two nothing
  // starts, and the step goes on to send one.
  struct Case {
    const char* button;
    size_t confirmEvents;
    i32 busy;
  } cases[] = {{"A_Go", 0, 1}, {"A_Two", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    LoadMenus();
    ASSERT_EQ(Screen_FocusButtonByName(nullptr, Id(c.button)), 1);
    Step();  // the confirms held at the intro are let go
    const size_t mark = host.log.size();
    Press(1, {PAD_BUTTON_CROSS});
    EXPECT_EQ(Count(SYM_AButton, mark), c.confirmEvents);
    EXPECT_EQ(S()->transitionBusy, c.busy);
    // The button is looked up after the press, and a null result skips the check, as a menu change
    // can take its sprite away.
    if (FlashSprite* b = Button(c.button)) {
      EXPECT_EQ(b->requestedState, BUTTON_STATE_DOWN);
    }
  }
}

TEST_F(MenuInput, TwoPadsConfirmingInOneStepAreIgnoredOnlyOnline) {
  u8* pregame = Pregame_GetSettings();
  // The settings outlive the test, so the mode is saved here and put back at the end. A failed
  // assertion inside LoadMenus leaves only that helper, so the restore is still reached.
  const u8 mode = pregame[1];
  for (u8 gameMode : {u8{6}, u8{0}}) {
    SCOPED_TRACE(gameMode);
    pregame[1] = gameMode;
    LoadMenus();
    Connect(2, true);
    Hold(1, {PAD_BUTTON_CROSS});
    Hold(2, {PAD_BUTTON_START});
    Step();
    Hold(1, {});
    Hold(2, {});
    // Cross and start both count as confirms. In mode 6 the pair starts nothing, while in mode 0
    // A_Go's transition begins.
    EXPECT_EQ(S()->transitionBusy, gameMode == 6 ? 0 : 1);
    // Pad 2 is unplugged so that the next round also loads with pad 1 alone.
    Connect(2, false);
  }
  pregame[1] = mode;
}

}  // namespace
