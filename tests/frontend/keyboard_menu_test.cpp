// The on-screen keyboard on a movie: opening goes to TypeWriter_Menu with
// the done key focused, the d-pad's focus picks the key cross presses, the
// held shift button and caps lock show on their keys' clips (the shift key
// is a button with its state clip of the same name over it), and START
// finishes back on the menu the keyboard was opened from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/keyboard.h"
#include "frontend/shell_chain.h"
#include "menu_host.h"

namespace {

constexpr const char* kSource = R"(
movie ATTRACT
shape Box
  fill solid 60 90 160
  use 1 0
  rect 0 0 40 20
end
button Key
  record up,over,down,hit Box 1
end
clip KeyLook
  frame
    script stop
  frame
    script stop
  frame
    script stop
  frame
    script stop
end
root
  frame
  menu Menu_A
    place 1 Key name=A_One at=100,100
  end
  menu TypeWriter_Menu
    place 1 Key name=key32_a at=100,200
    place 2 Key name=key33_s at=300,200
    place 3 Key name=key43_enter at=300,260
    place 6 Key name=key45_shift at=100,400
    place 4 KeyLook name=key45_shift at=100,400
    place 5 KeyLook name=key31_capslock at=200,400
  end
end
)";

class KeyboardMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Keyboard_Reset();
    host.answer = [](const ScreenMessage& m) { return Keyboard_MenuHandler(m); };
  }
  void TearDown() override {
    Keyboard_Reset();
    MenuTest::TearDown();
  }
  static i32 ClipFrame(u16 name) {
    FlashObjectRef ref{};
    return Flash_FindObjectById(&ref, name) ? Flash_GetClipFrame(&ref) : -1;
  }
};

TEST_F(KeyboardMenuTest, TheGridIsDrivenByFocusAndCrossAndStartFinishesBackWhereItOpened) {
  host.RequestSource(kSource);
  ASSERT_TRUE(StepUntilHeld());
  ASSERT_EQ(Current(), Id("Menu_A"));
  char name[12] = "USER0";
  Keyboard_Open(name, 12, 0, nullptr, 1, 6);
  ASSERT_TRUE(StepUntilHeld());
  ASSERT_EQ(Current(), SYM_TypeWriter_Menu);
  Step();
  EXPECT_EQ(Focused(), SYM_key43_enter) << "the done key";
  EXPECT_EQ(Keyboard_GetState()->insertion, 4) << "behind the proposal";
  EXPECT_EQ(ClipFrame(SYM_key45_shift), 1);

  Press(1, {PAD_BUTTON_UP});
  Step();
  ASSERT_EQ(Focused(), SYM_key33_s);
  Press(1, {PAD_BUTTON_CROSS});
  EXPECT_STREQ(name, "s") << "the first key replaces the proposal";
  Step(8);  // past the buttons' lockout
  Press(1, {PAD_BUTTON_LEFT});
  Step();
  ASSERT_EQ(Focused(), SYM_key32_a);
  Hold(1, {PAD_BUTTON_R1});
  Step(2);
  EXPECT_EQ(ClipFrame(SYM_key45_shift), 4) << "shift held";
  Hold(1, {PAD_BUTTON_R1, PAD_BUTTON_CROSS});
  Step();
  Hold(1, {});
  Step();
  EXPECT_STREQ(name, "sA");
  EXPECT_EQ(ClipFrame(SYM_key45_shift), 1);
  Keyboard_PressKey(KEY_CAPS_LOCK);
  Step();
  EXPECT_EQ(ClipFrame(SYM_key31_capslock), 4);

  screenLog.clear();
  Press(1, {PAD_BUTTON_START});
  EXPECT_EQ(Keyboard_GetState()->text, nullptr);
  ASSERT_TRUE(StepUntilHeld());
  EXPECT_EQ(Current(), Id("Menu_A"));
  EXPECT_NE(std::find(screenLog.begin(), screenLog.end(), "keyboard done \"sA\""), screenLog.end());
}

}  // namespace
