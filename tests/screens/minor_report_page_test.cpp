// The minor-league report's handler driven by screen messages: the first
// message builds the table of the user's club under one memory mark and
// opens list slot 0, start and the sounds, advance and action consumed, the
// black button to the career card, Back frees the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/mem.h"
#include "franchise/scout_estimate.h"
#include "frontend/shell.h"
#include "roster/cpugm.h"

#include "listview_fixture.h"
#include "subs_pregame_fixture.h"

namespace minor_report_page_test {

class MinorReportPageTest : public SeasonLineupTest {
 protected:
  void SetUp() override {
    SeasonLineupTest::SetUp();
    Season_SetSideTeam(0, 3);
    screen_->menuDepth = 0;
    screen_->transitionBusy = 0;
    screen_->currentMenu = SYM_Franchise_MinorLeagueReport;
  }
  void TearDown() override {
    if (CpuGM_IsMinorReportOpen()) Send(SYM_BackButton);
    Season_SetSideTeam(0, 0);
    SeasonLineupTest::TearDown();
  }
  static void* Send(u16 kind, u16 object = SYM_Franchise_MinorLeagueReport) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_Franchise_MinorLeagueReport;
    m.object = object;
    return CpuGM_MinorReportHandler(m);
  }
  static i32 Reply(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -99; }
  static i32 Marks() { return Mem_GetCurrentPool()->markDepth; }
  // Every player of clubs 3 and 4 becomes a minor-leaguer of club 3; -> the
  // grades they project to, best first.
  static std::vector<i32> MinorsOfClub3() {
    std::vector<i32> grades;
    const StatsView* v = StatsDB_GetLeagueView();
    for (const StatsSlot* s = v->first; s <= v->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
      const i32 team = PR_GetI8(r, PR_TEAM);
      if (team != 3 && team != 4) continue;
      PR_SetI8(r, PR_TEAM, 3);
      PR_SetI8(r, PR_MAJOR_ROSTER, 0);
      PR_SetI8(r, PR_DL_DAYS, 0);
      i32 best = 0;
      for (i32 k = 0; k < 5; ++k) best = std::max(best, CpuGM_GradeFromOverall(Scout_ProjectOverallForTeam(3, r, k)));
      grades.push_back(best);
    }
    std::sort(grades.rbegin(), grades.rend());
    return grades;
  }
};

TEST_F(MinorReportPageTest, TheMessageTable) {
  const std::vector<i32> grades = MinorsOfClub3();
  ASSERT_GE(grades.size(), 25u);
  const i32 marks = Marks();
  EXPECT_EQ(CpuGM_CountMinorReportEntries(), 0) << "no table before the screen";
  EXPECT_EQ(CpuGM_GetMinorReportEntry(0, nullptr, nullptr), nullptr);

  EXPECT_EQ(Send(SYM_firstOfScreen), nullptr);
  EXPECT_EQ(Marks(), marks + 1);
  EXPECT_EQ(ListView_GetKind(0), SYM_Franchise_MinorLeagueReport);
  EXPECT_EQ(ListView_GetSlot(0)->argument, 1);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 11u);
  // The 18 best by projected grade, most years first.
  ASSERT_EQ(CpuGM_CountMinorReportEntries(), 18);
  std::vector<i32> shown;
  i32 lastYears = 99;
  for (i32 i = 0; i < 18; ++i) {
    i32 grade = -1, years = -1;
    const PlayerRecord* p = CpuGM_GetMinorReportEntry(i, &grade, &years);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(PR_GetI8(p, PR_TEAM), 3);
    EXPECT_LE(years, lastYears) << i;
    lastYears = years;
    shown.push_back(grade);
  }
  EXPECT_EQ(CpuGM_GetMinorReportEntry(18, nullptr, nullptr), nullptr);
  std::sort(shown.rbegin(), shown.rend());
  EXPECT_EQ(shown, std::vector<i32>(grades.begin(), grades.begin() + 18));

  EXPECT_EQ(Send(SYM_startOfScreen), nullptr);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 10u);
  EXPECT_EQ(Reply(Send(SYM_advanceButton)), -1);
  EXPECT_EQ(Reply(Send(SYM_actionButton)), -1);

  // The black button shows the player under the cursor on the career card.
  ListView_SetCursorRow(0, 0);
  const PlayerRecord* row = CpuGM_GetMinorReportEntry(ListView_GetListRow(0, 0), nullptr, nullptr);
  EXPECT_EQ(Reply(Send(SYM_blackButton)), -1);
  EXPECT_EQ(CareerCard_GetPlayer(), row);
  ASSERT_GT(screen_->menuDepth, 0);
  EXPECT_EQ(screen_->menuStack[screen_->menuDepth - 1], SYM_Player_Card_Scouting_Menu);

  // Back from the card the screen starts again, twice: one mark all along.
  for (int visit = 0; visit < 2; ++visit) {
    EXPECT_EQ(Send(SYM_firstOfScreen), nullptr);
    EXPECT_EQ(Marks(), marks + 1) << visit;
    EXPECT_EQ(CpuGM_CountMinorReportEntries(), 18);
  }
  EXPECT_EQ(Send(SYM_BackButton, SYM_ColumnBack_Pix), nullptr) << "another object";
  EXPECT_EQ(Marks(), marks + 1);
  EXPECT_EQ(Send(SYM_BackButton), nullptr);
  EXPECT_EQ(Marks(), marks);
  EXPECT_EQ(CpuGM_CountMinorReportEntries(), 0);
  EXPECT_EQ(CpuGM_GetMinorReportEntry(0, nullptr, nullptr), nullptr);
}

}  // namespace minor_report_page_test
