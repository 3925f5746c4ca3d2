// The on-screen keyboard: caps lock and shift, the character filters, the
// size limit, the insertion point, replace-on-type, Back and escape, "done"
// with its validator and the invalid-name dialog, a second open, the USB
// keyboard's codes and the password shown as stars.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "frontend/keyboard.h"
#include "frontend/pregame.h"
#include "frontend/shell_chain.h"
#include "input/pad.h"
#include "input/usbkb.h"

namespace {

// Key indexes of the grid by their characters.
enum : i32 {
  // These are the values Keyboard_PressKey takes; the KEY_ constants for shift, caps lock, done
  // and the like go through the same call.
  K1 = 1, KMINUS = 11, KQ = 17, KA = 31, KSEMICOLON = 40, KC = 47, KB = 49, KSPACE = 55, KAT = 57,
};

class KeyboardTest : public ::testing::Test {
 protected:
  char text[300] = {};
  std::vector<i32> effects;
  std::vector<std::string> log;
  // The observer and log sink lambdas capture nothing, so they reach the running test through this
  // pointer. SetUp sets it before installing them, and TearDown removes both before clearing it.
  static inline KeyboardTest* sSelf = nullptr;
  // The game mode byte lives in settings shared by the whole process and one test switches it to
  // online, so it is put back afterwards.
  u8 savedMode = 0;

  void SetUp() override {
    sSelf = this;
    Keyboard_Reset();
    Shell_SetMenuEffectObserver([](i32 id) { sSelf->effects.push_back(id); });
    Screen_SetLogSink([](const char* line) { sSelf->log.push_back(line); });
    savedMode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  }
  // Keyboard, pad and USB state outlive the fixture. The reset also closes a keyboard a test left
  // open, which would otherwise keep pointing at this object's text buffer.
  void TearDown() override {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = savedMode;
    Keyboard_Reset();
    Screen_SetPendingFocus(nullptr, 0);
    Screen_SetLogSink(nullptr);
    Shell_SetMenuEffectObserver(nullptr);
    *UsbKb_GetKeyboard() = UsbKeyboard{};
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) *Pad_GetSlot(slot) = PadSlot{};
    sSelf = nullptr;
  }

  // The keyboard edits the caller's buffer in place, so the initial text has to be there before
  // Keyboard_Open. The size counts the terminator: 4 leaves room for three characters. Nothing
  // happens if a keyboard is still open, so tests that open twice finish or reset first.
  void Open(const char* initial, i32 size, i32 filter = 0, KeyboardValidator validator = nullptr, i32 replace = 0,
            i32 title = 0) {
    std::snprintf(text, sizeof text, "%s", initial);
    Keyboard_Open(text, size, filter, validator, replace, title);
    Send(SYM_startOfScreen);
  }
  // The message names TypeWriter_Menu as the current page, so the handler takes it as coming from
  // the keyboard's own page. A test that needs another page builds its message itself.
  static void* Send(u16 kind, u16 object = 0, i32 argument = 0) {
    const ScreenMessage m{kind, object, SYM_TypeWriter_Menu, 0, 1.0f / 60.0f, argument, nullptr};
    return Keyboard_MenuHandler(m);
  }
  // An integer reply is a pointer to a pointer to the value. No reply reads as 0, so an expected
  // non-zero value also proves that the handler answered.
  static i32 IntAnswer(void* answer) { return answer ? **static_cast<i32**>(answer) : 0; }
  // A missing reply gives "(none)", which keeps it apart from an empty text.
  static std::string TextAnswer(void* answer) {
    const char* t = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return t ? t : "(none)";
  }
  static void Press(std::initializer_list<i32> keys) {
    for (i32 k : keys) Keyboard_PressKey(k);
  }
  static bool IsOpen() { return Keyboard_GetState()->text != nullptr; }
  // Only the character half of the record is set. A key code left from an earlier call stays
  // flagged, so calling this and UsbKeyCode before one frame makes a read that carries both.
  static void UsbCharacter(u8 c) {
    UsbKeyboard* kb = UsbKb_GetKeyboard();
    kb->ready = 1;
    kb->openCount = 1;
    kb->record.open = 1;
    kb->record.characterAvailable = 1;
    kb->record.character = c;
  }
  static void UsbKeyCode(u32 code) {
    UsbKeyboard* kb = UsbKb_GetKeyboard();
    kb->ready = 1;
    kb->openCount = 1;
    kb->record.open = 1;
    kb->record.keyCodeAvailable = 1;
    kb->record.keyCode = code;
  }
  // Drops the pending input but leaves the keyboard ready and open.
  static void UsbNone() {
    UsbKeyboard* kb = UsbKb_GetKeyboard();
    kb->record.characterAvailable = 0;
    kb->record.keyCodeAvailable = 0;
  }
};

TEST_F(KeyboardTest, ExactlyOneOfCapsLockAndShiftShiftsAndShiftLastsOneKey) {
  Open("", 32);
  Press({KEY_CAPS_LOCK, KEY_SHIFT, KA, KA});
  EXPECT_STREQ(text, "aA") << "caps and shift together give lower case; shift then turns off";
  // Caps lock goes off here, so shift alone decides: 1 gives '!' then '1', Q gives 'Q' then 'q',
  // and the semicolon gives ':'. The '@' key types the same character with shift as without.
  Press({KEY_CAPS_LOCK, KEY_SHIFT, K1, K1, KEY_SHIFT, KQ, KQ, KEY_SHIFT, KAT, KEY_SHIFT, KSEMICOLON});
  EXPECT_STREQ(text, "aA!1Qq@:");
  EXPECT_EQ(Keyboard_GetState()->shift, 0);
  // 4 presses above and 11 here make 15, so caps lock and shift count as well as the keys that
  // type.
  EXPECT_EQ(effects, std::vector<i32>(15, 0)) << "every key plays effect 0";
}

TEST_F(KeyboardTest, FiltersDecideWhichKeysType) {
  const struct Case {
    i32 filter;
    const char* expected;
  } cases[] = {
      {0, "1a -;@"}, {1, "1"}, {2, "a "}, {3, "1a "}, {4, "1a -;@"}, {5, "1a "}, {6, "1a "},
  };
  // '@' under filters 5 and 6 follows the filter table (no punctuation).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // Without the reset the next Open would be ignored, because the keyboard of the previous case
    // is still open.
    Keyboard_Reset();
    Open("", 32, c.filter);
    // Space comes third because a space at the start of a text is ignored; here a missing space is
    // the filter's doing.
    Press({K1, KA, KSPACE, KMINUS, KSEMICOLON, KAT});
    EXPECT_STREQ(text, c.expected);
  }
}

TEST_F(KeyboardTest, TheTextNeverGrowsPastTheMaximumSizeLessOne) {
  Open("", 4);
  Press({KSPACE, KA, KA, KA, KA, KA});
  EXPECT_STREQ(text, "aaa") << "a space at the start is ignored";
  Keyboard_Reset();
  // 299 characters are offered with size 300; the edit size of 256 leaves 255 of them and the
  // terminator.
  std::memset(text, 'x', 299);
  text[299] = 0;
  Keyboard_Open(text, 300, 0, nullptr, 0, 0);
  EXPECT_EQ(Keyboard_GetState()->maxSize, KEYBOARD_MAX_SIZE) << "a larger size is edited as 256";
  EXPECT_EQ(std::strlen(text), 255u);
  Keyboard_TypeCode(27);
  EXPECT_EQ(std::string(text), std::string(255, 'x')) << "escape restores the whole text";
}

// The insertion point is the index of the character before it: -1 is in front of the text, length
// - 1 is the end. After "abc" it is 2, two steps left make it 0, and backspace removes 'a' and
// leaves -1, so 'q' goes in at the front.
TEST_F(KeyboardTest, LeftAndRightMoveTheInsertionPointAndBackspaceClosesTheTextUp) {
  Open("", 16);
  Press({KA, KB, KC});
  Keyboard_TypeCode(28);
  Keyboard_TypeCode(28);
  Press({KEY_BACKSPACE});
  EXPECT_STREQ(text, "bc");
  Press({KQ});
  EXPECT_STREQ(text, "qbc");
  Keyboard_TypeCode(29);
  Keyboard_TypeCode(8);
  EXPECT_STREQ(text, "qc");
  Keyboard_TypeCode(29);
  Keyboard_TypeCode(29);
  EXPECT_EQ(Keyboard_GetState()->insertion, 1) << "not past the end";
  Keyboard_TypeCode(28);
  Keyboard_TypeCode(28);
  Keyboard_TypeCode(28);
  EXPECT_EQ(Keyboard_GetState()->insertion, -1);
  EXPECT_EQ(IntAnswer(Send(SYM_XButton)), -1);
  EXPECT_STREQ(text, "qc") << "nothing before the insertion point";
  Press({KEY_CLEAR});
  EXPECT_STREQ(text, "");
}

// With replace set, the first typed character empties the proposal and later ones append. A
// backspace before any typing counts as an edit and cancels the replacing: "USER0" becomes "USER",
// then "USERa".
TEST_F(KeyboardTest, ReplaceOnTypeEmptiesTheTextOnceAndAnEditKeepsTheProposal) {
  Open("USER0", 12, 0, nullptr, 1, 6);
  Press({KA, KB});
  EXPECT_STREQ(text, "ab");
  Keyboard_Reset();
  Open("USER0", 12, 0, nullptr, 1, 6);
  Send(SYM_XButton);
  Press({KA});
  EXPECT_STREQ(text, "USERa");
  Keyboard_Reset();
  Open("USER0", 12, 0, nullptr, 1, 6);
  UsbCharacter('Z');
  Send(SYM_startOfFrame);
  EXPECT_STREQ(text, "Z") << "USB typing replaces too";
}

TEST_F(KeyboardTest, BackFinishesEmptyAndEscapeRestoresTheTextAsOpened) {
  Open("Ann", 12);
  Press({KA});
  EXPECT_EQ(IntAnswer(Send(SYM_BackButton)), -1);
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(Send(SYM_AButton), nullptr) << "detached";
  Open("Ann", 12);
  Press({KA, KEY_CANCEL});
  EXPECT_STREQ(text, "") << "cancel is Back";
  Open("Ann", 12);
  Press({KA});
  // Usage 0x29 is the escape key, which Keyboard_MapUsbKey turns into code 27.
  UsbKeyCode(USBKB_KEY_SPECIAL + 0x29);
  Send(SYM_startOfFrame);
  EXPECT_STREQ(text, "Ann");
  EXPECT_FALSE(IsOpen());
}

TEST_F(KeyboardTest, ASecondOpenDoesNothingExceptOnline) {
  char other[16] = "other";
  Open("first", 12);
  Keyboard_Open(other, 16, 0, nullptr, 0, 0);
  EXPECT_EQ(Keyboard_GetState()->text, text);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  Keyboard_OpenLobby(other, 16, 0, nullptr, 0, 0);
  EXPECT_EQ(Keyboard_GetState()->text, other);
  EXPECT_EQ(Keyboard_GetState()->lobby, 1);
}

// Codes 28 to 31 are left, right, up and down. Usages without a code, such as 0x28 (enter) and
// 0x04 (the letter a), give 0.
TEST_F(KeyboardTest, UsbKeyCodesMapOntoTheKeyboardsCodes) {
  const struct Case {
    u32 usage;
    i32 code;
  } cases[] = {
      {0x3A, 241}, {0x45, 252}, {0x39, 154}, {0x4E, 152}, {0x4B, 151}, {0x4D, 150}, {0x4A, 149}, {0x4C, 127},
      {0x49, 147}, {0x29, 27},  {0x4F, 29},  {0x50, 28},  {0x51, 31},  {0x52, 30},  {0x28, 0},   {0x04, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Keyboard_MapUsbKey(USBKB_KEY_SPECIAL + c.usage), c.code) << c.usage;
  EXPECT_EQ(Keyboard_MapUsbKey(0x4F), 0) << "a character, not a key code";
}

// Filter 5 is stricter here than on the grid, where it lets a space through.
TEST_F(KeyboardTest, UsbTypingFiltersItsCharactersAndEnterFinishesOnce) {
  Open("", 16, 5);
  for (u8 c : {'a', '1', ' ', '-', ';', '[', '~'}) {
    UsbCharacter(c);
    Send(SYM_startOfFrame);
  }
  EXPECT_STREQ(text, "a1") << "filter 5 takes letters and digits from the USB keyboard";
  UsbNone();
  UsbKeyCode(USBKB_KEY_SPECIAL + 0x39);  // caps lock
  Send(SYM_startOfFrame);
  EXPECT_EQ(Keyboard_GetState()->capsLock, 1);
  // Enter arrives as character 10 and as its key code in one read.
  UsbCharacter(10);
  // Both halves of the read ask to finish; the single log line shows that only one finish took
  // place.
  UsbKeyCode(USBKB_KEY_ENTER);
  log.clear();
  Send(SYM_startOfFrame);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(log, (std::vector<std::string>{"keyboard done \"a1\""}));
  // An all-space text does not finish on enter.
  Open("  ", 16);
  UsbCharacter(10);
  // Replaces the enter key code left from above, so character 10 alone asks to finish.
  UsbKeyCode(0);
  Send(SYM_startOfFrame);
  EXPECT_TRUE(IsOpen());
}

// The key that opens the keyboard can type too (K is cross, Enter is START
// on a computer's keyboard): the page it was pressed on still gets the
// step's messages, and the USB keyboard is not read there.
TEST_F(KeyboardTest, UsbTypingWaitsForTheKeyboardsOwnPage) {
  // Open is not used because it would send startOfScreen at once, and this test needs the time
  // before the page shows.
  std::snprintf(text, sizeof text, "%s", "USER0");
  Keyboard_Open(text, 12, 0, nullptr, 0, 6);
  const auto frameOn = [](u16 menu) {
    const ScreenMessage m{SYM_startOfFrame, 0, menu, 0, 1.0f / 60.0f, 1, nullptr};
    Keyboard_MenuHandler(m);
  };
  UsbCharacter('k');
  frameOn(SYM_UR_Stats_Menu);
  EXPECT_STREQ(text, "USER0") << "no stray letter before the page shows";
  UsbCharacter(10);
  UsbKeyCode(USBKB_KEY_ENTER);
  frameOn(SYM_UR_Stats_Menu);
  EXPECT_TRUE(IsOpen()) << "Enter on the page it opened from does not finish it";
  UsbNone();
  Send(SYM_startOfScreen);
  for (u16 menu : {SYM_TypeWriter_Menu, SYM_Online_LobbyKeyboard_Menu}) {
    UsbCharacter('1');
    frameOn(menu);
  }
  EXPECT_STREQ(text, "USER011") << "its own pages read it";
}

TEST_F(KeyboardTest, ShiftFollowsTheHeldButtonAndTheHandlerPressesTheHighlightedKey) {
  Open("", 16);
  effects.clear();
  // Three frames with the button down, still down and up: the effect plays on the two changes and
  // not on the frame between.
  Pad_GetSlot(1)->current.held[PAD_BUTTON_R1] = 1;
  Send(SYM_startOfFrame);
  EXPECT_EQ(Keyboard_GetState()->shift, 1);
  Send(SYM_startOfFrame);
  Pad_GetSlot(1)->current.held[PAD_BUTTON_R1] = 0;
  Send(SYM_startOfFrame);
  EXPECT_EQ(Keyboard_GetState()->shift, 0);
  EXPECT_EQ(effects, (std::vector<i32>{5, 5})) << "on engaging and on release";
  // Before any focus message the highlighted key is the done key. menuUp carries the newly focused
  // key as its argument, and AButton then presses that one.
  EXPECT_EQ(IntAnswer(Send(SYM_intDataRequest, SYM_TypeWriter_Menu)), KEY_DONE);
  EXPECT_EQ(IntAnswer(Send(SYM_menuUp, 0, KA)), 1);
  EXPECT_EQ(IntAnswer(Send(SYM_intDataRequest, SYM_TypeWriter_Menu)), KA);
  EXPECT_EQ(IntAnswer(Send(SYM_AButton)), -1);
  EXPECT_STREQ(text, "a");
  EXPECT_EQ(IntAnswer(Send(SYM_rightTrigger)), -1);
  EXPECT_EQ(IntAnswer(Send(SYM_leftTrigger)), -1);
  EXPECT_STREQ(text, "");
}

// The stars are only in the reply to the text field; the caller's buffer keeps the real
// characters. For this title the log gets the length in place of the text.
TEST_F(KeyboardTest, ThePasswordShowsAsStarsAndIsLoggedAsItsLength) {
  Open("", 16, 0, nullptr, 0, KEYBOARD_TITLE_PASSWORD);
  Press({KA, KB});
  EXPECT_EQ(TextAnswer(Send(SYM_stringDataRequest, SYM_Kybrd_textareaB)), "**");
  EXPECT_EQ(TextAnswer(Send(SYM_stringDataRequest, SYM_Description_Field)), "Password");
  EXPECT_STREQ(text, "ab");
  Send(SYM_SButton);
  EXPECT_EQ(log, (std::vector<std::string>{"keyboard open Password", "keyboard done length=2"}));
  Open("Ann", 16, 0, nullptr, 0, 6);
  EXPECT_EQ(TextAnswer(Send(SYM_stringDataRequest, SYM_Kybrd_textareaB)), "Ann");
  EXPECT_EQ(TextAnswer(Send(SYM_stringDataRequest, SYM_Description_Field)), "Username");
}

// Validate has no access to the fixture, so its answer and the character it was given pass through
// these globals. An answer of 0 refuses the text and keeps the keyboard open.
i32 gValidatorAnswer = 0;
i32 gValidatorFirst = 0;
char gReopened[16];
i32 Validate(char*, i32 first) {
  gValidatorFirst = first;
  return gValidatorAnswer;
}
// As a name prompt does: ends this edit and opens the next.
i32 FinishAndReopen(char*, i32) {
  Keyboard_Finish();
  std::strcpy(gReopened, "Doe");
  Keyboard_Open(gReopened, 16, 2, nullptr, 0, 2);
  return 1;
}

TEST_F(KeyboardTest, DoneAsksTheValidatorWithTheFirstNonSpaceCharacter) {
  Open("  Ann", 16, 0, Validate);
  gValidatorAnswer = 0;
  Send(SYM_advanceButton);
  EXPECT_EQ(gValidatorFirst, 'A');
  EXPECT_TRUE(IsOpen()) << "refused";
  gValidatorAnswer = 1;
  effects.clear();
  Press({KEY_DONE});
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(effects, (std::vector<i32>{6, 0}));
  // A validator that opens the next keyboard leaves it open.
  Open("John", 16, 2, FinishAndReopen, 0, 1);
  Press({KEY_DONE});
  ASSERT_TRUE(IsOpen());
  // Closing after the validator returns would shut the new keyboard, so the buffer and title must
  // be those of the second open.
  EXPECT_EQ(Keyboard_GetState()->text, gReopened);
  EXPECT_EQ(Keyboard_GetState()->title, 2);
  Keyboard_CursorToEnd();
  EXPECT_EQ(Keyboard_GetState()->insertion, 2);
}

// Unlike the ordinary keyboard, which refuses a text of spaces with a dialog, the lobby one closes
// and leaves the buffer empty.
TEST_F(KeyboardTest, AnAllSpaceTextFinishesEmptyOnTheLobbyKeyboard) {
  std::snprintf(text, sizeof text, "   ");
  Keyboard_OpenLobby(text, 16, 3, Validate, 0, 0);
  Send(SYM_SButton);
  EXPECT_FALSE(IsOpen());
  EXPECT_STREQ(text, "");
}

constexpr const char* kCustomBox = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
)";

// Builds on DialogTest because refusing a name opens a dialog, which needs the dialog files
// installed and the movie loaded.
class KeyboardDialogTest : public DialogTest {
 protected:
  void TearDown() override {
    // The keyboard is still open on a buffer local to the test, so it is let go before the dialog
    // host is taken down.
    Keyboard_Reset();
    Screen_SetPendingFocus(nullptr, 0);
    DialogTest::TearDown();
  }
};

TEST_F(KeyboardDialogTest, AnAllSpaceTextOpensTheInvalidNameDialogAndStaysOpen) {
  Load(kCustomBox);
  char name[16] = "   ";
  Keyboard_Open(name, 16, 0, nullptr, 0, 6);
  Keyboard_PressKey(KEY_DONE);
  EXPECT_EQ(Keyboard_GetState()->text, name);
  EXPECT_EQ(DMV_IsDialogOpen(), 1);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_Season_Custom_Dialog);
  EXPECT_EQ(Dialog_GetBox()->acceptKey, SYM_SButton);
  EXPECT_EQ(Dialog_GetBox()->previousKey, SYM_AButton);
  EXPECT_STREQ(Dialog_GetBox()->customText, "That name is invalid. Please choose a new one.");
}

}  // namespace
