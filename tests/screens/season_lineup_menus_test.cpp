// The tournament lineup screens as the front end reaches them from roster
// editing: the season menu handler opens their lists on the side-0 team,
// cycles the two screens, goes back and hands their buttons to the season
// lineup screens; the substitution handler gives their lists' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/neighbours.h"
#include "season/day_state.h"
#include "season/season_menus.h"

#include "listview_fixture.h"
#include "subs_pregame_fixture.h"

namespace {

// The text with each run of pen moves and colours as one blank, split into
// its lines.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines(1);
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    if ((*p == 1 || *p == 3) && p[1]) {
      ++p;
      if (lines.back().empty() || lines.back().back() != ' ') lines.back() += ' ';
    } else if (*p == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(*p);
    }
  }
  return lines;
}

class TournamentLineupTest : public SeasonLineupTest {
 protected:
  void SetUp() override {
    SeasonLineupTest::SetUp();
    Season_SetSideTeam(0, 3);
    Reopen();
    screen_->menuDepth = 0;
  }
  void TearDown() override {
    Reopen();
    Season_SetSideTeam(0, 0);
    SeasonLineupTest::TearDown();
  }
  // Back on a lineup page sets the screens' reopen flag (a fix question it
  // may ask is closed unanswered).
  void Reopen() {
    screen_->transitionBusy = 0;
    Send(SYM_BackButton, SYM_Trny_Sub2_Menu);
    if (DMV_IsDialogOpen()) DMV_AbortDialog();
    screen_->transitionBusy = 0;
  }
  static void* Send(u16 kind, u16 menu, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object;
    return Franchise_MenuHandler(m);
  }
  static i32 Reply(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -99; }
  static std::string Text(u16 menu, u16 object) {
    ScreenMessage m{};
    m.kind = SYM_stringDataRequest;
    m.menu = menu;
    m.object = object;
    const void* answer = SubScreen_MessageHandler(m);
    const char* text = Screen_ReadTextReply(answer, nullptr);
    return text ? text : "";
  }
  // The last word of a player's "First Last" name.
  std::string LastName(i32 id) {
    char name[25] = {};
    for (u32 i = 0; i < 24; ++i) name[i] = PR_GetChar(League(id), PR_NAME + i);
    const std::string s = name;
    return s.substr(s.rfind(' ') + 1);
  }
};

// Starting Sub1 builds both lists on the side-0 team, with the variant
// outside a season (no designated hitter, against a right-hander) in the
// season selector and slot 0's words; the action button reaches the season
// lineup screens; any other menu still goes to the career graph.
TEST_F(TournamentLineupTest, StartOpensTheListsOnTheSideZeroTeamAndHandsTheButtonsOn) {
  Shell_SetMenuSoundMask(0);
  gSeasonDay.lineupVariantSelector = 2;  // designated hitter, against a left-hander
  EXPECT_EQ(Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu), nullptr);
  EXPECT_EQ(ListView_GetKind(0), SYM_Trny_Sub1_Menu);
  EXPECT_EQ(ListView_GetKind(1), SYM_Trny_Sub2_Menu);
  EXPECT_EQ(ListView_GetTeam(0), 3);
  EXPECT_EQ(ListView_GetTeam(1), 3);
  EXPECT_EQ(Season_GetLineupVariantDH(), 0);
  EXPECT_EQ(Season_GetLineupVariantRHP(), 1);
  EXPECT_EQ(ListView_GetUserWord(0, 0), 1);
  EXPECT_EQ(ListView_GetUserWord(0, 2), -1);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 24u);

  ListView_GetSlot(0)->cursorRow = 2;
  EXPECT_EQ(Reply(Send(SYM_actionButton, SYM_Trny_Sub1_Menu)), -1);
  EXPECT_EQ(MarkRow(0), 2);
  EXPECT_EQ(Send(SYM_actionButton, SYM_Season_Main_Menu), nullptr);
}

// X cycles Sub1 and Sub2 (the lists stay as they are); Back goes to the
// page before, and the next start builds the lists afresh.
TEST_F(TournamentLineupTest, CycleKeepsTheListsAndBackReopensThem) {
  Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu);
  struct Case {
    u16 menu, target;
  };
  for (const Case& c : {Case{SYM_Trny_Sub1_Menu, SYM_Trny_Sub2_Menu}, Case{SYM_Trny_Sub2_Menu, SYM_Trny_Sub1_Menu}}) {
    SCOPED_TRACE(c.menu);
    screen_->transitionBusy = 0;
    screen_->currentMenu = c.menu;
    EXPECT_EQ(Reply(Send(SYM_XButton, c.menu)), -1);
    ASSERT_GT(screen_->menuDepth, 0);
    EXPECT_EQ(screen_->menuStack[screen_->menuDepth - 1], c.target);
  }
  ListView_SetTeam(0, 7);
  Send(SYM_startOfScreen, SYM_Trny_Sub2_Menu);
  EXPECT_EQ(ListView_GetTeam(0), 7);  // a cycle, not a reopening

  screen_->transitionBusy = 0;
  screen_->menuDepth = 4;  // the roster list's page below this one
  EXPECT_EQ(Reply(Send(SYM_BackButton, SYM_Trny_Sub2_Menu)), -1);
  EXPECT_EQ(screen_->menuStack[screen_->menuDepth - 1], SYM_PreviousPage);
  Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu);
  EXPECT_EQ(ListView_GetTeam(0), 3);
}

// The lineup text: one row per batting place in order, the numbers 1-9
// (never the in-game "AB"), a place nobody holds as dashes; the bench text
// the bench's rows, at most the six its box holds.
TEST_F(TournamentLineupTest, ListTextsShowTheBattingOrderAndTheBench) {
  for (i32 p = 2; p <= 9; ++p) Place(visitor_.Fielder(p), p, 10 - p);  // right fielder leads off
  Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu);
  const std::vector<std::string> lineup = Lines(Text(SYM_Trny_Sub1_Menu, SYM_LineupDisp_Field).c_str());
  ASSERT_GE(lineup.size(), 9u);
  for (i32 r = 0; r < 8; ++r) {
    const std::string& row = lineup[static_cast<size_t>(r)];
    EXPECT_NE(row.find(LastName(visitor_.Fielder(9 - r))), std::string::npos) << r << ": " << row;
    EXPECT_EQ(row.find("AB"), std::string::npos) << row;
    EXPECT_NE(row.find(std::to_string(r + 1)), std::string::npos) << row;
  }
  EXPECT_NE(lineup[8].find("9 - - -"), std::string::npos) << lineup[8];

  const i32 benchRows = ListView_CountRows(1);
  EXPECT_GT(benchRows, 0);
  EXPECT_LE(benchRows, 6);
  std::vector<std::string> bench = Lines(Text(SYM_Trny_Sub2_Menu, SYM_BenchDisp_Field).c_str());
  while (!bench.empty() && bench.back().empty()) bench.pop_back();
  EXPECT_EQ(static_cast<i32>(bench.size()), benchRows);
  // Other menus' texts are not these lists'.
  EXPECT_EQ(Text(SYM_Season_Main_Menu, SYM_LineupDisp_Field), "");
}

// The fields a list's row shows, in its layout's order: the frozen
// columns, then the others from the column scroll on.
std::vector<i32> VisibleFields(i32 slot) {
  const ListSlot* s = ListView_GetSlot(slot);
  std::vector<i32> fields;
  const i32 frozen = s->layout->frozenColumns > 0 ? s->layout->frozenColumns : 0;
  for (i32 v = 0; v < s->layout->visibleColumns; ++v) {
    const i32 entry = v < frozen ? v : v + s->columnScroll;
    if (entry >= s->columnCount) break;
    fields.push_back(s->columns[entry]);
  }
  return fields;
}

// The bench rows under the lineup (its own list, without the batting-order
// column) stand each value under the lineup header's label of its field,
// also after the right button has scrolled both lists' columns.
TEST_F(TournamentLineupTest, BenchValuesStandUnderTheirHeadings) {
  Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu);
  ASSERT_GT(ListView_CountRows(1), 0);
  FixedFont font;
  for (i32 press = 0; press < 7; ++press) {
    SCOPED_TRACE(press);
    ASSERT_EQ(ListView_GetColumnScroll(1), ListView_GetColumnScroll(0)) << "the lists scroll together";
    char header[LIST_TEXT_BYTES];
    ListView_FormatCell(header, sizeof header, 0, SYM_StatsTitle_Field);
    const std::vector<TextCell> labels = TextCells(header)[0];
    const std::vector<TextCell> values = TextCells(Text(SYM_Trny_Sub2_Menu, SYM_BenchDisp_Field).c_str())[0];
    const std::vector<i32> fields = VisibleFields(1);
    ASSERT_EQ(values.size(), fields.size()) << Readable(Text(SYM_Trny_Sub2_Menu, SYM_BenchDisp_Field).c_str());
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string label = ListView_GetColumnShortLabel(fields[i]);
      i32 found = -1;
      for (size_t k = 0; k < labels.size(); ++k)
        if (labels[k].text == label) found = static_cast<i32>(k);
      ASSERT_GE(found, 0) << label << " is not in the header";
      const TextCell& heading = labels[static_cast<size_t>(found)];
      EXPECT_TRUE(SameColumn(values[i], heading))
          << label << ": the value " << values[i].text << " at " << values[i].start << " (" << values[i].width
          << " wide), the heading at " << heading.start << " (" << heading.width << " wide)";
    }
    Send(SYM_rightButton, SYM_Trny_Sub1_Menu);
  }
  EXPECT_EQ(ListView_GetColumnScroll(0), 2) << "the presses reached the lineup's last columns";
}

// The green bullets stand beside the first marked row of their lists, the
// lineup's (list 0) and the bench's (list 1), on both pages, 18 pixels a
// row; a list without a mark leaves its bullet unanswered (hidden).
TEST_F(TournamentLineupTest, TheBulletsStandBesideEachListsFirstMark) {
  Send(SYM_startOfScreen, SYM_Trny_Sub1_Menu);
  ASSERT_GT(ListView_CountRows(1), 2);
  auto bullet = [](u16 menu, u16 object, f32* down) -> bool {
    FlashDrawState state;
    Flash_RootDrawState(&state);
    state.matrix.m[7] = 100.0f;
    FlashRtcObject shape{0, 0, 0, 0, 0xBABA, nullptr, &state};
    ScreenMessage m{SYM_spriteInfoRequest, object, menu, 0, 0, 0, &shape};
    const void* answer = SubScreen_MessageHandler(m);
    *down = state.matrix.m[7] - 100.0f;
    return answer == &shape;
  };
  f32 down = 0.0f;
  for (u16 menu : {SYM_Trny_Sub1_Menu, SYM_Trny_Sub2_Menu}) {
    EXPECT_FALSE(bullet(menu, SYM_BulletPoint_Green1_Pix, &down)) << menu;
    EXPECT_FALSE(bullet(menu, SYM_BulletPoint_Green2_Pix, &down)) << menu;
  }
  // A lineup row marked on Sub1, then (with the lineup's mark taken back, as
  // a mark in each list would make the replacement) a bench row on Sub2.
  struct Case {
    u16 markMenu;
    i32 list, row;
    u16 shown, hidden;
  };
  for (const Case& c : {Case{SYM_Trny_Sub1_Menu, 0, 3, SYM_BulletPoint_Green1_Pix, SYM_BulletPoint_Green2_Pix},
                        Case{SYM_Trny_Sub2_Menu, 1, 2, SYM_BulletPoint_Green2_Pix, SYM_BulletPoint_Green1_Pix}}) {
    SCOPED_TRACE(c.list);
    ListView_ClearMarks(0);
    ListView_ClearMarks(1);
    ListView_GetSlot(c.list)->cursorRow = static_cast<i16>(c.row);
    Send(SYM_actionButton, c.markMenu);
    ASSERT_EQ(MarkRow(c.list), c.row);
    for (u16 menu : {SYM_Trny_Sub1_Menu, SYM_Trny_Sub2_Menu}) {
      EXPECT_TRUE(bullet(menu, c.shown, &down)) << menu;
      EXPECT_FLOAT_EQ(down, static_cast<f32>(c.row * 18));
      EXPECT_FALSE(bullet(menu, c.hidden, &down)) << menu;
    }
  }
  ListView_GetSlot(1)->firstRow = 3;
  EXPECT_FALSE(bullet(SYM_Trny_Sub2_Menu, SYM_BulletPoint_Green2_Pix, &down)) << "its mark scrolled out above";
  EXPECT_FALSE(bullet(SYM_Season_Main_Menu, SYM_BulletPoint_Green1_Pix, &down)) << "not a lineup page";
}

}  // namespace
