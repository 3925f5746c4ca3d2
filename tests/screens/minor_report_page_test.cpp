// The minor-league report's handler driven by screen messages: the first
// message builds the table of the user's club under one memory mark and
// opens list slot 0, start and the sounds, advance and action consumed, the
// black button to the career card, Back frees the table; the report page's
// lines follow the table's entries and stop at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/mem.h"
#include "franchise/scout_estimate.h"
#include "frontend/shell.h"
#include "roster/cpugm.h"
#include "season/info_pages.h"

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

TEST_F(MinorReportPageTest, ThePageListsTheEntriesAndNothingPastTheTable) {
  MinorsOfClub3();
  Send(SYM_firstOfScreen);
  ListSlot* slot = ListView_GetSlot(0);
  // The expected line of an entry, its cells run together.
  auto expected = [](i32 index) {
    i32 grade = 0, years = 0;
    const PlayerRecord* p = CpuGM_GetMinorReportEntry(index, &grade, &years);
    std::string time = grade == 0 && years == 0 ? "Never" : years != 0 ? std::to_string(years) : "Now";
    return std::string(PR_GetText(p, PR_NAME)) + StatTable_GetPositionOrRoleAbbrev(p) +
           CpuGM_MinorRoleLabel(grade, p) + time;
  };
  // first row -> the entries shown (the table has 18)
  const struct {
    i16 firstRow;
    i32 first, count;
  } cases[] = {{0, 0, 13}, {12, 12, 6}, {18, 18, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstRow);
    slot->firstRow = c.firstRow;
    char out[LIST_TEXT_BYTES] = {};
    Info_MinorReportText(out, sizeof out, slot, SYM_StatsDisp_Field);
    std::vector<std::string> lines(1);
    for (const char* q = out; *q; ++q) {
      if ((*q == 1 || *q == 3) && q[1]) ++q;
      else if (*q == '\n') lines.emplace_back();
      else lines.back() += *q;
    }
    lines.pop_back();
    ASSERT_EQ(static_cast<i32>(lines.size()), c.count);
    for (i32 k = 0; k < c.count; ++k) EXPECT_EQ(lines[static_cast<size_t>(k)], expected(c.first + k)) << k;
  }
  char title[LIST_TEXT_BYTES] = {};
  Info_MinorReportText(title, sizeof title, slot, SYM_StatName_Field);
  EXPECT_STREQ(title, "Projections");
}

}  // namespace minor_report_page_test
