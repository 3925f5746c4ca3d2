// The team budget pages: the nine breakdowns of a fixture club's payroll,
// the league comparison and its bars, the pie, and the pages' presses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desk_fixture.h"
#include "franchise/budget_pages.h"
#include "franchise/payroll.h"
#include "frontend/shell_chain.h"
#include "money_fixture.h"
#include "screens/listview.h"

namespace {

// Checks the budget pages by loading players or club money, asking for a breakdown or a
// comparison, and reading back words, labels, bar frames and page answers. The compute calls leave
// their result in shared state that the getters, Budget_GetSliceLabel and Budget_BarFrame read
// later, so a test computes first and reads after, and a new compute replaces the old result.
// Presses go straight to Budget_MenuHandler as built messages, while desk_ stands as the current
// screen and holds the menu changes they ask for.
class BudgetPages : public MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    desk_.Open();
  }
  // The desk closes first, the reverse of SetUp: Close takes its screen and dialog files out of
  // the front end's globals before desk_, which owns them, is destroyed.
  void TearDown() override {
    desk_.Close();
    MoneyTest::TearDown();
  }
  // A major leaguer of club 5: position, salary, age, overall, role letter
  // and rotation slot.
  static void Player(PlayerTable& t, i32 id, i32 position, i32 salary, i32 age, i32 overall, char role = 0,
                     i32 slot = 0, i32 team = 5, i32 major = 1) {
    PlayerRecord& r = t.Add(id, position, team);
    PR_SetI16(&r, PR_SALARY, salary);
    PR_SetI8(&r, PR_AGE, age);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_STAFF_ROLE, role);
    PR_SetI8(&r, PR_ROTATION_SLOT, slot);
    PR_SetI8(&r, PR_MAJOR_ROSTER, major);
  }
  // Seven pitchers (two starters, the four bullpen roles and one of no
  // role), a fielder at each position 2-9, a minor leaguer and a player of
  // another club.
  void LoadClub() {
    PlayerTable t;
    // The pitchers' salaries add up to 161: 90 for the two starters and 71 for the other five.
    Player(t, 1, 1, 50, 24, 90, 'S', 1);
    Player(t, 2, 1, 40, 27, 60, 'S', 2);
    Player(t, 3, 1, 10, 31, 50, 'L');
    Player(t, 4, 1, 12, 33, 51, 'M');
    Player(t, 5, 1, 14, 36, 52, 'U');
    Player(t, 6, 1, 30, 29, 80, 'C');
    // Role 'R' is none of the four bullpen roles, so this salary of 5 counts in the bullpen's 71
    // of row 3 but is absent from the 66 of row 5.
    Player(t, 7, 1, 5, 22, 40, 'R');
    // Position 2 gives id 12, salary 20, age 25 and overall 62; position 9 gives id 19, salary 27,
    // age 39 and overall 69. The eight salaries add up to 188, and no two fielders tie on salary
    // or overall, which keeps the top-five order definite.
    for (i32 p = 2; p <= 9; ++p) Player(t, 10 + p, p, 18 + p, 21 + 2 * p, 60 + p);
    // With salary and overall both 99 he would head rows 1 and 2 if the major roster flag were
    // ignored.
    Player(t, 30, 3, 99, 30, 99, 0, 0, 5, 0);   // a minor leaguer: paid, but off the major roster
    Player(t, 31, 6, 77, 30, 98, 0, 0, 7, 1);   // another club's
    Load(t);
  }
  // Returning a std::string makes EXPECT_EQ compare the text and not two addresses.
  static std::string Label(i32 slice) { return Budget_GetSliceLabel(slice); }
  DeskScreen desk_;
};

TEST_F(BudgetPages, TheNineBreakdownsOfAFixtureClub) {
  LoadClub();
  const i32 payroll = Payroll_GetTeamPayroll(5, 0);
  ASSERT_EQ(payroll, 161 + 188 + 99) << "every player of the club is paid, the minor leaguer too";
  // The first six words are the slices, in the order of the labels, and the last is the total they
  // are shares of.
  struct Case {
    i32 row;
    i32 words[7];
    const char* labels[6];
  };
  // Rows 0 to 2 divide the whole payroll of 448, so the minor leaguer's 99 lands in "Batters" or
  // "rest". The other rows total just their own group on the major roster: row 8 gives 75 + 113 +
  // 94 + 67 = 349, which is 448 less 99. Its first band takes in the catcher, who is exactly 25.
  const Case cases[] = {
      {0, {161, 0, payroll - 161, 0, 0, 0, payroll}, {"Pitchers", "Coaches", "Batters", "", "", ""}},
      // the best five by overall: 1, 6, 19 (69), 18 (68), 17 (67)
      {1, {50, 30, 27, 26, 25, payroll - 158, payroll},
       {"First Last1", "First Last6", "First Last19", "First Last18", "First Last17", "rest"}},
      // the five highest salaries: 50, 40, 30, 27, 26
      {2, {50, 40, 30, 27, 26, payroll - 173, payroll},
       {"First Last1", "First Last2", "First Last6", "First Last19", "First Last18", "rest"}},
      {3, {90, 71, 0, 0, 0, 0, 161}, {"Starters", "Bullpen", "", "", "", ""}},
      {4, {50, 40, 0, 0, 0, 0, 90}, {"First Last1", "First Last2", "", "", "", ""}},
      {5, {10, 12, 14, 30, 0, 0, 66}, {"Long Relievers", "Middle Relievers", "Setup", "Closer", "", ""}},
      {6, {20, 21, 22, 23, 24, 0, 110}, {"Catchers", "First Basemen", "Second Basemen", "Third Basemen", "Shortstops", ""}},
      {7, {25, 26, 27, 0, 0, 0, 78}, {"Left Fielders", "Center Fielders", "Right Fielders", "", "", ""}},
      // ages: 24 22 25 27 29 | 27 29 31 33 | 31 33 35 | 36 37 39
      {8, {50 + 5 + 20, 40 + 30 + 21 + 22, 10 + 12 + 23 + 24 + 25, 14 + 26 + 27, 0, 0, 349},
       {"below 25", "26-30", "31-35", "36+", "", ""}},
  };
  for (const Case& c : cases) {
    Budget_ComputeBreakdownFor(5, c.row);
    for (i32 w = 0; w < 7; ++w) EXPECT_EQ(Budget_GetBreakdown().words[w], c.words[w]) << "row " << c.row << " word " << w;
    for (i32 s = 0; s < BUDGET_SLICES; ++s) EXPECT_EQ(Label(s), c.labels[s]) << "row " << c.row << " slice " << s;
  }
}

// With two major leaguers the top-five rows leave slices 2 to 4 at 0 with empty labels, and "rest"
// keeps its place as the sixth word: 89 - 50 - 30 = 9.
TEST_F(BudgetPages, AClubOfFewPlayersListsOnlyThoseAndTheRest) {
  PlayerTable t;
  Player(t, 1, 1, 50, 24, 90, 'S', 1);
  Player(t, 2, 4, 30, 27, 60);
  Player(t, 3, 4, 9, 27, 60, 0, 0, 5, 0);  // the minors: only in the rest
  Load(t);
  for (i32 row : {1, 2}) {
    Budget_ComputeBreakdownFor(5, row);
    const BudgetBreakdown& b = Budget_GetBreakdown();
    EXPECT_EQ(Label(0), "First Last1") << row;
    EXPECT_EQ(Label(1), "First Last2") << row;
    for (i32 s = 2; s < 5; ++s) {
      EXPECT_EQ(Label(s), "") << row;
      EXPECT_EQ(b.words[s], 0) << row;
    }
    EXPECT_EQ(b.words[5], 9) << "the payroll minus the listed salaries";
    EXPECT_EQ(b.words[BUDGET_TOTAL], 89);
  }
}

TEST_F(BudgetPages, TheComparisonAndItsBars) {
  Load(PlayerTable{});
  for (i32 t = 0; t < 30; ++t) SetMoney(t, 200 + 10 * t, 0.0f);
  Budget_ComputeComparisonFor(5, 0);
  const BudgetComparison& c = Budget_GetComparison();
  EXPECT_EQ(c.maximum, 490);
  EXPECT_EQ(c.minimum, 200);
  // The club numbers 0 to 29 add up to 435, so the average is 10350 / 30 = 345.
  EXPECT_EQ(c.average, (200 * 30 + 10 * 435) / 30);
  EXPECT_EQ(c.club, 250);
  // value -> frame against the maximum 490
  const struct { i32 value, frame; } bars[] = {{490, 101}, {245, 51}, {4, 1 + 1}, {0, 2}, {-5, 2}, {1, 2}};
  // The frame is the value's percentage of the maximum plus one, and 2 is the least: 245 of 490 is
  // 50 percent, so frame 51, while 0 and -5 stay at 2.
  for (const auto& b : bars) EXPECT_EQ(Budget_BarFrame(b.value), b.frame) << b.value;

  // Every club at 0 in a column: each bar at frame 2.
  for (i32 t = 0; t < 30; ++t) SetMoney(t, 0, 0.0f);
  Budget_ComputeComparisonFor(5, 0);
  EXPECT_EQ(Budget_GetComparison().maximum, 0);
  EXPECT_EQ(Budget_GetComparison().minimum, 0);
  for (i32 v : {0, 1, 2}) EXPECT_EQ(Budget_BarFrame(v), 2);
  // A maximum below 3 gives frame 2 too.
  SetMoney(9, 2, 0.0f);
  // Club 9 now holds the maximum itself, which the percentage alone would put at frame 101. The
  // comparison must be computed again first, because Budget_BarFrame is given no maximum.
  Budget_ComputeComparisonFor(9, 0);
  EXPECT_EQ(Budget_BarFrame(2), 2);
}

// The pie's wedges: the total rotation when every slice is drawn.
f32 PieTurn(FlashDrawState* state) { return std::atan2(state->matrix.m[1], state->matrix.m[0]) * 57.29578f; }

TEST_F(BudgetPages, ThePieDrawsEverySliceOrNothing) {
  LoadClub();
  FlashDrawState state;
  Flash_RootDrawState(&state);
  // The image starts at 0, so the -1 checked below can only have been written by the handler.
  FlashRtcObject object{0, 0, 0, 0, 0xBABA, nullptr, &state};
  const ScreenMessage pie =
      DeskScreen::Message(SYM_spriteInfoRequest, SYM_Franchise_TeamBudget1_Menu, SYM_PieSlice, &object);
  Budget_ComputeBreakdownFor(5, 3);  // 90 : 71
  EXPECT_EQ(Budget_MenuHandler(pie), &object);
  EXPECT_EQ(object.image, -1) << "drawn by the page: the runtime draws nothing more";
  // The two slices take about 201 and 159 degrees, and their rotations add up in the state. A full
  // turn reads as 0 here, the same as no turn, so the image and tint checks are what show that
  // something was drawn.
  EXPECT_NEAR(std::fabs(PieTurn(&state)), 0.0f, 2.0f) << "about a whole turn";
  EXPECT_NE(state.mul[2], 1.0f) << "tinted with a slice colour";

  // An empty payroll draws nothing: the object comes back as it was.
  PlayerTable none;
  Load(none);
  Budget_ComputeBreakdownFor(5, 0);
  FlashDrawState plain;
  Flash_RootDrawState(&plain);
  FlashRtcObject untouched{0, 0, 0, 0, 0xBABA, nullptr, &plain};
  EXPECT_EQ(Budget_MenuHandler(DeskScreen::Message(SYM_spriteInfoRequest, SYM_Franchise_TeamBudget1_Menu,
                                                   SYM_PieSlice, &untouched)),
            &untouched);
  EXPECT_EQ(untouched.image, 0);
  EXPECT_EQ(plain.matrix.m[0], 1.0f);
  EXPECT_EQ(plain.mul[0], 1.0f);
}

// Kept at namespace scope so that the captureless observer below can write it; -1 means no effect
// was heard.
i32 gLastEffect = -1;

TEST_F(BudgetPages, TriggersStepTheClubAndWhiteSwitchesPagesWithSound6) {
  LoadClub();
  const u16 page1 = SYM_Franchise_TeamBudget1_Menu;
  Budget_MenuHandler(DeskScreen::Message(SYM_startOfScreen, page1));
  EXPECT_EQ(ListView_GetTeam(0), 5);
  EXPECT_EQ(ListView_GetTeam(1), 5);
  Budget_MenuHandler(DeskScreen::Message(SYM_rightTrigger, page1));
  EXPECT_EQ(ListView_GetTeam(0), 6);
  EXPECT_EQ(ListView_GetTeam(1), 6);
  // The trigger has to recompute the breakdown as well as move both lists, or club 5's total would
  // still stand here.
  EXPECT_EQ(Budget_GetBreakdown().words[BUDGET_TOTAL], 0) << "club 6 has no payroll";
  Budget_MenuHandler(DeskScreen::Message(SYM_leftTrigger, page1));
  EXPECT_EQ(ListView_GetTeam(0), 5);
  EXPECT_EQ(Budget_GetBreakdown().words[BUDGET_TOTAL], Payroll_GetTeamPayroll(5, 0));

  gLastEffect = -1;
  Shell_SetMenuEffectObserver([](i32 id) { gLastEffect = id; });
  void* answer = Budget_MenuHandler(DeskScreen::Message(SYM_whiteButton, page1));
  // The observer is global, so it is removed right after the press and before the checks.
  Shell_SetMenuEffectObserver(nullptr);
  EXPECT_EQ(DeskScreen::IntOf(answer), -1) << "handled";
  EXPECT_EQ(gLastEffect, 6);
  // The request stays readable because the fixture's screen is marked busy with a transition,
  // which keeps new menus waiting in the queue.
  EXPECT_EQ(desk_.Queued(), SYM_Franchise_TeamBudget2_Menu);

  // The second page compares and labels its bars through list 0's column.
  Budget_MenuHandler(DeskScreen::Message(SYM_startOfScreen, SYM_Franchise_TeamBudget2_Menu));
  // GMCareer_GetBudgetColumn returns a function for the row under the cursor; calling it on club 5
  // gives the figure the page should have compared.
  EXPECT_EQ(Budget_GetComparison().club, GMCareer_GetBudgetColumn(ListView_GetCursorRow(0))(Team(5)));
  const std::string club = DeskScreen::TextOf(Budget_MenuHandler(
      DeskScreen::Message(SYM_stringDataRequest, SYM_Franchise_TeamBudget2_Menu, SYM_Bar1Amount_Field)));
  EXPECT_EQ(club, std::to_string(Budget_GetComparison().club));
  const std::string most = DeskScreen::TextOf(Budget_MenuHandler(
      DeskScreen::Message(SYM_stringDataRequest, SYM_Franchise_TeamBudget2_Menu, SYM_Bar4Amount_Field)));
  EXPECT_EQ(most, std::to_string(Budget_GetComparison().maximum));
}

TEST_F(BudgetPages, TheFirstPagesLabelsFitTheirColumn) {
  LoadClub();
  Budget_ComputeBreakdownFor(5, 6);
  const u16 page1 = SYM_Franchise_TeamBudget1_Menu;
  EXPECT_EQ(DeskScreen::TextOf(Budget_MenuHandler(
                DeskScreen::Message(SYM_stringDataRequest, page1, SYM_BudgetItem1_Field))),
            StatTable_FitText("Catchers", 120));
  // Row 6 has five slices, so the sixth label is empty. The page still answers with a text: TextOf
  // would turn a missing answer into "(none)".
  EXPECT_EQ(DeskScreen::TextOf(Budget_MenuHandler(
                DeskScreen::Message(SYM_stringDataRequest, page1, SYM_BudgetItem6_Field))),
            "")
      << "an empty label";
  EXPECT_EQ(Budget_MenuHandler(DeskScreen::Message(SYM_stringDataRequest, SYM_Franchise_TeamBudget2_Menu,
                                                   SYM_BudgetItem1_Field)),
            nullptr)
      << "the second page has no slice labels";
}

}  // namespace
