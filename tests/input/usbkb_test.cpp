#include "input/usbkb.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/inputscript.h"
#include "platform/kbio.h"

namespace {

// What the two queries answer after one poll.
struct Read {
  int hasChar;
  u8 character;
  int hasCode;
  u32 code;
};

class UsbKbTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    ASSERT_EQ(Input_StartScript(script.data(), script.size(), nullptr), 1);
    kb_ = UsbKb_Construct(UsbKb_GetKeyboard());
    UsbKb_Init(kb_);
    step_ = 0;
  }
  Read Poll() {
    Input_BeginStep(step_++);
    EXPECT_EQ(UsbKb_Poll(kb_), 1);
    Read r{};
    r.hasChar = UsbKb_ReadKey(kb_, &r.character);
    r.hasCode = UsbKb_ReadKeyCode(kb_, &r.code);
    UsbKb_EndFrame(kb_);
    return r;
  }
  void TearDown() override {
    KbIo_InjectFailures(0);
    Input_Stop();
  }
  UsbKeyboard* kb_ = nullptr;
  u32 step_ = 0;
};

// The keyboard is plugged in at step 0 and opened by that poll; each row
// is the key that arrives in steps 1, 2, ... and what the queries answer.
TEST_F(UsbKbTest, KeysArriveOnePerPoll) {
  Start(
      "vardle-input 1\n"
      "0 keyboards 1\n"
      "1 key a\n"
      "3 key Q\n"
      "4 key enter\n"
      "5 key left\n"
      "6 key backspace\n"
      "7 key escape\n"
      "8 key f1\n"
      "9 key x y\n");
  Poll();
  ASSERT_EQ(kb_->openCount, 1);
  ASSERT_EQ(kb_->record.open, 1);
  // hasChar, character, hasCode, code
  const Read rows[] = {
      {1, 'a', 0, 0},                  // 1: a letter
      {0, 0, 0, 0},                    // 2: no new key, nothing
      {1, 'Q', 0, 0},                  // 3
      {1, 10, 1, 0x8028},              // 4: Enter both ways
      {0, 0, 1, 0x8050},               // 5: cursor left, a key code only
      {1, 8, 0, 0},                    // 6: backspace is a character
      {0, 0, 1, 0x8029},               // 7: escape
      {0, 0, 1, 0x803A},               // 8: F1
      {1, 'x', 0, 0},                  // 9: two keys in one step, the first is taken
      {0, 0, 0, 0},                    // 10: the second one is gone
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("step " + std::to_string(step_));
    Read r = Poll();
    EXPECT_EQ(r.hasChar, rows[i].hasChar);
    if (rows[i].hasChar) {
      EXPECT_EQ(r.character, rows[i].character);
    }
    EXPECT_EQ(r.hasCode, rows[i].hasCode);
    if (rows[i].hasCode) {
      EXPECT_EQ(r.code, rows[i].code);
    }
  }
}

TEST_F(UsbKbTest, MarksAreClearedAtTheEndOfTheFrame) {
  Start("vardle-input 1\n0 keyboards 1\n1 key enter\n");
  Poll();
  Input_BeginStep(step_++);
  UsbKb_Poll(kb_);
  EXPECT_EQ(kb_->record.characterMark, 1);
  EXPECT_EQ(kb_->record.keyCodeMark, 1);
  UsbKb_EndFrame(kb_);
  EXPECT_EQ(kb_->record.characterMark, 0);
  EXPECT_EQ(kb_->record.keyCodeMark, 0);
  u8 c = 0;
  EXPECT_EQ(UsbKb_ReadKey(kb_, &c), 1);  // still available until the next poll
}

TEST_F(UsbKbTest, PullingTheKeyboardOutClosesIt) {
  Start("vardle-input 1\n0 keyboards 1\n1 key z\n2 keyboards 0\n3 keyboards 1\n4 key k\n");
  Poll();
  EXPECT_EQ(Poll().hasChar, 1);
  Read r = Poll();  // 2: pulled out
  EXPECT_EQ(kb_->openCount, 0);
  EXPECT_EQ(kb_->record.open, 0);
  EXPECT_EQ(r.hasChar, 0);
  EXPECT_EQ(r.hasCode, 0);
  Poll();  // 3: plugged in again
  EXPECT_EQ(kb_->record.open, 1);
  r = Poll();
  EXPECT_EQ(r.hasChar, 1);
  EXPECT_EQ(r.character, 'k');
}

TEST_F(UsbKbTest, OnlyTheFirstOfTwoKeyboardsIsOpened) {
  Start("vardle-input 1\n0 keyboards 2\n2 key m\n");
  Poll();
  Poll();
  EXPECT_EQ(kb_->openCount, 1);
  EXPECT_EQ(kb_->record.port, 0);
  EXPECT_EQ(kb_->info.nowConnect, 2);
  Read r = Poll();
  EXPECT_EQ(r.hasChar, 1);
  EXPECT_EQ(r.character, 'm');
}

TEST_F(UsbKbTest, AFailedOpenIsRetriedOnTheNextPoll) {
  Start("vardle-input 1\n0 keyboards 1\n2 key b\n");
  // Step 0's poll, with the open's first request failing.
  Input_BeginStep(step_++);
  ASSERT_EQ(UsbKb_UpdateDeviceInfo(kb_), 1);
  KbIo_InjectFailures(1);
  UsbKb_AddKeyboard(kb_);
  EXPECT_EQ(kb_->openCount, 1);  // counted although the open failed
  EXPECT_EQ(kb_->record.open, 0);
  u8 c = 0;
  EXPECT_EQ(UsbKb_ReadKey(kb_, &c), 0);

  Poll();  // 1: set up again
  EXPECT_EQ(kb_->record.open, 1);
  EXPECT_EQ(kb_->openCount, 1);
  Read r = Poll();  // 2
  EXPECT_EQ(r.hasChar, 1);
  EXPECT_EQ(r.character, 'b');
}

TEST_F(UsbKbTest, AFailedReadKeepsTheSlots) {
  Start("vardle-input 1\n0 keyboards 1\n1 key a\n");
  Poll();
  Poll();
  Input_BeginStep(step_++);
  KbIo_InjectFailures(0);
  UsbKb_UpdateDeviceInfo(kb_);
  KbIo_InjectFailures(1);
  EXPECT_EQ(UsbKb_ReadRecord(&kb_->record), 0);
  u8 c = 0;
  EXPECT_EQ(UsbKb_ReadKey(kb_, &c), 1);
  EXPECT_EQ(c, 'a');
}

TEST_F(UsbKbTest, NothingHappensBeforeInit) {
  const std::string script = "vardle-input 1\n0 keyboards 1\n0 key a\n";
  ASSERT_EQ(Input_StartScript(script.data(), script.size(), nullptr), 1);
  UsbKeyboard* kb = UsbKb_Construct(UsbKb_GetKeyboard());
  Input_BeginStep(0);
  EXPECT_EQ(UsbKb_Poll(kb), 1);
  EXPECT_EQ(kb->openCount, 0);
  EXPECT_EQ(kb->info.nowConnect, 0);
  u8 c = 0;
  u32 code = 0;
  EXPECT_EQ(UsbKb_ReadKey(kb, &c), 0);
  EXPECT_EQ(UsbKb_ReadKeyCode(kb, &code), 0);
  EXPECT_EQ(UsbKb_EndFrame(kb), 1);
}

}  // namespace
