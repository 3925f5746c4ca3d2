// The option list: stepping values (clamping and wrapping ranges, "NULL"
// and excluded values, unique values, options with nothing to step to),
// opening on an unset row, the cursor and scroll, the handler's refusal of
// advance, the pills' frames and the rows' text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "widget_fixture.h"

namespace {

// A nullptr ends a list, while the string "NULL" is an ordinary entry that keeps its index but
// cannot be chosen. In this list "On" is therefore value 2, not 1.
const char* const kNullInside[] = {"Off", "NULL", "On", nullptr};
const char* const kAllNull[] = {"NULL", "NULL", nullptr};
const char* const kNullFirst[] = {"NULL", "Low", "High", nullptr};
const char* const kThree[] = {"AB", "A", "B", nullptr};
const char* const kSections[] = {"General", "Pitching", "Batting", nullptr};

// A table with a count and no strings is a numeric range; one with count 0 takes its values from
// the string list. The range bounds come from the definition as well: count 10 with first 0 runs 0
// to 9, with first 1 it runs 1 to 10.
const OptionValueTable kRange10 = {"Ten", 10, nullptr};
const OptionValueTable kRange20 = {"Twenty", 20, nullptr};
const OptionValueTable kRange5 = {"Five", 5, nullptr};
const OptionValueTable kRange2 = {"Two", 2, nullptr};
const OptionValueTable kSwitch = {"Switch", 0, kNullInside};
const OptionValueTable kNothing = {"Nothing", 0, kAllNull};
const OptionValueTable kLevel = {"Level", 0, kNullFirst};
const OptionValueTable kLetters = {"A", 0, kThree};
const OptionValueTable kSectionValues = {"", 0, kSections};

// Builds one option. The default -1 for both exclusions shuts out no value. The tests also pass -1
// as first to hide the row and -1 as current to leave it unset.
OptionDef Def(const OptionValueTable* values, i16 first, i16 current, i8 kind = 0, i16 ex1 = -1, i16 ex2 = -1) {
  OptionDef d{};
  d.values = values;
  d.kind = kind;
  d.first = first;
  d.excluded1 = ex1;
  d.excluded2 = ex2;
  d.current = current;
  return d;
}

// Holds the definitions and rows as members because the open list works on them by pointer: a step
// writes into defs, and the tests read the result from there. The effect ids that the shell
// reports are collected in effects.
class OptListTest : public ::testing::Test {
 protected:
  std::vector<OptionDef> defs;
  std::vector<OptionRow> rows;
  // The observer is a lambda without captures, so it can reach the running test's vector only
  // through a static pointer.
  static inline std::vector<i32>* sEffects = nullptr;
  std::vector<i32> effects;

  void SetUp() override {
    sEffects = &effects;
    Shell_SetMenuEffectObserver([](i32 id) { sEffects->push_back(id); });
    Shell_ResetScrollBars();
  }
  // The list is closed while the rows it points to still exist, and the observer is removed before
  // sEffects is cleared, because the observer dereferences it without a check.
  void TearDown() override {
    OptList_Close();
    Shell_SetMenuEffectObserver(nullptr);
    sEffects = nullptr;
  }
  // Opens the list over the definitions (rows in the same order).
  void Open(std::vector<OptionDef> d, const OptListLayout* layout = nullptr, u32 hidden = 0) {
    // The definitions are moved into the member first and their addresses taken afterwards;
    // pointers into the argument's or the previous vector would not survive.
    defs = std::move(d);
    // One row more than there are definitions: the last keeps a null definition and ends the
    // table.
    rows.assign(defs.size() + 1, OptionRow{});
    for (size_t i = 0; i < defs.size(); ++i) rows[i].definition = &defs[i];
    OptList_OpenMasked(rows.data(), layout, hidden);
  }
  static ScreenMessage Message(u16 kind, u16 object = 0) {
    return ScreenMessage{kind, object, 0, 0, 1.0f / 60.0f, 0, nullptr};
  }
  // The handler's integer answer is a pointer to a pointer to the number. A null answer reads as 0
  // here, so a test that must tell null from 0 compares the raw pointer instead.
  static i32 IntAnswer(void* answer) { return answer ? **static_cast<i32**>(answer) : 0; }
};

// Each case opens a single row and steps it once. A range of 10 stops at its ends where a range of
// 20 and a list go round. With first 1 and count 5 the values are 1 to 5, so excluding 2 and 3
// takes a step from 1 to 4. At 3 in a range ending at an excluded 4, the clamp leaves nowhere to
// go and the value stays 3.
TEST_F(OptListTest, StepsClampShortRangesWrapLongOnesAndListsAndSkipWhatCannotBeChosen) {
  const struct Case {
    const char* name;
    OptionDef def;
    i32 delta, expected;
  } cases[] = {
      {"range of 10 at its last value", Def(&kRange10, 0, 9), +1, 9},
      {"range of 10 at its first value", Def(&kRange10, 0, 0), -1, 0},
      {"range of 20 wraps forward", Def(&kRange20, 0, 19), +1, 0},
      {"range of 20 wraps back", Def(&kRange20, 0, 0), -1, 19},
      {"range from 1", Def(&kRange10, 1, 3), +1, 4},
      {"list wraps", Def(&kLetters, 0, 2), +1, 0},
      {"list steps over NULL", Def(&kSwitch, 0, 0), +1, 2},
      {"list steps back over NULL", Def(&kSwitch, 0, 2), -1, 0},
      {"range steps over both excluded values", Def(&kRange5, 1, 1, 0, 2, 3), +1, 4},
      {"every value NULL", Def(&kNothing, 0, 0), +1, 0},
      {"every value excluded", Def(&kRange2, 0, 0, 0, 0, 1), +1, 0},
      {"excluded at the clamped end", Def(&kRange5, 0, 3, 0, 4), +1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({c.def});
    // Opening the list can report effects of its own, so they are dropped before the step is
    // measured.
    effects.clear();
    const i32 before = defs[0].current;
    EXPECT_EQ(OptList_StepValue(c.delta), c.expected);
    EXPECT_EQ(defs[0].current, c.expected);
    // A step that changes the value reports effect 0 exactly once; one that ends where it began
    // must be silent.
    EXPECT_EQ(effects, c.expected != before ? std::vector<i32>{0} : std::vector<i32>{});
  }
}

// The first row starts at 0 and the second holds 1. Stepping forward skips 1 and lands on 2, the
// next step wraps to 0, and the step back wraps to 2 again.
TEST_F(OptListTest, UniqueValuesNeverMeetOnTwoRowsAndTheStepGoesOnToTheNextFreeValue) {
  OptListLayout unique = *OptList_DefaultLayout();
  unique.uniqueValues = 1;
  Open({Def(&kLetters, 0, 0), Def(&kLetters, 0, 1)}, &unique);
  std::vector<std::string> log;
  // The log sink has no captures either, hence the static pointer. The sink is taken out before
  // the local log goes away, and here also before the later steps, so the log holds the first step
  // alone.
  static std::vector<std::string>* sLog = nullptr;
  sLog = &log;
  Screen_SetLogSink([](const char* line) { sLog->push_back(line); });
  EXPECT_EQ(OptList_StepValue(+1), 2) << "1 is held by the second row";
  Screen_SetLogSink(nullptr);
  // The line is made of the option's title and the text of its new value, index 2 of the list. The
  // held value that was passed over leaves no line.
  EXPECT_EQ(log, std::vector<std::string>{"option A=B"});
  EXPECT_EQ(OptList_StepValue(+1), 0);
  EXPECT_EQ(OptList_StepValue(-1), 2);
  // Three rows over three values: there is nowhere to go.
  Open({Def(&kLetters, 0, 0), Def(&kLetters, 0, 1), Def(&kLetters, 0, 2)}, &unique);
  effects.clear();
  EXPECT_EQ(OptList_StepValue(+1), 0);
  EXPECT_TRUE(effects.empty());
  // A hidden row does not hold its value.
  Open({Def(&kLetters, 0, 0), Def(&kLetters, -1, 1)}, &unique);
  EXPECT_EQ(OptList_StepValue(+1), 1);
}

// With onChange set, the widget hands the new value to the callback and leaves current alone. From
// 2 the callback gets 3, while the returned value and the definition still say 2. The log carries
// the value that was offered.
TEST_F(OptListTest, ACallbackStoresTheValueInPlaceOfTheWidget) {
  static i32 sGot = -99;
  OptionDef d = Def(&kRange10, 0, 2);
  d.onChange = [](OptionDef*, i32 value) { sGot = value; };
  Open({d});
  std::vector<std::string> log;
  static std::vector<std::string>* sLog = nullptr;
  sLog = &log;
  Screen_SetLogSink([](const char* line) { sLog->push_back(line); });
  EXPECT_EQ(OptList_StepValue(+1), 2) << "the definition keeps its value";
  Screen_SetLogSink(nullptr);
  EXPECT_EQ(sGot, 3);
  EXPECT_EQ(log, std::vector<std::string>{"option Ten=3"});
}

// An unset row gets a value when the cursor comes to it, and opening puts the cursor on row 0. Row
// 1 therefore stays at -1 until the move at the end.
TEST_F(OptListTest, OpeningOnAnUnsetRowGivesItsFirstValidValueWithoutAMoveSound) {
  Open({Def(&kLevel, 0, -1), Def(&kRange10, 1, -1)});
  EXPECT_EQ(defs[0].current, 1) << "the first value is NULL, stepped over";
  EXPECT_EQ(defs[1].current, -1) << "only the cursor row";
  // Effect 5 is the one reported for a cursor move, so opening must not produce it even though it
  // fills in a value.
  EXPECT_EQ(std::count(effects.begin(), effects.end(), 5), 0);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 18u);
  const ScrollBarState* bar = Shell_GetScrollBar(SYM_scrollV1_floop);
  EXPECT_EQ(bar->active, 1);
  EXPECT_EQ(bar->total, 2);
  // The page is the number of lines the default layout shows, not the number of rows, which is
  // only 2.
  EXPECT_EQ(bar->page, 8);
  // Moving onto the unset range gives it 1 (-1 + 1 clamps to the first).
  OptList_MoveCursor(+1);
  EXPECT_EQ(defs[1].current, 1);
}

TEST_F(OptListTest, TheCursorScrollsAtTheEdgesSkippingHiddenRows) {
  std::vector<OptionDef> d(12, Def(&kRange10, 0, 0));
  d[3].first = -1;  // hidden: 11 visible rows
  Open(d);
  for (int i = 0; i < 7; ++i) OptList_MoveCursor(+1);
  EXPECT_EQ(OptList_GetState()->cursorLine, 7);
  EXPECT_EQ(OptList_GetCursorRow(), 8) << "line 7 shows row 8 past the hidden row";
  effects.clear();
  for (int i = 0; i < 5; ++i) OptList_MoveCursor(+1);
  EXPECT_EQ(OptList_GetState()->cursorLine, 7);
  EXPECT_EQ(OptList_GetState()->scroll, 3) << "11 rows, 8 lines";
  EXPECT_EQ(OptList_GetCursorRow(), 11);
  EXPECT_EQ(Shell_GetScrollBar(SYM_scrollV1_floop)->position, 3);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), 5), 3) << "no sound past the last row";
  for (int i = 0; i < 8; ++i) OptList_MoveCursor(-1);
  EXPECT_EQ(OptList_GetState()->cursorLine, 0);
  EXPECT_EQ(OptList_GetState()->scroll, 2);
  // Scroll counts visible rows. Row 3 is the hidden one, so the two rows scrolled away are 0 and 1
  // and the top line shows row 2.
  EXPECT_EQ(OptList_RowOfLine(0), 2);
  EXPECT_EQ(OptList_RowOfLine(9), -1);
}

// Advance is answered with -1 as long as any row is unset and with null once all have values. Rows
// 2 and 3 start unset; each gets its first value, 0, when the cursor lands on it, so two moves
// down open the way. Row 1 is stepped over by the first of them.
TEST_F(OptListTest, TheHandlerStepsMovesPastTheSectionSelectorAndRefusesAdvanceWhileARowIsUnset) {
  Open({Def(&kRange10, 0, 4), Def(&kSectionValues, 0, 0), Def(&kRange10, 0, -1), Def(&kRange10, 0, -1)});
  EXPECT_EQ(IntAnswer(OptList_MenuHandler(Message(SYM_advanceButton))), -1);
  OptList_MenuHandler(Message(SYM_rightButton));
  EXPECT_EQ(defs[0].current, 5);
  rows[0].locked = 1;
  OptList_MenuHandler(Message(SYM_leftButton));
  EXPECT_EQ(defs[0].current, 5) << "locked";
  OptList_MenuHandler(Message(SYM_downButton));
  EXPECT_EQ(OptList_GetCursorRow(), 2) << "over the section selector";
  EXPECT_EQ(defs[2].current, 0);
  EXPECT_EQ(IntAnswer(OptList_MenuHandler(Message(SYM_advanceButton))), -1) << "row 3 is unset";
  OptList_MenuHandler(Message(SYM_downButton));
  EXPECT_EQ(OptList_MenuHandler(Message(SYM_advanceButton)), nullptr);
  EXPECT_EQ(IntAnswer(OptList_MenuHandler(Message(SYM_intDataRequest, SYM_StatLineBackrnd_Pix))), 3);
  // The end of the screen closes the list: the row table is gone, and a later advance is let
  // through with null because there is nothing left to check.
  OptList_MenuHandler(Message(SYM_endOfScreen));
  EXPECT_EQ(OptList_GetRowTable(), nullptr);
  EXPECT_EQ(OptList_MenuHandler(Message(SYM_advanceButton)), nullptr) << "closed";
}

// The toggle frame is the value plus 1 and the cycle frame is 3 times the kind plus 2. The slider
// frame is 1 plus the value's whole percentage of the range: value 5 of 0 to 9 gives 500 / 9 = 55,
// so frame 56.
TEST_F(OptListTest, PillFramesByKind) {
  const struct Case {
    i8 kind;
    i16 current;
    i32 pills, toggle, cycle, slider;
  } cases[] = {
      {-1, 5, 0, 6, -1, 56 + 101},  // the cursor line's slider adds 101
      {0, 9, 2, 10, 2, 101 + 101},
      {1, 0, 2, 1, 5, 1 + 101},
      {2, 3, 2, 4, 8, 34 + 101},
      {3, 1, 1, 2, 11, 12 + 101},
      {4, 2, 3, 3, 14, 23 + 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Two equal rows give one line with the cursor and one without, and leave the third line empty
    // for the last check.
    Open({Def(&kRange10, 0, c.current, c.kind), Def(&kRange10, 0, c.current, c.kind)});
    EXPECT_EQ(OptList_PillFrame(SYM_Pills_1), c.pills);
    EXPECT_EQ(OptList_PillFrame(SYM_Toggle_Pill_1), c.toggle);
    if (c.kind >= 0) {
      EXPECT_EQ(OptList_PillFrame(SYM_Cycle_Pill_1), c.cycle);
    }
    EXPECT_EQ(OptList_PillFrame(SYM_Slider_Pill_1), c.slider);
    EXPECT_EQ(OptList_PillFrame(SYM_Slider_Pill_1 + 1), c.slider - 101) << "not the cursor line";
    EXPECT_EQ(OptList_PillFrame(SYM_Pills_1 + 2), 0) << "no third row";
  }
}

// The move codes in a row depend on measured glyph widths, so these tests need a font for as long
// as they run.
class OptListTextTest : public OptListTest {
 protected:
  WidgetFont font;
};

// The expected bytes: {3, colour}, moves and texts.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// A move is the pair {1, distance} with a signed byte, so long distances are split. With the title
// at 10 and "A" 6 wide the pen stands at 16; reaching 200 takes 184, written as 127 and 57. In the
// centred case 369 - 6 = 363 becomes 127, 127 and 109. The colour is 9 on the cursor row, 3 on a
// locked one and 1 elsewhere.
TEST_F(OptListTextTest, RowsShowColourMovesAndValueTexts) {
  OptListLayout left = *OptList_DefaultLayout();
  left.valueX = 200;
  left.valueLeft = 1;
  left.titleX = 10;
  const OptionValueTable title = {"A", 10, nullptr};
  const OptionValueTable list = {"A", 0, kThree};
  char out[256];
  struct Case {
    const char* name;
    std::vector<OptionDef> defs;
    const OptListLayout* layout;
    u32 hidden;
    i32 row;
    u8 locked;
    std::string expected;
  } cases[] = {
      // "A" is 6 wide; "AB" 15 wide centred on 375: 375 - 7 + 1 = 369.
      {"centred list value on the cursor row", {Def(&list, 0, 0)}, nullptr, 0, 0, 0,
       Bytes({3, 9, 'A', 1, 127, 1, 127, 1, 109, 'A', 'B', '\n'})},
      {"locked", {Def(&list, 0, 0)}, nullptr, 0, 0, 1, Bytes({3, 3, 'A', 1, 127, 1, 127, 1, 109, 'A', 'B', '\n'})},
      {"other row", {Def(&list, 0, 1), Def(&list, 0, 0)}, nullptr, 0, 1, 0,
       Bytes({3, 1, 'A', 1, 127, 1, 127, 1, 109, 'A', 'B', '\n'})},
      {"left-aligned columns", {Def(&list, 0, 1)}, &left, 0, 0, 0,
       Bytes({3, 9, 1, 10, 'A', 1, 127, 1, 57, 'A', '\n'})},
      {"a range shows %3d", {Def(&title, 0, 7)}, &left, 0, 0, 0,
       Bytes({3, 9, 1, 10, 'A', 1, 127, 1, 57, ' ', ' ', '7', '\n'})},
      {"unset shows -", {Def(&list, 0, -1), Def(&list, 0, -1)}, &left, 0, 1, 0,
       Bytes({3, 1, 1, 10, 'A', 1, 127, 1, 57, '-', '\n'})},
      {"kind 3 hides the value", {Def(&list, 0, 0, 3)}, &left, 0, 0, 0,
       Bytes({3, 9, 1, 10, 'A', 1, 127, 1, 57, '\n'})},
      {"the mask hides the column", {Def(&list, 0, 0)}, &left, 1, 0, 0, Bytes({3, 9, 1, 10, 'A', '\n'})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.defs, c.layout, c.hidden);
    // The lock is set after opening, since Open rebuilds the rows from scratch.
    rows[static_cast<size_t>(c.row)].locked = c.locked;
    const i32 n = OptList_FormatRow(out, sizeof out, c.row);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.expected);
  }
  // Highlight by value: every row whose value is not 0, not the cursor row.
  OptListLayout byValue = *OptList_DefaultLayout();
  byValue.highlightByValue = 1;
  Open({Def(&list, 0, 0), Def(&list, 0, 2)}, &byValue);
  OptList_FormatRow(out, sizeof out, 0);
  // Byte 0 is the colour code itself and byte 1 the colour. Row 0 has the cursor but value 0, so
  // it stays plain.
  EXPECT_EQ(out[1], 1);
  OptList_FormatRow(out, sizeof out, 1);
  EXPECT_EQ(out[1], 9);
  // Moves back to the left, and the text is cut to the room given.
  OptListLayout back = left;
  // From pen position 16 back to -200 is -216, split into -128 and -88.
  back.valueX = -200;
  Open({Def(&list, 0, 1)}, &back);
  const i32 n = OptList_FormatRow(out, sizeof out, 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n)),
            Bytes({3, 9, 1, 10, 'A', 1, -128, 1, -88, 'A', '\n'}));
  char small[6];
  // Room for 6 bytes gives 5 of text and the closing zero; the returned length leaves the zero
  // out.
  EXPECT_EQ(OptList_FormatRow(small, sizeof small, 0), 5);
  EXPECT_EQ(small[5], 0);
}

// Row 1 is hidden, so the two lines show rows 0 and 2, and row 3 falls below them. The value
// column at 6 is just where the 6 wide title ends, so no move is written between them.
TEST_F(OptListTextTest, TheVisibleLinesAreTheRowsOfTheLinesInOrder) {
  const OptionValueTable list = {"A", 0, kThree};
  OptListLayout twoLines = *OptList_DefaultLayout();
  twoLines.visibleLines = 2;
  twoLines.valueLeft = 1;
  twoLines.valueX = 6;
  Open({Def(&list, 0, 1), Def(&list, -1, 0), Def(&list, 0, 2), Def(&list, 0, 0)}, &twoLines);
  char out[256];
  const i32 n = OptList_FormatVisibleRows(out, sizeof out);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n)), Bytes({3, 9, 'A', 'A', '\n', 3, 1, 'A', 'B', '\n'}));
  // The handler must answer the list's text field with the same bytes that the formatter writes
  // directly.
  EXPECT_STREQ(Screen_ReadTextReply(OptList_MenuHandler(Message(SYM_stringDataRequest, SYM_RulesDisp_Field)), nullptr),
               std::string(out, static_cast<size_t>(n)).c_str());
  const OptionValueTable other = {"Other", 0, kThree};
  // The definition is changed while the list is open: the title field reads the cursor row's table
  // at the time of the request.
  defs[0].values = &other;
  EXPECT_STREQ(
      Screen_ReadTextReply(OptList_MenuHandler(Message(SYM_stringDataRequest, SYM_RulesOption_Field)), nullptr),
      "Other");
}

// A stored value is taken only if the option has it. Both ranges run 1 to 10, so 10 is taken and 0
// leaves the 5 in place. The list has indices 0 to 2, so 2 is taken and 3 is not.
TEST_F(OptListTest, ApplyRowValuesTakesStoredValuesThatAreValues) {
  Open({Def(&kRange10, 1, 5), Def(&kRange10, 1, 5), Def(&kLetters, 0, 0), Def(&kLetters, 0, 0)});
  rows[0].stored = 10;  // a range's end is count + 1
  rows[1].stored = 0;   // below its first value
  rows[2].stored = 2;
  rows[3].stored = 3;
  OptList_ApplyRowValues(rows.data());
  EXPECT_EQ(defs[0].current, 10);
  EXPECT_EQ(defs[1].current, 5);
  EXPECT_EQ(defs[2].current, 2);
  EXPECT_EQ(defs[3].current, 0);
  // The arguments are the row, the word and the value: word 3 is the current value, and word 2
  // holds both exclusions, the first in its low half and the second in its high half.
  OptList_SetOptionWord(rows.data(), 1, 3, 7);
  EXPECT_EQ(defs[1].current, 7);
  OptList_SetOptionWord(rows.data(), 1, 2, 0x00040003);
  EXPECT_EQ(defs[1].excluded1, 3);
  EXPECT_EQ(defs[1].excluded2, 4);
  OptList_SetOptionWord(rows.data(), 9, 3, 1);  // past the end: nothing
  EXPECT_EQ(defs[1].current, 7);
}

}  // namespace
