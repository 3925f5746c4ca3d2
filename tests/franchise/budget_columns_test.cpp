// The budget comparison page's team columns and the franchise's start menu.
#include <gtest/gtest.h>

#include <memory>

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "money_fixture.h"

namespace {

TEST_F(MoneyTest, TheSixBudgetColumns) {
  PlayerTable t;
  PR_SetI16(&t.Add(1, 5, 3), PR_SALARY, 120);
  PR_SetI16(&t.Add(2, 1, 3), PR_SALARY, 80);
  Load(t, 81);
  u8* team = Team(3);
  WriteLE16(team + TR_BUDGET, 250);
  WriteLEF32(team + TR_CASH, 12.6f);
  WriteLEF32(team + TR_INCOME, 125.9f);
  WriteLEF32(team + TR_SPENDING, 100.7f);
  // column -> value: half the season is left, so 100 of the 200 payroll is due
  const i32 values[GMCAREER_BUDGET_COLUMNS] = {250, 200, 125, 100, 200, 13};
  for (i32 c = 0; c < GMCAREER_BUDGET_COLUMNS; ++c) {
    ASSERT_NE(GMCareer_GetBudgetColumn(c), nullptr);
    EXPECT_EQ(GMCareer_GetBudgetColumn(c)(team), values[c]) << "column " << c;
  }
  EXPECT_EQ(GMCareer_GetBudgetColumn(6), nullptr);
  EXPECT_EQ(GMCareer_GetBudgetColumn(-1), nullptr);
  Plain();
  EXPECT_EQ(GMCareer_TeamPayroll(team), 0) << "no payroll outside franchise mode";
  EXPECT_EQ(GMCareer_TeamProjectedSpending(team), 0);
}

TEST_F(MoneyTest, TheStartMenuByTheCareerAndTheDraftOrder) {
  auto screen = std::make_unique<FlashScreen>();
  screen->transitionBusy = 1;  // the menu asked for waits in the queue
  FlashScreen* saved = Screen_GetCurrent();
  Screen_SetCurrent(screen.get());
  // career off, fantasy draft order -> menu
  const struct { u8 careerOff, draft; u16 menu; } cases[] = {
      {0, 0, SYM_Franchise_GMMain_Menu},
      {1, 0, SYM_Franchise_Main_Menu},
      {0, 1, SYM_Franchise_Draft_Summary_Menu},
      {1, 1, SYM_Franchise_Draft_Summary_Menu},
  };
  for (const auto& c : cases) {
    record_[GMC_OPTIONS + FOPT_CAREER_OFF] = c.careerOff;
    record_[GMC_SEASON_SETTINGS + 2] = c.draft;
    screen->queuedMenu = 0;
    GMCareer_GotoStartMenu();
    EXPECT_EQ(screen->queuedMenu, c.menu) << int(c.careerOff) << " " << int(c.draft);
  }
  Screen_SetCurrent(saved);
}

}  // namespace
