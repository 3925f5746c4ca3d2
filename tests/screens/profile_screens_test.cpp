// The user records' pages: the hub's name, the profiles list's new-user
// proposal, rename, the duplicate-name refusal and delete, the change-user
// choice, the six high-score tables, the tendency pages' pitch-kind bounds
// and the zone colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/movie.h"
#include "frontend/shell_chain.h"
#include "listview_fixture.h"
#include "moviebuild/moviebuild.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/profile_screens.h"
#include "screens/screen_handlers.h"
#include "screens/tendency.h"
#include "screens/userblock.h"
#include "user_block.h"

namespace {

// The answers' order matters here: the delete test sends 0 for "No" and 1 for "Yes", which are the
// places of the Z lines in the second box. Moving those lines would turn the meaning of the test's
// answers round.
constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog Custom_DeleteUserRec_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Loading_Dialog dialog_vmu
  F
end
)";

// Codes for the first argument of the dialog callback: 4 has it write the box's text into the
// buffer, 3 hands it the number of the chosen answer line, counted from 0.
constexpr int kDialogText = 4;
constexpr int kDialogAnswer = 3;

// With object left at 0 the message is addressed to the page itself, as button presses are; a
// request for a field passes the field's id. An object of 0 can therefore not be sent.
ScreenMessage Message(u16 kind, u16 menu, u16 object = 0, i32 argument = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object ? object : menu;
  m.menu = menu;
  m.argument = argument;
  return m;
}

// Global because the observer is a plain function without a fixture to reach. It outlives a test,
// so SetUp empties it.
std::vector<i32> gEffects;
void CountEffect(i32 id) { gEffects.push_back(id); }

class ProfileScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserBlockFixture_Load();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("profiles.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    // Bind answers null on success. The bytes and the bound file are members because they stay
    // installed until TearDown.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    Keyboard_Reset();
    ListView_ResetStateStack();
    gEffects.clear();
    Shell_SetMenuEffectObserver(CountEffect);
    // The opening message goes last, once the box, the keyboard and the list states are reset. It
    // has to be silent: the hub test counts one effect over SetUp and its own body together.
    Send(SYM_UR_Stats_Menu, SYM_firstOfScreen);
  }
  // The observer, the box and the installed files are global state, so they are reset before
  // dialogs_ and dialogBytes_ go away with the fixture.
  void TearDown() override {
    Shell_SetMenuEffectObserver(nullptr);
    Keyboard_Reset();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
  }

  // The menu comes first here but second in Message. Both are u16, so the compiler would not
  // notice the two being swapped.
  static void* Send(u16 menu, u16 kind, u16 object = 0, i32 argument = 0) {
    return Profile_ScreenHandler(Message(kind, menu, object, argument));
  }
  static std::string Text(u16 menu, u16 object) {
    const void* answer = Send(menu, SYM_stringDataRequest, object);
    const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }
  // The buffer starts zeroed, so without a callback the result is an empty string.
  static std::string DialogText() {
    char text[DIALOG_CUSTOM_TEXT] = {};
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(kDialogText, 0, text);
    return text;
  }
  // The dialog id counts only while a record is set; 0 means that no box is open.
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }

  // A profile of that name, made as the profiles page makes one.
  static i32 Create(const char* name) {
    const u8* r = UserBlockFixture_Create(name);
    // The profile's number is read from the record's first two bytes, low byte first: 1 and 0 make
    // 1. A failed creation gives 0.
    return r ? r[0] | r[1] << 8 : 0;
  }
  static void SetCounts(i32 index, i16 wins, i16 losses, i16 runs, i16 homeRuns, i16 hits, i16 atBats) {
    // The number must belong to a profile already created, since the record is written without a
    // null check.
    u8* r = Profile_GetUser(index);
    const std::pair<u32, i16> fields[] = {{USER_WINS, wins}, {USER_LOSSES, losses}, {USER_RUNS, runs},
                                          {USER_HOME_RUNS, homeRuns}, {USER_HITS, hits}, {USER_AT_BATS, atBats}};
    for (const auto& [offset, value] : fields) {
      // The counts are 16-bit and go into the byte record low byte first: 300 would be stored as
      // 44, then 1.
      r[offset] = static_cast<u8>(value);
      r[offset + 1] = static_cast<u8>(value >> 8);
    }
  }
  // The profiles page at the row of the list (0 first).
  static void AtRow(u16 menu, i32 row) {
    // The order counts: the page starts first, then the rows of slot 0 are counted, and the cursor
    // is placed on the counted list.
    Send(menu, SYM_startOfScreen);
    ListView_CountRows(0);
    ListView_SetCursorRow(0, row);
  }
  static std::string NameAtRow(i32 row) {
    const u8* item = ListView_GetItem(0, row);
    return item ? reinterpret_cast<const char*>(item + USER_NAME) : "<none>";
  }

  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(ProfileScreensTest, HubShowsTheSelectedProfileAndNothingForTheComputer) {
  EXPECT_EQ(Create("Annie"), 1);
  Profile_SetSelectedIndex(0);
  Send(SYM_User_Stats, SYM_firstOfScreen);  // nobody selected and profile 1 in use: it is taken
  EXPECT_EQ(Profile_GetSelectedIndex(), 1);
  EXPECT_EQ(Text(SYM_User_Stats, SYM_UserName_Field), "Selected User: Annie");
  // For -1 the field is answered with an empty text, without even the "Selected User: " in front.
  Profile_SetSelectedIndex(-1);
  EXPECT_EQ(Text(SYM_User_Stats, SYM_UserName_Field), "");
  // The triggers step past the computer and the free slots.
  Profile_SetSelectedIndex(0);
  Send(SYM_User_Stats, SYM_rightTrigger);
  EXPECT_EQ(Profile_GetSelectedIndex(), 1);
  EXPECT_EQ(gEffects.size(), 1u);
}

TEST_F(ProfileScreensTest, NewUserRowProposesTheFirstFreeNameAndTheTypedNameCreatesTheProfile) {
  // The names leave a gap on purpose. Counting the two profiles would propose USER2, which is
  // taken; searching from 0 finds USER1.
  Create("USER0");
  Create("USER2");
  AtRow(SYM_UR_Stats_Menu, 2);  // after the two profiles: the new-user row
  EXPECT_EQ(NameAtRow(2), "NO USER");
  EXPECT_NE(Send(SYM_UR_Stats_Menu, SYM_advanceButton), nullptr);
  const KeyboardState* kb = Keyboard_GetState();
  ASSERT_NE(kb->text, nullptr);
  EXPECT_STREQ(kb->text, "USER1");
  EXPECT_EQ(kb->replaceOnType, 1);  // typing replaces the proposal
  EXPECT_EQ(kb->maxSize, 12);
  EXPECT_EQ(kb->title, KEYBOARD_TITLE_USERNAME);
  // The keyboard finishes with a typed name; the page takes it on its way back.
  std::strcpy(kb->text, "Annie");
  // The validator is called by hand in place of the keyboard, and before the reset, while the
  // state still holds it. 1 accepts the name.
  ASSERT_EQ(kb->validator(kb->text, 0), 1);
  Keyboard_Reset();
  // The return to the page creates the profile, in the next free number 3; profile 2 keeps its
  // name. The name buffer is then empty, so no typed text is left for a later visit.
  Send(SYM_UR_Stats_Menu, SYM_startOfScreen);
  EXPECT_STREQ(reinterpret_cast<const char*>(Profile_GetUser(3) + USER_NAME), "Annie");
  EXPECT_STREQ(reinterpret_cast<const char*>(Profile_GetUser(2) + USER_NAME), "USER2");
  EXPECT_EQ(Profile_HasUnsavedChanges(), 1);
  EXPECT_STREQ(Profile_GetNameBuffer(), "");
}

TEST_F(ProfileScreensTest, RenameToOwnNameIsAcceptedAndAnotherProfilesNameRefused) {
  Create("Annie");
  Create("Bob");
  AtRow(SYM_UR_Stats_Menu, 1);
  ASSERT_EQ(NameAtRow(1), "Bob");
  Send(SYM_UR_Stats_Menu, SYM_advanceButton);
  const KeyboardState* kb = Keyboard_GetState();
  ASSERT_NE(kb->text, nullptr);
  EXPECT_STREQ(kb->text, "Bob");
  EXPECT_EQ(kb->replaceOnType, 0);
  // The profile being renamed is left out of the duplicate check; otherwise confirming an
  // unchanged name would be refused.
  EXPECT_EQ(Profile_ValidateNewName(kb->text, 0), 1);  // its own name
  EXPECT_EQ(OpenDialog(), 0);

  std::strcpy(kb->text, "Annie");
  EXPECT_EQ(Profile_ValidateNewName(kb->text, 0), 0);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "That name already exists.  Please enter another.");
  EXPECT_EQ(Dialog_GetBox()->acceptKey, SYM_SButton);
  EXPECT_EQ(Dialog_GetBox()->previousKey, SYM_AButton);
  // An exact compare: a different case is another name.
  EXPECT_EQ(Profile_ValidateNewName(const_cast<char*>("ANNIE"), 0), 1);

  // Renamed on the way back.
  std::strcpy(kb->text, "Robert");
  Keyboard_Reset();
  Send(SYM_UR_Stats_Menu, SYM_startOfScreen);
  // The rename works in place: Bob's number 2 now holds "Robert" and the count stays 2, where a
  // creation would have made it 3.
  EXPECT_STREQ(reinterpret_cast<const char*>(Profile_GetUser(2) + USER_NAME), "Robert");
  EXPECT_EQ(Profile_CountUsers(), 2);
}

TEST_F(ProfileScreensTest, DeletingTheSelectedProfileEmptiesTheHub) {
  Create("Annie");
  Create("Bob");
  Profile_SetSelectedIndex(2);
  AtRow(SYM_UR_Stats_Menu, 2);
  EXPECT_EQ(Send(SYM_UR_Stats_Menu, SYM_XButton), nullptr);  // the new-user row: nothing
  EXPECT_EQ(OpenDialog(), 0);
  ListView_SetCursorRow(0, 1);
  Send(SYM_UR_Stats_Menu, SYM_XButton);
  EXPECT_EQ(OpenDialog(), SYM_Custom_DeleteUserRec_Dialog);
  EXPECT_EQ(DialogText(), "Confirm delete user: Bob?\n");
  // The callback stays in place after "No", so the second answer can go to the same box without
  // opening it again.
  DMV_GetDialogCallback()(kDialogAnswer, 0, nullptr);  // No
  EXPECT_EQ(Profile_CountUsers(), 2);
  DMV_GetDialogCallback()(kDialogAnswer, 1, nullptr);  // Yes
  EXPECT_EQ(Profile_CountUsers(), 1);
  // The selection keeps the number 2 although that profile is gone, and the hub shows an empty
  // name for it.
  EXPECT_EQ(Profile_GetSelectedIndex(), 2);
  EXPECT_EQ(Text(SYM_User_Stats, SYM_UserName_Field), "");
  EXPECT_EQ(Profile_HasUnsavedChanges(), 1);
}

TEST_F(ProfileScreensTest, ChangeUserSelectsTheRowByNameOrder) {
  Create("Zed");
  Create("Annie");
  Create("Mia");
  // By name the rows are Annie (number 2), Mia (3) and Zed (1), with "NO USER" after them at row
  // 3. Row and number differ, so a page that stored the row would fail below.
  AtRow(SYM_Change_User_Menu, 0);
  EXPECT_EQ(NameAtRow(0), "Annie");
  EXPECT_EQ(NameAtRow(1), "Mia");
  EXPECT_EQ(NameAtRow(3), "NO USER");
  // The rows show the names (the front end's columns).
  const u8 savedMode = gAppDirector.current;
  // The mode is global and is put back after the layout. The checks in between are EXPECTs, so a
  // failing one still reaches the restore.
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  FixedFont font;
  char body[LIST_TEXT_BYTES] = {};
  ListView_LayoutListBody(body, sizeof body, ListView_GetSlot(0));
  const std::string rows = body;
  EXPECT_LT(rows.find("Annie"), rows.find("Mia"));
  EXPECT_LT(rows.find("Mia"), rows.find("Zed"));
  gAppDirector.current = savedMode;
  ListView_SetCursorRow(0, 1);
  EXPECT_NE(Send(SYM_Change_User_Menu, SYM_advanceButton), nullptr);
  EXPECT_EQ(Profile_GetSelectedIndex(), 3);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "Mia is now selected.");
  ListView_SetCursorRow(0, 3);
  Send(SYM_Change_User_Menu, SYM_advanceButton);
  // The "NO USER" row stores 0 as the selection, not a profile's number.
  EXPECT_EQ(Profile_GetSelectedIndex(), 0);
  EXPECT_EQ(DialogText(), "NO USER is now selected.");
}

TEST_F(ProfileScreensTest, HighScorePagesSortByTheirFields) {
  Create("A");
  Create("B");
  Create("C");
  // The derived values are: percentages 5/6, 2/8 and 4/4, so C leads with 1.000; averages .300,
  // .500 and .100, so B leads.
  SetCounts(1, 5, 1, 10, 1, 3, 10);  // most wins
  SetCounts(2, 2, 6, 30, 2, 5, 10);  // most losses, best average, most runs
  SetCounts(3, 4, 0, 20, 9, 1, 10);  // best percentage, most home runs
  Send(SYM_UR_Highscores_Menu, SYM_startOfScreen);
  ListView_CountRows(0);
  EXPECT_EQ(NameAtRow(0), "A");
  EXPECT_EQ(Text(SYM_UR_Highscores_Menu, SYM_StatName_Field), "Most Wins");
  // "Most Losses", "Best Winning Percentage", "Batting Champions", "Most
  // Runs", "Home Run Leaders", and round to "Most Wins".
  const char* firsts[] = {"B", "C", "B", "B", "C", "A"};
  for (const char* first : firsts) {
    // Six presses go from page 0 through 5 and back to 0. Each page has its own order, so the rows
    // are counted again before the first is read.
    Send(SYM_UR_Highscores_Menu, SYM_rightButton);
    ListView_CountRows(0);
    EXPECT_EQ(NameAtRow(0), first) << "page " << ListView_GetPage(0);
  }
  Send(SYM_UR_Highscores_Menu, SYM_leftButton);
  EXPECT_EQ(ListView_GetPage(0), 5);
  EXPECT_EQ(Text(SYM_UR_Highscores_Menu, SYM_StatName_Field), "Home Run Leaders");
  // Six steps right and one left, one effect each; opening the page adds none.
  EXPECT_EQ(gEffects.size(), 7u);
}

TEST_F(ProfileScreensTest, TendencyPagesKeepThePitchKindWithinAllAndKind16) {
  Create("Annie");
  for (u16 menu : {SYM_UR_BatTendencies1_Menu, SYM_UR_PitchTendencies1_Menu}) {
    gEffects.clear();
    Send(menu, SYM_firstOfScreen);
    EXPECT_EQ(Profile_GetSelectedIndex(), 1);
    EXPECT_EQ(Tendency_GetPitchKind(), -1);
    Send(menu, SYM_upButton);  // at "All": nothing
    EXPECT_EQ(Tendency_GetPitchKind(), -1);
    EXPECT_TRUE(gEffects.empty());
    // From -1 it takes 17 steps to reach 16. The last three of the 20 presses hit the bound and
    // stay silent, hence 17 effects.
    for (i32 i = 0; i < 20; ++i) Send(menu, SYM_downButton);
    EXPECT_EQ(Tendency_GetPitchKind(), 16);
    EXPECT_EQ(gEffects.size(), 17u);
    const void* row = Send(menu, SYM_intDataRequest, SYM_StatLineBackrnd_Pix);
    ASSERT_NE(row, nullptr);
    // The row mark is the pitch kind plus one, so "All" at -1 would be 0 and 16 gives 17.
    EXPECT_EQ(Screen_GetIntReplyCell()->value, 17);
    // No games: every zone shows "---".
    EXPECT_EQ(Text(menu, SYM_Q1_AVG), "---");
    EXPECT_EQ(Text(menu, SYM_Q25_AVG), "---");
    EXPECT_EQ(Text(menu, SYM_User_Field), "Annie");
  }
  // The description wrapped to 130 pixels (21 characters of the test font).
  FixedFont font;
  const std::string batting = Text(SYM_UR_BatTendencies1_Menu, SYM_Description_Field);
  EXPECT_EQ(batting.substr(0, batting.find('\n')), "Select a pitch on the");
  EXPECT_NE(batting.find("batting"), std::string::npos);
  EXPECT_NE(Text(SYM_UR_PitchTendencies1_Menu, SYM_Description_Field).find("pitching"), std::string::npos);
}

TEST(ProfileZoneColour, GreyUntilPlayedThenRedOrBlueByTheAverage) {
  // The alphas fit 60 plus 15 for each plate appearance: 1 gives 75, 4 gives 120, and 20 would
  // give 360, which is held at 255. The colour grows with the distance from the overall: 10 points
  // give 102, 50 give the full 255.
  struct Case {
    i32 plateAppearances, zone, overall, batting;
    u8 rgba[4];
  } cases[] = {
      {0, 500, 260, 1, {66, 66, 66, 60}},    // no plate appearances
      {4, 260, 260, 1, {66, 66, 66, 120}},   // level with the average: grey
      {4, 310, 260, 1, {255, 0, 0, 120}},    // 50 points above, batting
      {4, 310, 260, 0, {0, 0, 255, 120}},    // the same pitching
      {1, 250, 260, 1, {0, 0, 102, 75}},     // 10 below: a part of full
      {20, 110, 50, 1, {102, 0, 0, 255}},    // the overall held at 100; alpha at most 255
      {1, 300, 400, 1, {0, 0, 255, 75}},     // held at 350
  };
  for (const Case& c : cases) {
    u8 rgba[4] = {};
    Profile_ZoneColour(c.plateAppearances, c.zone, c.overall, c.batting, rgba);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(rgba[i], c.rgba[i]) << c.plateAppearances << " " << c.zone << " " << c.overall << " part " << i;
  }
}

}  // namespace
