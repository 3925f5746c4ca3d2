// The news, injury, team history, profile, Hall of Fame and records pages
// over a season of the sample league (day_loop_support.h): the injury's
// text, the empty ring, an entry whose player is gone, the transactions'
// team name, the records' rates, dashes and built-in table, the profile's
// not-available rows, the team panel and the empty Hall of Fame.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "day_loop_support.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "../support/coach_table.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/records.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "season/day_state.h"
#include "season/info_pages.h"
#include "season/season_menus.h"
#include "season/season_local.h"

namespace {

// The lines of a positioned text with its codes dropped.
std::vector<std::string> PageLines(const std::string& text) {
  // Goes over the bytes once: a code from 1 to 7 is taken together with the value byte after it, a
  // line feed opens a new line, and the rest is text. An empty text gives no lines at all, because
  // the one line it starts with is dropped at the end.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const u8 c = static_cast<u8>(text[i]);
    // The value byte goes with its code, so a value of 10 is not taken for a line feed.
    if (c >= 1 && c <= 7 && i + 1 < text.size()) {
      ++i;
    } else if (c == '\n') {
      out.emplace_back();
    } else {
      out.back() += static_cast<char>(c);
    }
  }
  // Only the one empty line left by a closing line feed goes; blank lines before it stay, which
  // the Hall of Fame test relies on.
  if (out.back().empty()) out.pop_back();
  return out;
}
// The cells of a positioned text's lines: printable runs.
std::vector<std::string> PageCells(const std::string& line) {
  // A code ends the cell before it, and codes in a row make no empty cells. The line must still
  // hold its codes, so it comes from PageLinesRaw and not from PageLines.
  std::vector<std::string> out;
  std::string cell;
  for (size_t i = 0; i < line.size(); ++i) {
    const u8 c = static_cast<u8>(line[i]);
    if (c >= 1 && c <= 7) {
      if (!cell.empty()) out.push_back(cell);
      cell.clear();
      ++i;
    } else {
      cell += static_cast<char>(c);
    }
  }
  if (!cell.empty()) out.push_back(cell);
  return out;
}

// The first line of a positioned text, codes kept.
std::string PageLinesRaw(const std::string& text) {
  // Copies each code with its value as a pair, so that only a line feed standing as text ends the
  // line.
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const u8 c = static_cast<u8>(text[i]);
    if (c >= 1 && c <= 7 && i + 1 < text.size()) {
      line += text[i];
      line += text[++i];
    } else if (c == '\n') {
      break;
    } else {
      line += text[i];
    }
  }
  return line;
}

class InfoHistoryTest : public DayLoopTest {
 protected:
  void SetUp() override {
    DayLoopTest::SetUp();
    // The tests count lines and pick entries 0 and 1, so the ring has to start empty.
    News_ResetRing();
  }
  static std::string Page(ListTextFn fn, i32 slot, u16 symbol) {
    // The provider is called directly with the slot. The buffer starts zeroed, so a provider that
    // writes nothing gives an empty string.
    char out[LIST_TEXT_BYTES] = {};
    fn(out, sizeof out, ListView_GetSlot(slot), symbol);
    return out;
  }
  static std::string PlainPage(ListTextFn fn, i32 slot, u16 symbol) {
    // Each line gets its own line feed, so a page compares the same whether or not its last line
    // was ended; an empty page stays "".
    std::string s;
    for (const std::string& l : PageLines(Page(fn, slot, symbol))) s += l + "\n";
    return s;
  }
  static PlayerRecord* PlayerOf(i32 team) {
    StatsView* view = StatsDB_GetLeagueView();
    // Walks the slots up to and including the last one and takes the first record on the team;
    // nullptr when the team has none.
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team) return r;
    }
    return nullptr;
  }
  static std::string Name(const PlayerRecord* p) { return std::string(PR_GetText(p, PR_NAME)); }
};

TEST_F(InfoHistoryTest, AnInjuredPlayersTextBeforeWrapping) {
  PlayerRecord* p = PlayerOf(0);
  PR_SetI8(p, PR_INJURY_DAYS, 12);
  PR_SetI8(p, PR_DL_DAYS, 10);
  // The side's team and the injury are in place before the menu handler opens the list.
  gSeasonDay.sideTeam[0] = 0;
  ScreenMessage open{SYM_firstOfScreen, 0, SYM_Season_InjuredReserve_Menu, 0, 0.0f, 0, nullptr};
  Franchise_MenuHandler(open);
  ListView_CountRows(0);
  // The list's items are the records themselves, so the row is found by address. It stays -1
  // without a match, and the assertion below ends the test before -1 could become the cursor row.
  i32 row = -1;
  for (i32 r = 0; r < ListView_GetVisibleRows(0) && row < 0; ++r)
    if (ListView_GetItem(0, r) == p->bytes) row = r;
  ASSERT_GE(row, 0) << "the hurt player is listed";
  ListView_SetCursorRow(0, row);
  // The injury table is not loaded: the injury's name is empty.
  std::string text;
  // The wrapped lines are joined with blanks, so a phrase broken across two lines is still found
  // whole.
  for (const std::string& l : PageLines(Page(Info_InjuriesText, 0, SYM_StatsBotmB_Field))) text += l + " ";
  EXPECT_NE(text.find("Out 12 more days with ;"), std::string::npos) << text;
  EXPECT_NE(text.find("10 days left on DL"), std::string::npos) << text;
  EXPECT_EQ(PlainPage(Info_InjuriesText, 0, SYM_StatsBotmA_Field), Name(p) + "\n");
  // One day takes the singular "day", and zero days on the list read "Not on DL" instead of a
  // count.
  PR_SetI8(p, PR_INJURY_DAYS, 1);
  PR_SetI8(p, PR_DL_DAYS, 0);
  text.clear();
  for (const std::string& l : PageLines(Page(Info_InjuriesText, 0, SYM_StatsBotmB_Field))) text += l + " ";
  EXPECT_NE(text.find("Out 1 more day with ; Not on DL"), std::string::npos) << text;
}

TEST_F(InfoHistoryTest, AnEmptyRingOnBothNewsPages) {
  // Team 43 selects the whole league here, as the "League News" title below shows.
  ListView_Open(0, SYM_Season_News_Menu, 0);
  ListView_SetTeam(0, 43);
  EXPECT_EQ(PlainPage(Info_NewsText, 0, SYM_StatsTopA_Field), "No News Has Been Reported!\n");
  ListView_Open(0, SYM_Franchise_Regression_Menu, 0);
  ListView_SetTeam(0, 43);
  EXPECT_EQ(PlainPage(Info_TransactionsText, 0, SYM_StatsDisp_Field), "No News Has Been Reported!\n");
  EXPECT_EQ(PlainPage(Info_TransactionsText, 0, SYM_TeamName_Field), "League News\n");
}

TEST_F(InfoHistoryTest, AnEntryWhosePlayerIsGoneShowsItsDateAndTeam) {
  PlayerRecord* p = PlayerOf(3);
  // Two equal entries: one then loses its player, the other keeps him but gets a month and a team
  // out of range.
  Franchise_AddNewsEntry(1, nullptr, p, 10);
  Franchise_AddNewsEntry(1, nullptr, p, 10);
  // The lookup returns a const entry; the cast lets the test change it in place in the ring.
  auto* gone = const_cast<NewsEntry*>(Season_FindNewsEntry(0, 43, 0));
  ASSERT_NE(gone, nullptr);
  WriteLE32(gone->id, 0x7FFFFFF0u);
  gone->month = 3;
  // Months count from 0, so 3 prints as "Apr.".
  gone->day = 12;
  gone->team = 3;
  auto* kept = const_cast<NewsEntry*>(Season_FindNewsEntry(1, 43, 0));
  kept->month = 20;  // outside the months
  kept->day = 2;
  kept->team = 77;   // outside the teams
  ListView_Open(0, SYM_Season_News_Menu, 0);
  ListView_SetTeam(0, 43);
  const std::vector<std::string> lines = PageLines(Page(Info_NewsText, 0, SYM_StatsTopA_Field));
  ASSERT_EQ(lines.size(), 2u);
  char abbrev[8];
  // The abbreviation may fill its four bytes without a terminator, so the format stops after four.
  std::snprintf(abbrev, sizeof abbrev, "%.4s", reinterpret_cast<const char*>(TeamDB_GetTeam(3) + TR_ABBREVIATION));
  std::string name = Name(p);
  // Cells can only be counted while the codes are there, hence the raw line.
  const std::vector<std::string> first = PageCells(PageLinesRaw(Page(Info_NewsText, 0, SYM_StatsTopA_Field)));
  EXPECT_EQ(first.size(), 2u) << "date and team only";
  EXPECT_EQ(lines[0].find("Apr. 12: "), 0u) << lines[0];
  EXPECT_NE(lines[0].find(abbrev), std::string::npos);
  EXPECT_EQ(lines[0].find(name), std::string::npos) << "no third cell";
  // A month out of range prints as "?", and team 77 shows as "FRE" below; the player's name is
  // still printed.
  EXPECT_EQ(lines[1].find("? 2: "), 0u) << lines[1];
  EXPECT_NE(lines[1].find("FRE"), std::string::npos);
  EXPECT_NE(lines[1].find(name), std::string::npos);
  // The name field of the gone player's entry is a blank.
  ListView_SetCursorRow(0, 0);
  // The raw page is compared, as PlainPage would add a line feed to the single blank.
  EXPECT_EQ(Page(Info_NewsText, 0, SYM_PlayerName_Field), " ");
  EXPECT_EQ(PlainPage(Info_NewsText, 0, SYM_TeamName_Field), "Major Leagues\n");
}

TEST_F(InfoHistoryTest, CoachNewsNamesTheCoachAndTheUsersTransactionsTheirClub) {
  u8 coach[COACH_RECORD_SIZE] = {};
  // The twelve bytes copied are the name without its terminator; the zeroed record supplies that.
  std::memcpy(coach + COACH_NAME, "Walt Skipper", 12);
  WriteLE16(coach + COACH_ID, 77);
  TestCoaches_Load({coach});
  ASSERT_NE(Staff_FindCoachById(77), nullptr);
  // For this kind of news the coach's record goes where the other tests pass a player's.
  Franchise_AddNewsEntry(NEWS_MANAGER_HIRED, nullptr, Staff_FindCoachById(77), 0);
  ListView_Open(0, SYM_Season_News_Menu, 0);
  ListView_SetTeam(0, 43);
  const std::vector<std::string> lines = PageLines(Page(Info_NewsText, 0, SYM_StatsTopA_Field));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Walt Skipper"), std::string::npos) << lines[0];
  ListView_SetCursorRow(0, 0);
  EXPECT_EQ(PlainPage(Info_NewsText, 0, SYM_PlayerName_Field), "Walt Skipper\n");
  CoachDB_Clear();
  // The transactions page of the user's club names it.
  ListView_Open(0, SYM_Franchise_Regression_Menu, 0);
  const i32 user = Franchise_GetUserTeam();
  ASSERT_GE(user, 0);
  ListView_SetTeam(0, user);
  char name[24];
  // The name is read for at most 16 bytes, with or without a terminator.
  std::snprintf(name, sizeof name, "%.16s", reinterpret_cast<const char*>(TeamDB_GetTeam(user) + TR_NAME));
  EXPECT_EQ(PlainPage(Info_TransactionsText, 0, SYM_TeamName_Field), std::string(name) + " News\n");
}

TEST_F(InfoHistoryTest, TheRecordsBooksRowsByCategory) {
  ListView_Open(0, SYM_Season_PLVRecords_Menu, 0);
  // Averages are stored in thousandths: 1000 prints as 1.000 and 367 as .367. The ERA below is in
  // hundredths, so 96 prints as 0.96.
  Records_SetCategoryCEntry(5, "Ty Hitter", 1000);   // career batting average
  Records_SetCategoryCEntry(6, "Ob Percent", 367);
  Records_SetCategoryCEntry(0, "-", 0);
  Records_SetCategoryAEntry(0, "Ab Person", 0, 700);  // no year: dashes
  Records_SetCategoryBEntry(3, "Low Era", 1923, 96);
  struct Case {
    i32 category;
    i32 row;
    std::string line;
  };
  // Categories 0, 1 and 2 show the A, B and C entries, and the row is the entry's index. An empty
  // C row has two dashes, for value and name; an empty A row has a third for the year.
  const Case cases[] = {
      {2, 5, "Batting Avg1.000Ty Hitter"},
      {2, 6, "On-Base Percentage.367Ob Percent"},
      {2, 0, "At-Bats--"},
      {0, 0, "At-Bats---"},
      {1, 3, "ERA0.96Low Era1923"},
  };
  for (const Case& c : cases) {
    ListView_SetUserWord(0, 0, c.category);
    const std::vector<std::string> lines = PageLines(Page(Info_RecordsText, 0, SYM_StatsDisp_Field));
    ASSERT_GT(lines.size(), static_cast<size_t>(c.row)) << c.category;
    // With the codes dropped the cells run together: label, value, name and, where there is one,
    // the year.
    EXPECT_EQ(lines[static_cast<size_t>(c.row)], c.line) << c.category;
  }
  ListView_SetUserWord(0, 0, 4);
  EXPECT_EQ(PlainPage(Info_RecordsText, 0, SYM_StatName_Field), "Single Game Records\n");
  // Without a season: nothing in categories 0-3, the built-in table in 4.
  u8* record = Season_GetRecord();
  Season_SetCurrentRecord(nullptr);
  // The category is still 4 from the title check above.
  EXPECT_EQ(PlainPage(Info_RecordsText, 0, SYM_StatsDisp_Field).empty(), false);
  for (i32 c = 0; c < 4; ++c) {
    ListView_SetUserWord(0, 0, c);
    EXPECT_EQ(Page(Info_RecordsText, 0, SYM_StatsDisp_Field), "") << c;
  }
  Season_SetCurrentRecord(record);
}

TEST_F(InfoHistoryTest, TheProfilesRowsWithoutValues) {
  ListView_Open(0, SYM_Franchise_CareerProfile1_Menu, 0);
  const std::vector<std::string> lines = PageLines(Page(Info_CareerProfileText, 0, SYM_StatsDisp_Field));
  // A full page is 13 rows. From row 13 on, rows 13 to 17 are left, which gives the five lines at
  // the end of this test.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Wins:0");
  EXPECT_EQ(lines[2], "Winning Percentage:.0");
  EXPECT_EQ(lines[3], "Made Playoffs:0") << "the career's count";
  EXPECT_EQ(lines[5], "Team Average:.000");
  EXPECT_EQ(lines[6], "Team ERA:0.00");
  // The season's first year rates no manager before its last day.
  EXPECT_EQ(lines[7], "Manager Rating:N/A");
  ListView_GetSlot(0)->firstRow = 13;
  EXPECT_EQ(PageLines(Page(Info_CareerProfileText, 0, SYM_StatsDisp_Field)).size(), 5u) << "the list ends at 18";
}

TEST_F(InfoHistoryTest, TheTeamPanelsPreviousSeason) {
  u8* team = TeamDB_GetTeam(6);
  struct Case {
    const char* text;
    i8 titles;
    const char* shown;
  };
  // The text before the parenthesis is the record and the text inside it the division; without
  // parentheses the whole text is the record and the division stays empty. Zero titles print as
  // "None".
  const Case cases[] = {
      {"88-74 (NL East)", 2, "2002 Record: 88-74\nDivision: NL East\nChampionships: 2\n"},
      {"70-92 (AL West)", 0, "2002 Record: 70-92\nDivision: AL West\nChampionships: None\n"},
      {"no parentheses", 0, "2002 Record: no parentheses\nDivision: \nChampionships: None\n"},
  };
  ListView_Open(0, SYM_Season_PickTeams_Menu, 0);
  ListView_SetTeam(0, 6);
  for (const Case& c : cases) {
    // Clearing the field ends the copied text and removes the one before: "no parentheses" is 14
    // characters, so the 15th, the ")" of "70-92 (AL West)", would otherwise remain.
    std::fill(team + TR_PREVIOUS_SEASON, team + TR_PREVIOUS_SEASON + TEAM_PREVIOUS_SEASON_SIZE, 0);
    std::memcpy(team + TR_PREVIOUS_SEASON, c.text, std::strlen(c.text));
    team[TR_CHAMPIONSHIPS] = static_cast<u8>(c.titles);
    EXPECT_EQ(PlainPage(Info_TeamHistoryText, 0, SYM_CurrentTeamStats_Field), c.shown);
  }
  // A text that fills its field ends there, before the cash.
  std::fill(team + TR_PREVIOUS_SEASON, team + TR_PREVIOUS_SEASON + TEAM_PREVIOUS_SEASON_SIZE, 'x');
  const std::string shown = PlainPage(Info_TeamHistoryText, 0, SYM_CurrentTeamStats_Field);
  // "2002 Record: " is 13 characters, then comes the full field, then the line feed. Finding the
  // line feed right there shows that nothing past the field was read.
  EXPECT_EQ(shown.substr(0, 13 + TEAM_PREVIOUS_SEASON_SIZE + 1), "2002 Record: " + std::string(TEAM_PREVIOUS_SEASON_SIZE, 'x') + "\n");
}

TEST_F(InfoHistoryTest, NoHallOfFameEntry) {
  ListView_Open(0, SYM_Franchise_HallofFame_Menu, 0);
  // The message only appears while there is no entry 0, so this is checked first.
  ASSERT_EQ(GMCareer_GetHallOfFameEntry(0), nullptr);
  const std::vector<std::string> lines = PageLines(Page(Info_HallOfFameText, 0, SYM_StatsDisp_Field));
  // The message stands on the second line; the blank line above it is part of the page.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "There are no players in the Hall of Fame."}));
}

}  // namespace
