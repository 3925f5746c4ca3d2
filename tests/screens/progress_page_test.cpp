// The player progress page's handler driven by screen messages: the first
// message opens list slot 0 on the user's club, left and right move the
// column cursor, advance goes to the draft summary, Back answers -1 and
// everything else is left alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "frontend/shell.h"
#include "league/neighbours.h"
#include "roster/progress.h"

#include "listview_fixture.h"
#include "subs_pregame_fixture.h"

namespace progress_page_test {

class ProgressPageTest : public SeasonLineupTest {
 protected:
  void SetUp() override {
    SeasonLineupTest::SetUp();
    Season_SetSideTeam(0, 3);
    screen_->menuDepth = 0;
    screen_->transitionBusy = 0;
    screen_->currentMenu = SYM_Franchise_Player_Progress_Menu;
  }
  void TearDown() override {
    Season_SetSideTeam(0, 0);
    SeasonLineupTest::TearDown();
  }
  static void* Send(u16 kind, u16 object = SYM_Franchise_Player_Progress_Menu) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_Franchise_Player_Progress_Menu;
    m.object = object;
    return ProgressPage_HandleMessage(m);
  }
  static i32 Reply(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -99; }
};

TEST_F(ProgressPageTest, TheMessageTable) {
  ListView_Open(0, SYM_Trny_Sub1_Menu, 0);
  ListView_SetTeam(0, 9);
  EXPECT_EQ(Send(SYM_firstOfScreen), nullptr);
  const ListSlot* s = ListView_GetSlot(0);
  EXPECT_EQ(ListView_GetKind(0), SYM_Franchise_Player_Progress_Menu);
  EXPECT_EQ(s->argument, 1);
  EXPECT_EQ(ListView_GetTeam(0), 3) << "the user's club";
  EXPECT_EQ(s->columnHighlight, SYM_ColumnBack_Pix);
  EXPECT_EQ(ListView_GetColumnCursor(0), 0);

  // Left and right by one column within the list's columns.
  ListSlot* w = ListView_GetSlot(0);
  static const u16 kColumns[] = {1, 2, 3, 4, 5, 0};
  w->columns = kColumns;
  w->columnCount = 5;
  EXPECT_EQ(Send(SYM_rightButton), nullptr);
  EXPECT_EQ(ListView_GetColumnCursor(0), 1);
  Send(SYM_rightButton);
  Send(SYM_leftButton);
  EXPECT_EQ(ListView_GetColumnCursor(0), 1);
  Send(SYM_leftButton);
  Send(SYM_leftButton);
  EXPECT_EQ(ListView_GetColumnCursor(0), 0);

  EXPECT_EQ(Send(SYM_advanceButton), nullptr);
  ASSERT_GT(screen_->menuDepth, 0);
  EXPECT_EQ(screen_->menuStack[screen_->menuDepth - 1], SYM_Franchise_Draft_Summary_Menu);

  EXPECT_EQ(Reply(Send(SYM_BackButton)), -1);

  // Not this page's messages: no answer, nothing moved.
  const i32 depth = screen_->menuDepth;
  for (u16 kind : {u16{SYM_XButton}, u16{SYM_actionButton}, u16{SYM_startOfScreen}, u16{SYM_stringDataRequest}})
    EXPECT_EQ(Send(kind), nullptr) << kind;
  EXPECT_EQ(Send(SYM_BackButton, SYM_ColumnBack_Pix), nullptr) << "another object";
  EXPECT_EQ(Send(SYM_rightButton, SYM_ColumnBack_Pix), nullptr);
  EXPECT_EQ(ListView_GetColumnCursor(0), 0);
  EXPECT_EQ(screen_->menuDepth, depth);
}

// The page's "Progress" column shows the value with its sign.
TEST_F(ProgressPageTest, TheProgressColumnShowsItsValue) {
  const ColumnDef* def = gFrontEndColumns;
  while (def->field != 0 && def->field != 35) ++def;
  ASSERT_EQ(def->field, 35);
  EXPECT_EQ(ListView_FormatConversion(def->format), 'd');
  char cell[16];
  std::snprintf(cell, sizeof cell, def->format, 3);
  EXPECT_STREQ(cell, "+3");
  std::snprintf(cell, sizeof cell, def->format, -2);
  EXPECT_STREQ(cell, "-2");
}

}  // namespace progress_page_test
