// The front end's dispatcher: the mask the host layer sets before the
// chain, the menu sounds under it, the value stepper, the background
// strips, the online screens' pad, the chain's order and the controller
// pages.
#include <cstring>

#include "core/appdir.h"
#include "dialog_fixture.h"
#include "frontend/pregame.h"

namespace {

// Hands hand-built messages straight to the shell's handlers and checks their replies, the
// recorded sound effects, the log of screen changes and the shell's shared state. A message
// carries the menu current at the moment it is built, so a test either goes to a page first or
// overwrites the menu field. Sound mask, strip offset and game mode outlive a single call, which
// makes the order of calls part of what is tested. The chain's table is read without being run.
ScreenMessage Message(u16 kind, u16 object = 0, void* reply = nullptr) {
  return ScreenMessage{kind, object, Screen_GetCurrentMenu(), 0, 1.0f / 60.0f, 0, reply};
}

class ShellChain : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Shell_SetMenuSoundMask(0);
  }
  void TearDown() override {
    Shell_SetMenuSoundMask(0);
    // The online test leaves its mode in these shared settings, where a later test would find it.
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    DialogTest::TearDown();
  }
};

TEST_F(ShellChain, TheHostLayerSetsMask35BeforeTheChainSoAScreensOwnMaskWins) {
  Load("");
  Shell_MenuEventDispatcher(Message(SYM_startOfScreen));
  EXPECT_EQ(Shell_GetMenuSoundMask(), 35u);
  // A controller page sets its own on the same message, after the host.
  ScreenMessage m = Message(SYM_startOfScreen);
  // The message alone names the page; the screen has not gone there.
  m.menu = SYM_ControllerPitching_Menu;
  Shell_MenuEventDispatcher(m);
  Shell_ControllerMenuHandler(m);
  // 8 replaces the host's mask. Had the page added its bit to 35, the result would be 43, and with
  // the two calls swapped it would be 35.
  EXPECT_EQ(Shell_GetMenuSoundMask(), 8u);
}

TEST_F(ShellChain, EachMaskBitSilencesItsOwnSounds) {
  Load("");
  const struct {
    u16 kind;
    i32 effect;
    u32 bit;
  } sounds[] = {{SYM_menuUp, 5, 16}, {SYM_leftTrigger, 5, 2}, {SYM_rightTrigger, 5, 2},
                {SYM_BackButton, 9, 4}, {SYM_advanceButton, 6, 8}};
  // Mask 0 lets all five sounds through, 2 silences just the triggers, and 31 covers every bit in
  // the table.
  for (u32 mask : {0u, 2u, 31u}) {
    for (const auto& s : sounds) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << " kind " << s.kind);
      Shell_SetMenuSoundMask(mask);
      effects.clear();
      // The reply is null whether a sound plays or not.
      EXPECT_EQ(Shell_PlayMenuSounds(Message(s.kind)), nullptr);
      EXPECT_EQ(effects, (mask & s.bit) ? std::vector<i32>{} : std::vector<i32>{s.effect});
    }
  }
}

// A validator refuses a value with -1; 0 accepts it.
i32 RefuseOdd(i32 v) { return v % 2 ? -1 : 0; }
i32 RefuseAll(i32) { return -1; }

TEST_F(ShellChain, StepValue) {
  const struct {
    // The range includes both ends. Down and right add one; up, left and the left trigger take one
    // away.
    i32 value, button, low, high, wrap;
    ShellValueValidator validator;
    i32 result;
  } cases[] = {
      {5, SYM_downButton, 0, 5, 0, nullptr, 5},  // down steps up: past the end, kept
      {5, SYM_downButton, 0, 5, 1, nullptr, 0},  // wrapped
      {5, SYM_upButton, 0, 5, 0, nullptr, 4},
      {0, SYM_leftButton, 0, 5, 1, nullptr, 5},
      {0, SYM_leftTrigger, 0, 5, 0, nullptr, 0},
      {2, SYM_rightButton, 0, 9, 0, RefuseOdd, 4},  // 3 refused
      {4, SYM_rightButton, 0, 5, 0, RefuseOdd, 4},  // 5 refused, then the end: back to the start
      {4, SYM_rightButton, 0, 5, 1, RefuseOdd, 0},
      {3, SYM_rightButton, 0, 5, 1, RefuseAll, 3},  // around once, back at the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.button << " wrap " << c.wrap);
    for (u32 mask : {0u, 1u}) {
      Shell_SetMenuSoundMask(mask);
      effects.clear();
      EXPECT_EQ(Shell_StepValue(c.value, c.button, c.low, c.high, c.wrap, c.validator), c.result);
      // The step sound needs a changed value and bit 1 clear, so a step that ends where it began
      // is silent.
      EXPECT_EQ(effects, c.result != c.value && mask == 0 ? std::vector<i32>{0} : std::vector<i32>{});
    }
  }
}

TEST_F(ShellChain, TheStripsRepeatEvery1856PixelsAndAFarLeftStripIsNotDrawn) {
  Load("");
  Shell_SetStripOffset(0);
  FlashObjectRef ref{};
  FlashDrawState state;
  Flash_RootDrawState(&state);
  // The handler reaches the draw state through this reference, so both locals must outlive the
  // asks below.
  ref.parentState = &state;
  auto ask = [&](u16 strip) { return Shell_ScrollBackgroundStrips(Message(SYM_filmLoopInfoRequest, strip, &ref)); };
  std::vector<i32> offsets;
  for (int frame = 0; frame < 928 * 2; ++frame) {
    ask(SYM_ZORV_BG1);
    offsets.push_back(Shell_GetStripOffset());
  }
  EXPECT_EQ(offsets[0], -2);
  EXPECT_EQ(offsets[447], -896);
  // Past -896 a whole period is added: -898 + 1,856 = 958. Another 479 frames at 2 pixels bring it
  // to 0 at index 927.
  EXPECT_EQ(offsets[448], -898 + 1856);
  EXPECT_EQ(offsets[927], 0) << "1,856 pixels of travel at 2 a frame";
  EXPECT_EQ(offsets[927 + 928], 0);
  // Asking for the first strip moves the offset by -2 before the test, hence the + 2 in its rows;
  // the other two strips leave it alone. The last offsets drawn are -301, -603 and -903.
  const struct {
    i32 offset;
    u16 strip;
    bool drawn;
  } cases[] = {{-302 + 2, SYM_ZORV_BG1, false}, {-301 + 2, SYM_ZORV_BG1, true}, {-604, SYM_ZORV_BG2, false},
               {-603, SYM_ZORV_BG2, true},        {-904, SYM_ZORV_BG3, false},   {-903, SYM_ZORV_BG3, true}};
  for (const auto& c : cases) {
    Shell_SetStripOffset(c.offset);
    EXPECT_EQ(ask(c.strip) != nullptr, c.drawn) << c.offset << " " << c.strip;
  }
}

TEST_F(ShellChain, OnTheOnlineScreensTheDispatcherKeepsTheScreensPad) {
  Load("");
  for (u8 mode : {PREGAME_GAME_MODE_EXHIBITION, GAME_MODE_ONLINE}) {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode;
    // Set anew for each mode, because the dispatcher replaces it with 100 in the exhibition round.
    Screen_SetControllingPad(nullptr, 2);
    Shell_MenuEventDispatcher(Message(SYM_startOfFrame));
    EXPECT_EQ(Screen_GetCurrent()->controllingPad, mode == GAME_MODE_ONLINE ? 2 : 100) << int(mode);
  }
}

TEST(ShellChainOrder, TheFrontEndChainHasItsTwentyOneEntriesInOrder) {
  const char* names[] = {"DMV_DialogHandler",        "Shell_PlayMenuSounds",         "Info_ListHostHandler",
                         "Shell_OpenPlayerCard",     "Shell_DrawCardPicture",        "OptList_MenuHandler",
                         "Shell_MainMenuHandler",    "BoxScore_MenuHandler",         "Duel_FrontEndHandler",
                         "Keyboard_MenuHandler",     "SetupScreens_MenuHandler",     "GMCareer_MenuHandler",
                         "Franchise_MenuHandler",    "Playoffs_MenuHandler",         "Playoffs_TrophyScreenHandler",
                         "RosterEdit_MenuHandler",   "SubScreen_MessageHandler",     "Profile_ScreenHandler",
                         "EditPlayer_MenuHandler",   "SaveGame_MenuHandler",         "Shell_ScrollBackgroundStrips"};
  const FrontEndHandlerChain* chain = Shell_GetFrontEndChain();
  for (u32 i = 0; i < SHELL_CHAIN_ENTRIES; ++i) {
    ASSERT_NE(chain[i].handler, nullptr) << i;
    EXPECT_STREQ(chain[i].name, names[i]);
  }
  // The table has one element more than SHELL_CHAIN_ENTRIES, and its null handler marks the end.
  EXPECT_EQ(chain[SHELL_CHAIN_ENTRIES].handler, nullptr);
  EXPECT_EQ(chain[0].handler, &DMV_DialogHandler);
  EXPECT_EQ(chain[SHELL_CHAIN_ENTRIES - 1].handler, &Shell_ScrollBackgroundStrips);
}

TEST_F(ShellChain, AControllerPageWrapsItsRowAndTheTriggersStepItsGroupsPages) {
  Load("");
  ScreenMessage start = Message(SYM_startOfScreen);
  // Built before the screen moves, so the message still carries the old menu and needs this one
  // written in.
  start.menu = SYM_ControllerPitching_Menu;
  ASSERT_TRUE(Screen_GotoMenu(nullptr, SYM_ControllerPitching_Menu));
  ASSERT_TRUE(StepUntilHeld());
  ASSERT_EQ(Current(), SYM_ControllerPitching_Menu);
  Shell_ControllerMenuHandler(start);
  EXPECT_EQ(Shell_GetControllerRowCount(), 10);
  effects.clear();
  Shell_ControllerMenuHandler(Message(SYM_upButton));
  EXPECT_EQ(Shell_GetControllerRow(), 9) << "wrapped";
  Shell_ControllerMenuHandler(Message(SYM_downButton));
  EXPECT_EQ(Shell_GetControllerRow(), 0);
  EXPECT_EQ(effects, (std::vector<i32>{5, 5}));
  void* row = Shell_ControllerMenuHandler(Message(SYM_intDataRequest, SYM_StatLineBackrnd_Pix));
  ASSERT_NE(row, nullptr);
  // The reply points to a cell that itself holds the address of the integer, hence the two
  // dereferences.
  EXPECT_EQ(**static_cast<i32**>(row), 0);

  screenLog.clear();
  EXPECT_NE(Shell_ControllerMenuHandler(Message(SYM_leftTrigger)), nullptr);
  // The log is read after this message, which follows the trigger. Left from the pitching page
  // wraps round to the last page of its group.
  EXPECT_NE(Shell_ControllerMenuHandler(Message(SYM_actionButton)), nullptr);
  ASSERT_FALSE(screenLog.empty());
  EXPECT_EQ(screenLog.back(), "goto ControllerFieldingWithBall_Menu") << "the last of the front-end six";
  // Off the pages the handler answers nothing.
  ASSERT_TRUE(Screen_GotoMenu(nullptr, Id("Menu_A")));
  ASSERT_TRUE(StepUntilHeld());
  EXPECT_EQ(Shell_ControllerMenuHandler(Message(SYM_upButton)), nullptr);
}

// Back on a page reached with a trigger goes to the page before the first
// controller page, not into the page just left nor into itself.
TEST_F(ShellChain, BackOnAPageReachedWithATriggerReturnsToThePageBefore) {
  Load("");
  // The dialog handler answers first; the controller pages see just what it leaves unanswered.
  host.answer = [](const ScreenMessage& m) -> void* {
    if (void* reply = DMV_DialogHandler(m)) return reply;
    return Shell_ControllerMenuHandler(m);
  };
  ASSERT_TRUE(Screen_GotoMenu(nullptr, SYM_ControllerPitching_Menu));
  ASSERT_TRUE(StepUntilHeld());
  // Goes from pitching to fielding with the ball, back, and there again, so both pages have been
  // left by trigger before Back is tried.
  for (u16 trigger : {SYM_leftTrigger, SYM_rightTrigger, SYM_leftTrigger}) {
    Shell_ControllerMenuHandler(Message(trigger));
    host.Step();
    ASSERT_TRUE(StepUntilHeld());
  }
  ASSERT_EQ(Current(), SYM_ControllerFieldingWithBall_Menu);
  ASSERT_TRUE(Screen_GotoMenu(nullptr, SYM_PreviousPage));
  host.Step();
  ASSERT_TRUE(StepUntilHeld());
  EXPECT_EQ(Current(), Id("Menu_A"));
}

TEST_F(ShellChain, AdvanceOnAnInGamePageGoesToTheHudMenu) {
  Load("");
  ASSERT_TRUE(Screen_GotoMenu(nullptr, SYM_InGame_ControllerPitching_Menu));
  ASSERT_TRUE(StepUntilHeld());
  // Drops the entry for reaching the page, so the last one can come from the button alone.
  screenLog.clear();
  EXPECT_NE(Shell_ControllerMenuHandler(Message(SYM_advanceButton)), nullptr);
  ASSERT_FALSE(screenLog.empty());
  EXPECT_EQ(screenLog.back(), "goto HUD_Menu");
}

}  // namespace
