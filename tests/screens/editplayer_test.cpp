// The player editor's pages: the name keyboard's limits, the edit page's
// position rule, the overall rows, the speed floor of a created pitcher, the
// repertoire's refusals and shifts, the question on leaving with changes,
// the pages a commit unwinds, what the appearance rows show, the create
// page's marks on the entry and the summary page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/mem.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/settings_options.h"
#include "frontend/shell.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "listview_fixture.h"
#include "moviebuild/moviebuild.h"
#include "screens/createdplayers.h"
#include "screens/editplayer.h"
#include "screens/editpreview.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"

namespace {

constexpr const char* kBoxes = R"(
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog CreatePlayer_MustHaveFastball_Dialog dialog_choice
  H "A pitcher must have a fastball."
  Z "OK"
end
dialog CreatePlayer_TooManyPitches_Dialog dialog_choice
  H "A pitcher can have no more than five pitches."
  Z "OK"
end
)";

constexpr int kDialogText = 4;

ScreenMessage Message(u16 menu, u16 kind, u16 object = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object ? object : menu;
  m.menu = menu;
  return m;
}

std::vector<std::string> gLog;
void KeepLog(const char* line) { gLog.emplace_back(line); }

class EditPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pages start and stop the preview, which takes its memory from
    // the current pool.
    static std::vector<u8> arena(kHeap);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&heap_, "DRAM", arena.data(), kHeap, 128, 0);
    Mem_SetCurrentPool(&heap_);
    EditPlayer_PreviewInit();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("editplayer.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    Keyboard_Reset();
    OptList_Close();
    ListView_ResetStateStack();
    EditPlayer_ResetState();
    StatsDB_SetCurrentView(nullptr);  // no league: a new player's extras draw without a donor
    gLog.clear();
    Screen_SetLogSink(KeepLog);
    source_ = PlayerRecord{};
    Fill(&source_);
  }
  void TearDown() override {
    Screen_SetLogSink(nullptr);
    Keyboard_Reset();
    OptList_Close();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    EditPlayer_ResetState();
    EditPlayer_StopPreview(0);
    EditPlayer_PreviewShutdown();
    EditPlayer_SetPreviewPlayer(nullptr);
    Mem_SetCurrentPool(previous_);
  }

  static constexpr u32 kHeap = 4u << 20;
  MemPool heap_{};
  MemPool* previous_ = nullptr;

  // A plain right-handed player of the given position.
  static void Fill(PlayerRecord* r, i32 position = 6) {
    PR_SetI8(r, PR_POSITION, position);
    PR_SetText(r, PR_NAME, 24, "Mike Reed");
    r->bytes[1] = '7';
    r->bytes[PR_THROWS] = 'R';
    r->bytes[PR_BATS] = 'R';
    PR_SetI8(r, PR_HEIGHT, 72);
    PR_SetI16(r, PR_PHYSICAL_MEASURE, 190);
    r->bytes[PR_BODY_TYPE] = 'M';
    PR_SetI8(r, PR_AGE, 27);
    PR_SetI8(r, 246, 6);
    PR_SetI8(r, PR_TEAM, 4);
    for (const EditPitchSlot& s : EDIT_PITCH_SLOT_BYTES) r->bytes[s.kind] = EDIT_PITCH_NONE;
  }
  // The record's pitch kinds and values in slot order.
  struct Pitch {
    u8 kind, control, movement, speed;
  };
  static void SetPitches(PlayerRecord* r, std::initializer_list<Pitch> pitches) {
    for (i32 s = 0; s < EDIT_PITCH_SLOTS; ++s) {
      const EditPitchSlot& b = EDIT_PITCH_SLOT_BYTES[s];
      const bool used = s < static_cast<i32>(pitches.size());
      const Pitch p = used ? pitches.begin()[s] : Pitch{EDIT_PITCH_NONE, 0, 0, 0};
      r->bytes[b.kind] = p.kind;
      r->bytes[b.control] = p.control;
      r->bytes[b.movement] = p.movement;
      r->bytes[b.speed] = p.speed;
    }
  }
  static std::vector<i32> Kinds(const PlayerRecord& r) {
    std::vector<i32> kinds;
    for (const EditPitchSlot& s : EDIT_PITCH_SLOT_BYTES) kinds.push_back(r.bytes[s.kind]);
    return kinds;
  }

  static void* Send(u16 menu, u16 kind, u16 object = 0) { return EditPlayer_MenuHandler(Message(menu, kind, object)); }
  // A button as the chain hands it: the option list first, then the editor.
  static void* Press(u16 menu, u16 kind) {
    const ScreenMessage m = Message(menu, kind);
    if (void* reply = OptList_MenuHandler(m)) return reply;
    return EditPlayer_MenuHandler(m);
  }
  // A page entered forward: its first and its start.
  static void Enter(u16 menu) {
    Send(menu, SYM_firstOfScreen);
    Send(menu, SYM_startOfScreen);
  }
  void Select() { EditPlayer_SelectRecord(&source_); }
  static PlayerRecord& Work() { return EditPlayer_GetState()->work; }
  static std::string Text(u16 menu, u16 object) {
    const void* answer = Send(menu, SYM_stringDataRequest, object);
    const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }
  static i32 Int(const void* reply) { return reply ? Screen_GetIntReplyCell()->value : -999; }
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }
  static std::string DialogText() {
    char text[DIALOG_CUSTOM_TEXT] = {};
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(kDialogText, 0, text);
    return text;
  }
  static i32 CommitPops() {
    for (const std::string& line : gLog)
      if (line.rfind("editor commit pops ", 0) == 0) return std::stoi(line.substr(19));
    return -1;
  }

  // The first-name row is fitted to its width with a font of our own, not
  // whatever an earlier test left current.
  FixedFont font_;
  PlayerRecord source_{};
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(EditPlayerTest, NameKeyboardLeavesRoomForTheOtherNameAndTheTypedNameIsHeldAgainWhenJoined) {
  struct Case {
    const char* name;
    i32 row;
    i32 limit;  // characters + terminator
  };
  const Case cases[] = {
      {"Christoph Reed", 1, 13},       // 22 - 9
      {"Al Reed", 1, 14},              // never more than 14
      {"Mike Abcdefghijklm", 0, 9},    // 22 - 13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PR_SetText(&source_, PR_NAME, 24, c.name);
    Select();
    Enter(SYM_Rosters_CPStats_Menu);
    OptList_MoveCursor(c.row);
    EXPECT_NE(Send(SYM_Rosters_CPStats_Menu, SYM_actionButton), nullptr);
    const KeyboardState* kb = Keyboard_GetState();
    ASSERT_NE(kb->text, nullptr);
    EXPECT_EQ(kb->maxSize, c.limit);
    EXPECT_EQ(kb->filter, KEYBOARD_FILTER_LETTERS);
    EXPECT_EQ(kb->title, c.row + 1);
    Keyboard_Reset();
  }

  // A last name typed while the first name was short, joined after the
  // first name grew: cut to the room left.
  PR_SetText(&source_, PR_NAME, 24, "Christoph Reed");
  Select();
  Enter(SYM_Rosters_EPStats_Menu);
  EditPlayerState* s = EditPlayer_GetState();
  s->keyboardMode = EDITPLAYER_KEYBOARD_LAST;
  std::strcpy(s->keyboard, "Abcdefghijklmnop");
  Send(SYM_Rosters_EPStats_Menu, SYM_startOfScreen);
  EXPECT_STREQ(s->lastName, "Abcdefghijkl");
  EXPECT_STREQ(PR_GetText(&Work(), PR_NAME), "Christoph Abcdefghijkl");
  EXPECT_EQ(Work().bytes[318], 1);  // a league player's name was edited
  EXPECT_EQ(s->keyboardMode, EDITPLAYER_KEYBOARD_PENDING);
}

TEST_F(EditPlayerTest, EditStatsPageKeepsPitchersAndPositionPlayersApart) {
  struct Case {
    u16 menu;
    i32 position;
    u16 button;
    i32 expected;
  };
  const Case cases[] = {
      {SYM_Rosters_EPStats_Menu, 9, SYM_rightButton, 2},  // "Right Fielder" -> "Catcher"
      {SYM_Rosters_EPStats_Menu, 2, SYM_leftButton, 9},   // "Catcher" -> "Right Fielder"
      {SYM_Rosters_EPStats_Menu, 1, SYM_rightButton, 1},  // a pitcher stays one
      {SYM_Rosters_EPStats_Menu, 1, SYM_leftButton, 1},
      {SYM_Rosters_EPStats_Menu, 5, SYM_rightButton, 6},
      {SYM_Rosters_CPStats_Menu, 9, SYM_rightButton, 1},  // a created player may become a pitcher
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.button);
    PR_SetI8(&source_, PR_POSITION, c.position);
    Select();
    Enter(c.menu);
    OptList_MoveCursor(2);
    ASSERT_EQ(OptList_GetCursorRow(), 2);
    EXPECT_NE(Press(c.menu, c.button), nullptr);
    EXPECT_EQ(PR_GetI8(&Work(), PR_POSITION), c.expected);
    EXPECT_EQ(Options_GetValue(SETOPT_EDIT_POSITION), c.expected);
  }
}

TEST_F(EditPlayerTest, StepsStoreTheRowsAndTheUniformNumberAsDigits) {
  Select();
  Enter(SYM_Rosters_CPStats_Menu);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 10u);  // the page's, not the option list's
  OptList_MoveCursor(3);  // "Uniform Number" 7 -> 8 -> ... 10
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);
  EXPECT_EQ(Work().bytes[1], '8');
  EXPECT_EQ(Work().bytes[2], 0);
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);
  EXPECT_EQ(Work().bytes[1], '1');
  EXPECT_EQ(Work().bytes[2], '0');
  OptList_MoveCursor(3);  // "Height" 6'0" -> 6'1"
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);
  EXPECT_EQ(PR_GetI8(&Work(), PR_HEIGHT), 73);
  OptList_MoveCursor(2);  // "Build" Normal -> Skinny (wraps)
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);
  EXPECT_EQ(Work().bytes[PR_BODY_TYPE], 'S');
  // The source is untouched until a commit.
  EXPECT_EQ(source_.bytes[1], '7');
}

TEST_F(EditPlayerTest, PotentialRowGradesAsThePlayerCard) {
  const OptionDef* d = Options_GetDefinition(SETOPT_EDIT_POTENTIAL);
  ASSERT_NE(d, nullptr);
  PlayerRecord young{};
  PR_SetI8(&young, PR_AGE, 20);
  for (i32 stored = 1; stored <= 12; ++stored) {
    SCOPED_TRACE(stored);
    EXPECT_STREQ(d->values->names[stored - d->first], StatTable_GradePotential(&young, stored));
  }
  EXPECT_STREQ(d->values->names[1 - d->first], "D-");
  EXPECT_STREQ(d->values->names[12 - d->first], "A+");
}

TEST_F(EditPlayerTest, OverallRowMovesBothRatingsKeepingTheirRatio) {
  source_.bytes[98] = 40;
  source_.bytes[61] = 80;
  Select();
  Enter(SYM_Rosters_CPHitting_Menu);
  ASSERT_EQ(EditPlayer_GetRatingValue(0), 70);
  struct Step {
    f32 first, second;
    i32 storedFirst, storedSecond, overall;
  };
  const Step steps[] = {{40.57f, 81.14f, 40, 81, 70}, {41.14f, 82.29f, 41, 82, 71}};
  for (const Step& s : steps) {
    Send(SYM_Rosters_CPHitting_Menu, SYM_rightButton);
    const EditRatingState* r = EditPlayer_GetRatingState();
    EXPECT_NEAR(r->first, s.first, 0.005f);
    EXPECT_NEAR(r->second, s.second, 0.005f);
    EXPECT_EQ(Work().bytes[98], s.storedFirst);
    EXPECT_EQ(Work().bytes[61], s.storedSecond);
    EXPECT_EQ(EditPlayer_GetRatingValue(0), s.overall);
  }
  // Down to the first part: a single row steps by one within 1-100.
  Send(SYM_Rosters_CPHitting_Menu, SYM_downButton);
  Send(SYM_Rosters_CPHitting_Menu, SYM_leftButton);
  EXPECT_EQ(Work().bytes[98], 40);
}

TEST_F(EditPlayerTest, KnuckleballSpeedStopsAtSixtyForACreatedPitcherAndFiftyFiveOnEdit) {
  struct Case {
    u16 menu;
    i32 floor;
  };
  for (const Case& c : {Case{SYM_Rosters_CPPitching3_Menu, 60}, Case{SYM_Rosters_EPPitching3_Menu, 55}}) {
    SCOPED_TRACE(c.floor);
    PR_SetI8(&source_, PR_POSITION, 1);
    SetPitches(&source_, {{0, 50, 50, 85}, {5, 50, 50, 62}});
    Select();
    Enter(c.menu);
    ASSERT_EQ(EditPlayer_GetRatingState()->rowCount, 6);
    for (i32 i = 0; i < 5; ++i) Send(c.menu, SYM_downButton);  // the knuckleball's speed
    for (i32 i = 0; i < 10; ++i) Send(c.menu, SYM_leftButton);
    EXPECT_EQ(Work().bytes[EDIT_PITCH_SLOT_BYTES[1].speed], c.floor);
    for (i32 i = 0; i < 30; ++i) Send(c.menu, SYM_rightButton);
    EXPECT_EQ(Work().bytes[EDIT_PITCH_SLOT_BYTES[1].speed], 80);  // the kind's top
  }
}

TEST_F(EditPlayerTest, PitchPagesLabelTheirRows) {
  PR_SetI8(&source_, PR_POSITION, 1);
  SetPitches(&source_, {{0, 51, 52, 90}, {9, 61, 62, 85}});
  Select();
  Enter(SYM_Rosters_EPPitching3_Menu);
  EXPECT_EQ(Text(SYM_Rosters_EPPitching3_Menu, SYM_PitchType_Field), "Fastball\n\n\n2Seam FB\n\n\n");
  EXPECT_EQ(Text(SYM_Rosters_EPPitching3_Menu, SYM_PitchRating_Field),
            "Control\nMovement\nSpeed\nControl\nMovement\nSpeed\n");
  EXPECT_EQ(Text(SYM_Rosters_EPPitching3_Menu, SYM_RulesDisp_Field), "51\n52\n90\n61\n62\n85\n");
  EXPECT_EQ(Int(Send(SYM_Rosters_EPPitching3_Menu, SYM_intDataRequest, SYM_Slider_1 + 5)), 85);
  EXPECT_EQ(Int(Send(SYM_Rosters_EPPitching3_Menu, SYM_intDataRequest, SYM_Slider_1 + 6)), -1);  // past the rows
  // The repertoire page names the kinds of its visible list rows.
  Enter(SYM_Rosters_EPPitching2_Menu);
  EXPECT_EQ(Text(SYM_Rosters_EPPitching2_Menu, SYM_PitchType_Field).rfind("Fastball\nSlider\nCurveball\n", 0), 0u);
}

TEST_F(EditPlayerTest, RepertoireRefusesASixthPitchAndTheFastballsRemovalAndShiftsOnRemoval) {
  PR_SetI8(&source_, PR_POSITION, 1);
  SetPitches(&source_, {{0, 50, 50, 90}, {1, 61, 41, 85}, {2, 62, 42, 80}, {3, 63, 43, 82}, {4, 64, 44, 78}});
  Select();
  const u16 page = SYM_Rosters_CPPitching2_Menu;
  Enter(page);
  const auto toggle = [&](i32 kind) {
    ListView_SetCursorRow(0, kind);
    ASSERT_EQ(ListView_GetListRow(0, ListView_GetCursorRow(0)), kind);
    EXPECT_NE(Send(page, SYM_actionButton), nullptr);
  };
  EXPECT_EQ(Int(Send(page, SYM_intDataRequest, SYM_Checkbox_1 + 2)), 1);  // the curveball
  EXPECT_EQ(Int(Send(page, SYM_intDataRequest, SYM_Checkbox_1 + 7)), 0);  // the splitter

  const PlayerRecord full = Work();
  toggle(7);  // a sixth pitch
  EXPECT_EQ(OpenDialog(), SYM_CreatePlayer_TooManyPitches_Dialog);
  EXPECT_EQ(std::memcmp(&full, &Work(), sizeof full), 0);
  *Dialog_GetBox() = DialogBox{};
  toggle(0);  // the fastball
  EXPECT_EQ(OpenDialog(), SYM_CreatePlayer_MustHaveFastball_Dialog);
  EXPECT_EQ(std::memcmp(&full, &Work(), sizeof full), 0);
  *Dialog_GetBox() = DialogBox{};

  toggle(2);  // the curveball in slot 3: the later pitches move up
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(Kinds(Work()), (std::vector<i32>{0, 1, 3, 4, 255}));
  const EditPitchSlot& third = EDIT_PITCH_SLOT_BYTES[2];
  EXPECT_EQ(Work().bytes[third.control], 63);
  EXPECT_EQ(Work().bytes[third.movement], 43);
  EXPECT_EQ(Work().bytes[third.speed], 82);
  const EditPitchSlot& last = EDIT_PITCH_SLOT_BYTES[4];
  EXPECT_EQ(Work().bytes[last.control] | Work().bytes[last.movement] | Work().bytes[last.speed], 0);

  toggle(9);  // appended in the free slot with the starting values
  EXPECT_EQ(Kinds(Work()), (std::vector<i32>{0, 1, 3, 4, 9}));
  EXPECT_EQ(Work().bytes[last.control], 50);
  EXPECT_EQ(Work().bytes[last.movement], 50);
  EXPECT_EQ(Work().bytes[last.speed], 80);
}

TEST_F(EditPlayerTest, BackWithChangesAsksAndWithoutGoesBack) {
  Select();
  Enter(SYM_Rosters_EPStats_Menu);
  EXPECT_EQ(Press(SYM_Rosters_EPStats_Menu, SYM_BackButton), nullptr);  // nothing changed
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(EditPlayer_GetState()->release, 1);

  EditPlayer_GetState()->release = 0;
  Enter(SYM_Rosters_EPStats_Menu);
  OptList_MoveCursor(7);  // "Weight (lbs)"
  Press(SYM_Rosters_EPStats_Menu, SYM_rightButton);
  ASSERT_EQ(PR_GetI16(&Work(), PR_PHYSICAL_MEASURE), 191);
  void* reply = Press(SYM_Rosters_EPStats_Menu, SYM_BackButton);
  EXPECT_EQ(Int(reply), -1);
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "You will lose your changes.  Continue anyway?");
  EXPECT_EQ(PR_GetI16(&source_, PR_PHYSICAL_MEASURE), 190);
}

TEST_F(EditPlayerTest, CommitWritesTheSourceAndPopsThePagesItCounted) {
  // Edit flow, a pitcher: stats, appearance, repertoire, per-pitch values.
  PR_SetI8(&source_, PR_POSITION, 1);
  SetPitches(&source_, {{0, 50, 50, 90}});
  Select();
  Enter(SYM_Rosters_EPStats_Menu);
  Enter(SYM_Rosters_EPAppearance_Menu);
  EXPECT_NE(Press(SYM_Rosters_EPAppearance_Menu, SYM_advanceButton), nullptr);
  Enter(SYM_Rosters_EPPitching2_Menu);
  Enter(SYM_Rosters_EPPitching3_Menu);
  Send(SYM_Rosters_EPPitching3_Menu, SYM_rightButton);  // fastball control 51
  EXPECT_NE(Send(SYM_Rosters_EPPitching3_Menu, SYM_advanceButton), nullptr);
  EXPECT_EQ(CommitPops(), 3);
  EXPECT_EQ(source_.bytes[EDIT_PITCH_SLOT_BYTES[0].control], 51);
  EXPECT_EQ(std::memcmp(&source_, &Work(), sizeof source_), 0);
  EXPECT_EQ(EditPlayer_GetState()->changed, 1);

  // Create flow, a position player, stepping back from hitting and on again:
  // four pages above the stats page are popped, the commit's step back
  // leaves the stats page.
  gLog.clear();
  Fill(&source_, 6);
  Select();
  Enter(SYM_Rosters_CPStats_Menu);
  Enter(SYM_Rosters_CPAppearance_Menu);
  Enter(SYM_Rosters_CPHitting_Menu);
  Send(SYM_Rosters_CPAppearance_Menu, SYM_startOfScreen);  // back from hitting
  Enter(SYM_Rosters_CPHitting_Menu);
  Enter(SYM_Rosters_CPFielding_Menu);
  Enter(SYM_Rosters_CPFundamentals_Menu);
  EXPECT_NE(Send(SYM_Rosters_CPFundamentals_Menu, SYM_advanceButton), nullptr);
  EXPECT_EQ(CommitPops(), 4);
}

TEST_F(EditPlayerTest, StyleListsHoldTheGenericStylesThenTheSignatureOnes) {
  struct Case {
    i32 option;
    i32 count;
    i32 index;
    const char* name;
  };
  const Case cases[] = {
      {SETOPT_EDIT_STANCE, 124, 0, "High"},        {SETOPT_EDIT_STANCE, 124, 4, "Low"},
      {SETOPT_EDIT_STANCE, 124, 5, "NULL"},        {SETOPT_EDIT_STANCE, 124, 49, "NULL"},
      {SETOPT_EDIT_STANCE, 124, 50, "Signature 1"}, {SETOPT_EDIT_STANCE, 124, 123, "Signature 74"},
      {SETOPT_EDIT_WINDUP, 60, 0, "Stretch Only"}, {SETOPT_EDIT_WINDUP, 60, 59, "Signature 55"},
      {SETOPT_EDIT_STRETCH, 71, 0, "No Stretch"},  {SETOPT_EDIT_STRETCH, 71, 70, "Signature 66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* const* names = Options_GetDefinition(c.option)->values->names;
    i32 count = 0;
    while (names[count]) ++count;
    EXPECT_EQ(count, c.count);
    EXPECT_STREQ(names[c.index], c.name);
  }
}

TEST_F(EditPlayerTest, AppearanceRowsReadCodesAndShowStylesByTheirMotion) {
  EXPECT_EQ(EditPlayer_ReadCode("ABCDEFGHIJMN", 'M'), 10);
  EXPECT_EQ(EditPlayer_ReadCode("XLRB", 'Q'), -1);
  EXPECT_EQ(EditPlayer_ReadCode("XLRB", 0), -1);
  // Unused stance rows play the first stance's motion; the windups of
  // "Stretch Only" and "Overhead" are one motion.
  EXPECT_EQ(EditPlayer_ShownStyleIndex(0, 20), 0);
  EXPECT_EQ(EditPlayer_ShownStyleIndex(0, 63), 63);
  EXPECT_EQ(EditPlayer_ShownStyleIndex(1, 1), 0);
  EXPECT_EQ(EditPlayer_ShownStyleIndex(1, 31), 31);

  // A catcher's page: the mask row; a step stores its letter.
  PR_SetI8(&source_, PR_POSITION, 2);
  source_.bytes[95] = 'N';
  source_.bytes[60] = 20;
  Select();
  Enter(SYM_Rosters_CPAppearance_Menu);
  const OptionRow* rows = OptList_GetRowTable();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Options_OptionOfDefinition(rows[1].definition), SETOPT_EDIT_CATCHER_MASK);
  EXPECT_EQ(Options_GetValue(SETOPT_EDIT_STANCE), 0);
  OptList_MoveCursor(1);
  Press(SYM_Rosters_CPAppearance_Menu, SYM_rightButton);
  EXPECT_EQ(Work().bytes[95], 'Y');
  // The edit page shows a blank row in place of "Head".
  Enter(SYM_Rosters_EPAppearance_Menu);
  EXPECT_EQ(Options_OptionOfDefinition(OptList_GetRowTable()[2].definition), SETOPT_EDIT_BLANK);

  // A shortstop with a first baseman's glove: the list offers "A" .. "J",
  // the letter 'M' shows as the first choice.
  PR_SetI8(&source_, PR_POSITION, 6);
  source_.bytes[PR_LOOK_GLOVE] = 'M';
  Select();
  Enter(SYM_Rosters_CPAppearance_Menu);
  EXPECT_EQ(Options_OptionOfDefinition(OptList_GetRowTable()[4].definition), SETOPT_EDIT_GLOVE_STYLE);
  EXPECT_EQ(Options_GetValue(SETOPT_EDIT_GLOVE_STYLE), 0);
}

TEST_F(EditPlayerTest, HeadRowGivesTheChosenHeadsSkinLetterOnlyToAPlayerWhoChoseAHead) {
  // A shortstop's create page: "Head" is row 1. Each step of the row
  // stores the index and, for a player who uses a selectable head, that
  // head's skin letter; without the head flag neither changes.
  struct Case {
    char flag;
    i32 steps;
    i32 wantHead;
    char wantLetter;
  };
  const Case cases[] = {
      {'Y', 1, 1, 'L'}, {'Y', 2, 2, 'B'}, {'Y', 3, 3, 'A'}, {'Y', 11, 11, 'A'}, {'Y', 14, 14, 'W'},
      {'Y', -1, 34, 'B'},  // left from the first head wraps to the last
      {'N', 2, 0, 'Q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.flag) + " steps " + std::to_string(c.steps));
    source_.bytes[PR_SELECTABLE_HEAD] = static_cast<u8>(c.flag);
    PR_SetI16(&source_, PR_HEAD_INDEX, 0);
    source_.bytes[PR_APPEARANCE_GROUP] = 'Q';
    Select();
    Enter(SYM_Rosters_CPAppearance_Menu);
    ASSERT_EQ(Options_OptionOfDefinition(OptList_GetRowTable()[1].definition), SETOPT_EDIT_HEAD);
    OptList_MoveCursor(1);
    for (i32 i = 0; i < (c.steps < 0 ? -c.steps : c.steps); ++i)
      Press(SYM_Rosters_CPAppearance_Menu, c.steps < 0 ? SYM_leftButton : SYM_rightButton);
    EXPECT_EQ(PR_GetI16(&Work(), PR_HEAD_INDEX), c.wantHead);
    EXPECT_EQ(Work().bytes[PR_APPEARANCE_GROUP], c.wantLetter);
  }
}

TEST_F(EditPlayerTest, CreateStatsPageMarksTheEntryInUseAndFollowsAPositionChange) {
  PR_SetI8(&source_, PR_TEAM, CREATED_TEAM_EMPTY);
  PR_SetI8(&source_, PR_POSITION, 2);
  source_.bytes[PR_LOOK_GLOVE] = 'K';
  Select();
  Enter(SYM_Rosters_CPStats_Menu);
  OptList_MoveCursor(2);
  Press(SYM_Rosters_CPStats_Menu, SYM_rightButton);  // catcher -> first base
  EXPECT_EQ(Press(SYM_Rosters_CPStats_Menu, SYM_advanceButton), nullptr);  // the movie goes on
  EXPECT_EQ(PR_GetI8(&Work(), PR_TEAM), CREATED_TEAM_IN_USE);
  EXPECT_EQ(Work().bytes[PR_LOOK_GLOVE], 'M');
  EXPECT_EQ(PR_GetI8(&Work(), PR_PROFICIENCY + 1), 100);  // his own position
  EXPECT_EQ(PR_GetI8(&source_, PR_TEAM), CREATED_TEAM_EMPTY);  // nothing committed yet
}

TEST_F(EditPlayerTest, SummaryPageShowsArmStrengthForPositionPlayersAndPitchRowsForPitchers) {
  struct Case {
    i32 position;
    i32 rows;
    i32 lastOption;
  };
  for (const Case& c : {Case{6, 4, SETOPT_EDIT_ARM_STRENGTH}, Case{1, 12, SETOPT_COUNT - 1}}) {
    SCOPED_TRACE(c.position);
    PR_SetI8(&source_, PR_POSITION, c.position);
    source_.bytes[57] = 64;
    Select();
    Send(SYM_CreatePlayerAttributes_Menu, SYM_startOfScreen);
    const OptionRow* rows = OptList_GetRowTable();
    ASSERT_NE(rows, nullptr);
    i32 n = 0;
    while (rows[n].definition) {
      EXPECT_EQ(rows[n].locked, 1);
      ++n;
    }
    EXPECT_EQ(n, c.rows);
    EXPECT_EQ(Options_OptionOfDefinition(rows[n - 1].definition), c.lastOption);
    EXPECT_EQ(Options_GetValue(SETOPT_EDIT_POWER), 64);
  }
}

}  // namespace
