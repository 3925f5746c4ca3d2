// The list pages' frame and the league pages: the kind table's league rows,
// the host handler's sort, the scroll bars of a screen with several lists,
// the colour rules, and the standings, simulation, schedule, day and series
// pages over a small league of 30 named clubs (0-15 National, 16-29
// American; divisions by index % 3: West, Central, East).
#include <cstring>
#include <string>
#include <vector>

#include "../screens/listview_fixture.h"
#include "core/appdir.h"
#include "frontend/menus.h"
#include "frontend/shell_chain.h"
#include "league/news.h"
#include "playoffs_fixture.h"
#include "screens/columns_local.h"
#include "screens/listview_local.h"
#include "screens/screen_handlers.h"
#include "season/info_pages.h"
#include "season/playoffs_local.h"
#include "season/series.h"
#include "season_support.h"

namespace {

// The cells' texts of a positioned text, line by line (trailing empty
// line dropped).
std::vector<std::vector<std::string>> Cells(const char* text) {
  // Takes the cells from TextCells and keeps only their texts. A blank line in the middle stays as
  // an empty row, so row numbers still match the page; all empty rows at the end are dropped.
  std::vector<std::vector<std::string>> out;
  for (const auto& line : TextCells(text)) {
    std::vector<std::string> row;
    for (const TextCell& c : line) row.push_back(c.text);
    out.push_back(row);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The lines of a positioned text as written, codes kept (a code's value
// byte may be a line feed's).
std::vector<std::string> RawLines(const std::string& text) {
  // Unlike Lines below, this keeps each code with its value, so a test can look for a colour in a
  // given line.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == 1 || c == 3) && i + 1 < text.size()) {
      out.back() += c;
      out.back() += text[++i];
    } else if (c == '\n') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

bool InSymbolTable(u16 id) {
  // The table ends at the entry without a name.
  for (const FlashSymbol* s = gFlashSymbolTable; s->name; ++s)
    if (s->id == id) return true;
  return false;
}

// The lines of a text with its codes dropped.
std::vector<std::string> Lines(const char* text) {
  // Walks to the terminator and steps over a code of 1 or 3 with its value.
  std::vector<std::string> out(1);
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    // A code directly before the terminator is kept as text; stepping over its value would run
    // past the end.
    if ((*p == 1 || *p == 3) && p[1]) {
      ++p;
    } else if (*p == '\n') {
      out.emplace_back();
    } else {
      out.back() += static_cast<char>(*p);
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// Every test starts from 30 clubs at 5-5 with three players, opens a list in a slot and reads its
// fields as text.
class InfoPagesTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    // The application mode is global, so the old one is kept here and put back in TearDown.
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    PlayerTable t;
    // The arguments are id, position and team: a catcher and a first baseman for club 0, and a
    // pitcher for club 4.
    t.Add(1, 2, 0);
    t.Add(2, 3, 0);
    t.Add(3, 1, 4);
    Load(t, 0);
    for (i32 i = 0; i < 30; ++i) {
      u8* team = TeamDB_GetTeam(i);
      const std::string name = "Club" + std::to_string(i), abbrev = "C" + std::to_string(i);
      // Both fields are cleared before the copy, because the bytes copied carry no terminator and
      // an older, longer name would show through.
      std::memset(team + TR_NAME, 0, 16);
      std::memcpy(team + TR_NAME, name.data(), name.size());
      std::memset(team + TR_ABBREVIATION, 0, 4);
      std::memcpy(team + TR_ABBREVIATION, abbrev.data(), abbrev.size());
      // With all clubs level, a test sets only the records it is about, and the others keep to the
      // order of their indexes.
      Record(i, 5, 5);
    }
  }
  void TearDown() override {
    gAppDirector.current = savedMode_;
    SeasonTest::TearDown();
  }
  static void Record(i32 team, i32 wins, i32 losses) {
    // Wins and losses are 16-bit little-endian fields in the team's record.
    WriteLE16(TeamDB_GetTeam(team) + TR_WINS, static_cast<u16>(wins));
    WriteLE16(TeamDB_GetTeam(team) + TR_LOSSES, static_cast<u16>(losses));
  }
  static std::string Field(u16 symbol, i32 slot = 0) {
    char out[LIST_TEXT_BYTES];
    // Goes through the slot's list rather than to a provider, so the list must have been opened
    // first.
    ListView_FormatCell(out, sizeof out, slot, symbol);
    return out;
  }
  // The standings page of a league and page.
  static std::string Standings(i32 league, i32 page, u16 kind = SYM_Season_TeamStandings_Menu) {
    // League 0 is the National and 1 the American; pages 0 to 2 are West, Central and East, and
    // page 3 is the wild card.
    ListView_Open(0, kind, 0);
    ListView_SetLeagueFilter(0, league);
    ListView_SetPage(0, page);
    return Field(SYM_StatsDisp_Field);
  }
  static std::vector<std::string> FirstCells(const std::string& text) {
    std::vector<std::string> names;
    // A row without cells gives an empty name, so the result has one entry for each line.
    for (const auto& row : Cells(text.c_str())) names.push_back(row.empty() ? "" : row[0]);
    return names;
  }

  FixedFont font_;
  u8 savedMode_ = 0;
};

// ---- The kind table ----

TEST_F(InfoPagesTest, TheLeagueRowsOfTheKindTable) {
  // kind -> provider, columns (0-ended; empty: none), visible rows, query codes
  struct Row {
    u16 kind;
    ListTextFn text;
    std::vector<u16> columns;
    i32 rows;
    std::vector<u16> query;
  };
  // The standings kinds share one column list, in the order of the page's cells.
  const std::vector<u16> standings = {12, 290, 291, 292, 305, 304, 303, 298, 302};
  // An empty column list or -1 rows means that part is not compared. An empty query is compared:
  // such a kind must have no query codes.
  const Row rows[] = {
      {SYM_Season_TeamStandings_Menu, Info_StandingsText, standings, 13, {383}},
      {SYM_Franchise_TeamStandings_Menu, Info_StandingsText, standings, 13, {383}},
      {SYM_Team_Standings_Menu, Info_StandingsText, standings, 13, {383}},
      {SYM_Franchise_Simulation_Menu, Info_SimulationDayText, {12, 290, 291, 292, 305, 304, 303, 200, 272}, 13, {383}},
      {SYM_Season_LeagueLeaders_Menu, Info_LeagueLeadersText, {309, 3, 8}, 12, {382, 199, 386}},
      {SYM_Season_AllStar_Menu, Info_AllStarVoteText, {308, 8, 3, 37}, 13, {382, 198, 199}},
      {SYM_Franchise_AllStar_Menu, Info_AllStarVoteText, {308, 8, 3, 37}, 13, {382, 198, 199}},
      {SYM_Franchise_PowerAlley_Menu, Info_PowerRankingText, {}, 6, {}},
      {SYM_Season_TeamStats_Menu, Info_TeamStatsText, {}, -1, {382}},
      {SYM_Trny_Team_Stats_Menu, Info_TeamStatsText, {}, -1, {382}},
      {SYM_Season_Schedule_Menu, Info_ScheduleText, {}, -1, {}},
      {SYM_Franchise_Day_Menu, Info_DayGamesText, {}, 9, {}},
      {SYM_Season_Day_Menu, Info_DayGamesText, {}, 9, {}},
      {SYM_Trny_SeriesSchedule_Menu, Info_SeriesScheduleText, {}, -1, {}},
  };
  for (const Row& r : rows) {
    const ListKindEntry* e = ListView_FindKind(gListKinds, r.kind);
    // Checked before the rest, since the other comparisons mean nothing on a row of another kind.
    ASSERT_EQ(e->kind, r.kind) << "kind " << r.kind << " has no row";
    EXPECT_TRUE(InSymbolTable(r.kind)) << r.kind;
    EXPECT_EQ(e->text, r.text) << "kind " << r.kind;
    if (!r.columns.empty()) {
      std::vector<u16> got;
      // A row without a column list leaves this empty; otherwise the list ends at 0.
      for (i32 i = 0; e->columns && e->columns[i]; ++i) got.push_back(e->columns[i]);
      EXPECT_EQ(got, r.columns) << "kind " << r.kind;
    }
    if (r.rows >= 0) {
      ASSERT_NE(e->layout, nullptr) << "kind " << r.kind;
      EXPECT_EQ(e->layout->visibleRows, r.rows) << "kind " << r.kind;
    }
    std::vector<u16> codes;
    // The codes are collected in order up to QUERY_END, so their order is part of the check.
    for (i32 i = 0; e->query && e->query[i].code != QUERY_END; ++i) codes.push_back(e->query[i].code);
    EXPECT_EQ(codes, r.query) << "kind " << r.kind;
  }
  // The standings' nine columns stand where the page's heading puts them.
  const ListLayout* l = ListView_FindKind(gListKinds, SYM_Season_TeamStandings_Menu)->layout;
  const i16 x[9] = {0, 102, 140, 188, 237, 284, 331, 390, 455};
  EXPECT_EQ(l->visibleColumns, 9);
  for (i32 i = 0; i < 9; ++i) EXPECT_EQ(l->x[i], x[i]) << i;
  // Two rows for one kind: the first is found.
  const ListKindEntry* first = ListView_FindKind(gListKinds, SYM_Online_Acc_Create);
  // No row above the one found has this kind, so the search takes the topmost match and the order
  // of the table matters.
  for (const ListKindEntry* e = gListKinds; e < first; ++e) EXPECT_NE(e->kind, SYM_Online_Acc_Create);
  EXPECT_EQ(std::string(ListView_GetColumnLongLabel(302)), "Road Record");
}

// ---- The host handler ----

TEST_F(InfoPagesTest, TheRightThumbSortsOnlyTheSortableMenus) {
  // The observer is a lambda without captures, so it can only reach a static. Being static, the
  // vector has to be emptied at the start.
  static std::vector<i32> sounds;
  sounds.clear();
  Shell_SetMenuEffectObserver([](i32 id) { sounds.push_back(id); });
  ScreenMessage m{};
  m.kind = SYM_rightThumb;
  // Not sortable: not consumed, nothing sorted.
  ListView_Open(0, SYM_Season_TeamStandings_Menu, 0);
  m.menu = SYM_Season_TeamStandings_Menu;
  // A null reply means the message was not consumed.
  EXPECT_EQ(Info_ListHostHandler(m), nullptr);
  EXPECT_TRUE(sounds.empty());
  // The trade roster sorts its focused list.
  ListView_Open(0, SYM_Season_TradeRoster_Menu, 0);
  ListView_Open(1, SYM_Season_TradeRoster_Menu, 0);
  ListView_ResetFocus();
  ListView_SwitchFocus();
  ASSERT_EQ(ListView_GetFocusedSlot(), 1);
  // Drops any sound made while the focus was moved; only the sort's own should be counted.
  sounds.clear();
  m.menu = SYM_Season_TradeRoster_Menu;
  void* reply = Info_ListHostHandler(m);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(sounds, std::vector<i32>{5});
  // A negative sortColumn means unsorted: the focused list now has a column and the other one
  // still has none.
  EXPECT_GE(ListView_GetSlot(1)->sortColumn, 0);
  EXPECT_LT(ListView_GetSlot(0)->sortColumn, 0);
  // Another button on a sortable menu is not the sort's.
  m.kind = SYM_leftThumb;
  EXPECT_EQ(Info_SortOnRightThumb(m), nullptr);
  // Observer and focus outlive the test, so both are reset here.
  Shell_SetMenuEffectObserver(nullptr);
  ListView_ResetFocus();
}

TEST_F(InfoPagesTest, TheLabelOfAColumnPastTheListIsEmpty) {
  ListView_Open(0, SYM_Season_TeamStandings_Menu, 0);
  char out[64] = "";
  // The standings have nine columns, so 40 is far past the end and must give an empty label, not a
  // read beyond the list.
  ListView_GetSlot(0)->columnCursor = 40;
  ListView_GenericFieldText(out, sizeof out, 0, SYM_StatName_Field);
  EXPECT_STREQ(out, "");
  // Column 1 is the one after the team's name.
  ListView_GetSlot(0)->columnCursor = 1;
  ListView_GenericFieldText(out, sizeof out, 0, SYM_StatName_Field);
  EXPECT_STREQ(out, "Wins");
}

// Three lists, each with its own bars: a thumb inside a bar's widget
// answers that list's bar.
TEST_F(InfoPagesTest, EachListsThumbsAnswerItsOwnBars) {
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_Open(1, SYM_Season_Rosters_Menu, 0);
  ListView_Open(2, SYM_Season_Rosters_Menu, 0);
  // The third list has no bars; its zeros must not match a widget that belongs to no list.
  const u16 bars[3][2] = {{SYM_scrollV1_floop, SYM_scrollH1_floop}, {SYM_scrollV2_floop, SYM_scrollH2_floop}, {0, 0}};
  for (i32 i = 0; i < 3; ++i) {
    ListView_GetSlot(i)->vBar = bars[i][0];
    ListView_GetSlot(i)->hBar = bars[i][1];
  }
  // A thumb placed in a clip placed in the bar's widget.
  auto ask = [](u16 widget, u16 thumb) {
    // Builds just the chain the lookup climbs: the object's place, its parent clip, the place that
    // holds the clip, and that place's name, which is the widget. All of it is local and lasts
    // only for this call.
    FlashPlace widgetPlace{};
    widgetPlace.name = widget;
    FlashSprite widgetClip{};
    widgetClip.holder = &widgetPlace;
    FlashPlace thumbPlace{};
    thumbPlace.parent = &widgetClip;
    FlashRtcObject object{};
    object.place = &thumbPlace;
    ScreenMessage m{};
    m.kind = SYM_spriteInfoRequest;
    m.object = thumb;
    m.reply = &object;
    // The answer is the slot's number and its two bars, or -1 and two zeros when no list owns the
    // widget.
    const ListSlot* s = Info_FindScrollBarSlot(m);
    return std::vector<i32>{s ? s->slotNumber : -1, Info_GetVerticalScrollBar(m), Info_GetHorizontalScrollBar(m)};
  };
  EXPECT_EQ(ask(SYM_scrollV1_floop, SYM_scrollThumb_floop), (std::vector<i32>{0, SYM_scrollV1_floop, SYM_scrollH1_floop}));
  EXPECT_EQ(ask(SYM_scrollV2_floop, SYM_scrollThumb_floop), (std::vector<i32>{1, SYM_scrollV2_floop, SYM_scrollH2_floop}));
  // A thumb in the horizontal bar finds the same list as one in the vertical bar, and both bars
  // are reported each time.
  EXPECT_EQ(ask(SYM_scrollH2_floop, SYM_scrollThumbH_floop), (std::vector<i32>{1, SYM_scrollV2_floop, SYM_scrollH2_floop}));
  // This widget is no list's bar.
  EXPECT_EQ(ask(SYM_GraphBar2, SYM_scrollThumb_floop), (std::vector<i32>{-1, 0, 0}));
}

// ---- Colour rules ----

TEST_F(InfoPagesTest, TheColourRules) {
  PlayerRecord* hurt = StatsDB_FindPlayerById(1);
  PlayerRecord* minor = StatsDB_FindPlayerById(2);
  PlayerRecord* pitcher = StatsDB_FindPlayerById(3);
  // Each player gets one state: hurt, off the major roster, or in rotation slot 2. That slot is
  // also club 4's next one, so the pitcher is due to start.
  PR_SetI8(hurt, PR_INJURY_DAYS, 4);
  PR_SetI8(minor, PR_MAJOR_ROSTER, 0);
  PR_SetI8(pitcher, PR_ROTATION_SLOT, 2);
  TeamDB_GetTeam(4)[TR_NEXT_ROTATION] = 2;
  TeamDB_GetTeam(0)[TR_NEXT_ROTATION] = 1;
  SeasonFixture season;
  // Club 4 is the user's, which makes the pitcher the only one of the three on a user team.
  season.Users({4});
  season.Attach();
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListSlot* s = ListView_GetSlot(0);
  // The cursor is at row 1, column 2, so the cases can meet its row, its column or neither.
  s->cursorRow = 1;
  s->columnCursor = 2;
  // rule, player, field, row, column -> colour
  const struct {
    ListColourFn rule;
    const PlayerRecord* player;
    i32 field, row, column, colour;
  } cases[] = {
      {Info_ColourCursor, nullptr, 0, 1, 0, 8},          {Info_ColourCursor, nullptr, 0, 0, 2, 8},
      {Info_ColourCursor, nullptr, 0, 0, 0, 4},          {Info_ColourCursorRow, nullptr, 0, 0, 2, 4},
      {Info_ColourCursorRow, nullptr, 0, 1, 0, 8},       {Info_ColourRoster, hurt, 0, 1, 0, 5},
      {Info_ColourRoster, minor, 0, 0, 0, 3},            {Info_ColourRoster, minor, 0, 0, 2, 10},
      {Info_ColourRoster, pitcher, 0, 0, 0, 4},          {Info_ColourRoster, pitcher, 0, 1, 0, 8},
      {Info_ColourLineup, hurt, 0, 0, 0, 5},             {Info_ColourLineup, pitcher, 0, 1, 0, 8},
      {Info_ColourMinorLeague, minor, 0, 0, 0, 3},       {Info_ColourMinorLeague, pitcher, 0, 0, 0, 4},
      {Info_ColourMinorLeague, minor, 0, 1, 0, 8},       {Info_ColourUserTeamPlayer, pitcher, 0, 0, 0, 8},
      {Info_ColourUserTeamPlayer, minor, 0, 1, 2, 4},    {Info_ColourRotation, pitcher, 193, 0, 0, 7},
      {Info_ColourRotation, pitcher, 2, 0, 0, 4},        {Info_ColourRotation, minor, 193, 1, 0, 8},
      {Info_ColourOnDisabledList, pitcher, 0, 0, 0, 4},  {Info_ColourOne, pitcher, 0, 1, 2, 1},
      {Info_ColourEight, pitcher, 0, 0, 0, 8},           {Info_ColourCursorRowOfSlot, nullptr, 0, 1, 0, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.rule(c.player, c.field, 0, s, c.row, c.column), c.colour)
        << "player " << (c.player ? PR_GetI16(c.player, PR_PLAYER_ID) : 0) << " field " << c.field << " row " << c.row
        << " column " << c.column;
  // A user team's game is highlighted.
  u8 game[SCHEDULE_ENTRY_SIZE] = {};
  // The first game has the user's club 4 at home. Replacing it with club 9 leaves no user team,
  // and the colour falls back to 4.
  game[SCHEDULE_VISITOR_TEAM] = 7;
  game[SCHEDULE_HOME_TEAM] = 4;
  EXPECT_EQ(Info_ColourUserGame(game, 313, 0, s, 0, 0), 8);
  game[SCHEDULE_HOME_TEAM] = 9;
  EXPECT_EQ(Info_ColourUserGame(game, 313, 0, s, 0, 0), 4);
}

TEST_F(InfoPagesTest, APlayerOutsideTheQueryHasNoRow) {
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);  // team 0's major leaguers
  // Rows count from 0, so player 2 stands below player 1. Player 3 is on club 4, and -1 says the
  // list does not hold him.
  EXPECT_EQ(Info_FindRowOfPlayer(StatsDB_FindPlayerById(2)), 1);
  EXPECT_EQ(Info_FindRowOfPlayer(StatsDB_FindPlayerById(3)), -1);
}

// ---- Cell formatters the league pages print with ----

TEST_F(InfoPagesTest, TheLeagueColumnsEdgeCases) {
  u8* team = TeamDB_GetTeam(6);
  // Only six games are played, so only six results may count; taking all ten bits would give 4-6.
  WriteLE16(team + TR_GAMES, 6);
  // The lowest bit is the newest game and a set bit is a win: 0x2D is 101101 in binary, four wins
  // and two losses.
  WriteLE32(team + TR_RECENT_RESULTS, 0x2Du);  // newest first: W L W W L W
  WriteLE16(team + TR_STREAK, 0);
  PlayerRecord contract{};
  // Next year's salary follows in parentheses while more than one year is left: 12(15) with three
  // years, plain 12 with one.
  PR_SetI32(&contract, PR_NEXT_SALARY, 15);
  PR_SetI8(&contract, PR_CONTRACT_YEARS, 3);
  PlayerRecord oneYear = contract;
  PR_SetI8(&oneYear, PR_CONTRACT_YEARS, 1);
  char b[32];
  // got, expected
  const std::pair<std::string, std::string> cases[] = {
      {Info_FormatLastTen(team, 0, b, 32), "4-2"},       {Info_FormatStreak(team, 0, b, 32), "---"},
      {Info_FormatSalary(&contract, 12, b, 32), "12(15)"}, {Info_FormatSalary(&oneYear, 12, b, 32), "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.first, c.second);
  // Games back against the list's first team: 60-40 ahead of 55-44, 59-41
  // and itself.
  Record(0, 60, 40);
  Record(3, 55, 44);
  Record(6, 59, 41);
  Record(9, 60, 40);
  ListView_Open(0, SYM_Season_TeamStandings_Menu, 0);
  // The list's team is the club that the games back are measured from.
  ListView_GetSlot(0)->team = 0;
  // Half the sum of the two differences: for 55-44 against 60-40 that is (5 + 4) / 2 = 4.5, and
  // for 59-41 it is (1 + 1) / 2 = 1, printed without a decimal. A level club gets "-", as the
  // leader itself does.
  const std::pair<i32, std::string> back[] = {{3, "4.5"}, {6, "1"}, {9, "-"}, {0, "-"}};
  for (const auto& c : back) EXPECT_EQ(Info_FormatGamesBack(TeamDB_GetTeam(c.first), 0, b, 32), c.second) << c.first;
}

// ---- Standings ----

TEST_F(InfoPagesTest, ADivisionsStandingsWithGamesBack) {
  // The National West is clubs 0, 3, 6, 9, 12 and 15, so all six records are set. Clubs 6 and 9
  // are level and must come out in index order.
  Record(0, 10, 5);
  Record(3, 12, 3);
  Record(6, 8, 7);
  Record(9, 8, 7);
  Record(12, 5, 10);
  Record(15, 1, 14);
  const auto rows = Cells(Standings(0, 0).c_str());
  ASSERT_EQ(rows.size(), 6u);
  // team, W, L, Pct, GB
  const std::vector<std::vector<std::string>> expected = {{"Club3", "12", "3", "-"}, {"Club0", "10", "5", "2"},
                                                          {"Club6", "8", "7", "4"},  {"Club9", "8", "7", "4"},
                                                          {"Club12", "5", "10", "7"}, {"Club15", "1", "14", "11"}};
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_GE(rows[r].size(), 5u) << r;
    EXPECT_EQ(rows[r][0], expected[r][0]) << r;
    EXPECT_EQ(rows[r][1], expected[r][1]) << r;
    EXPECT_EQ(rows[r][2], expected[r][2]) << r;
    // Cell 3 is the percentage, which is not compared, so the games back are in cell 4.
    EXPECT_EQ(rows[r][4], expected[r][3]) << r;
  }
  // Drawing the page makes the division's first club the list's team.
  EXPECT_EQ(ListView_GetTeam(0), 3);
  EXPECT_EQ(Field(SYM_TeamName_Field), "National League West");
  EXPECT_EQ(Field(SYM_StatName_Field), "West");
  // Each division of each league lists its own teams.
  for (i32 league = 0; league < 2; ++league)
    for (i32 page = 0; page < 3; ++page)
      for (const std::string& name : FirstCells(Standings(league, page))) {
        // The number follows the four letters of "Club".
        const i32 team = std::stoi(name.substr(4));
        EXPECT_EQ(team % 3, page) << name;
        EXPECT_EQ(team >= 16, league == 1) << name;
      }
}

TEST_F(InfoPagesTest, AFiveTeamDivisionKeepsTheCursorOnItsLastRow) {
  ListView_Open(0, SYM_Season_TeamStandings_Menu, 0);
  ListView_SetLeagueFilter(0, 0);
  ListView_SetPage(0, 1);  // National Central: five clubs
  // Row 8 does not exist here. Drawing the page pulls the cursor back to row 4, the last of the
  // five.
  ListView_GetSlot(0)->cursorRow = 8;
  EXPECT_EQ(Cells(Field(SYM_StatsDisp_Field).c_str()).size(), 5u);
  EXPECT_EQ(ListView_GetCursorRow(0), 4);
  ListView_GetSlot(0)->cursorRow = 2;
  // Drawn only for its effect on the cursor: a row within the list stays where it is.
  Field(SYM_StatsDisp_Field);
  EXPECT_EQ(ListView_GetCursorRow(0), 2);
}

TEST_F(InfoPagesTest, TheWildCardLeavesOutTheLeadersAndBreaksTiesByIndex) {
  Record(0, 9, 1);  // West leader
  Record(1, 9, 1);  // Central leader
  Record(2, 8, 2);  // East: tied with club 5, met first, so the leader
  Record(5, 8, 2);
  // The three leaders, clubs 0, 1 and 2, are left out. Club 5 comes first at 8-2, and the
  // remaining places go to clubs at 5-5 in index order.
  EXPECT_EQ(FirstCells(Standings(0, 3)), (std::vector<std::string>{"Club5", "Club3", "Club4", "Club6", "Club7", "Club8"}));
  // The first club listed becomes the list's team, as on the division pages.
  EXPECT_EQ(ListView_GetTeam(0), 5);
  EXPECT_EQ(Field(SYM_StatName_Field), "Wildcard");
  // The American League's: clubs 16-29 only.
  for (const std::string& name : FirstCells(Standings(1, 3))) EXPECT_GE(std::stoi(name.substr(4)), 16) << name;
}

TEST_F(InfoPagesTest, TheLeadersRankTheirRowsAndStopAtTheLastPlayer) {
  ListView_Open(0, SYM_Season_LeagueLeaders_Menu, 0);
  ListView_SetLeagueFilter(0, 0);
  // The National League's hitters: clubs 0's catcher and first baseman.
  std::vector<std::string> ranks;
  for (const auto& row : Cells(Field(SYM_StatsDisp_Field).c_str())) ranks.push_back(row.empty() ? "" : row[0]);
  // Two hitters give two rows; the rest of the twelve visible rows are not filled with ranks.
  EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2"}));
  // Scrolled down by one, the page starts at rank 2, as ranks count from the top of the list and
  // not of the page.
  ListView_GetSlot(0)->firstRow = 1;
  ranks.clear();
  for (const auto& row : Cells(Field(SYM_StatsDisp_Field).c_str())) ranks.push_back(row.empty() ? "" : row[0]);
  EXPECT_EQ(ranks, std::vector<std::string>{"2"});
  EXPECT_EQ(Field(SYM_TeamName_Field), "National League ");
}

TEST_F(InfoPagesTest, ThePowerRankingIsDoubleSpaced) {
  ListView_Open(0, SYM_Franchise_PowerAlley_Menu, 0);
  // Ending the query at its first entry leaves the clubs in index order, so the expected lines do
  // not depend on a ranking.
  ListView_GetQuery(0)[0] = StatQuery{QUERY_END, 0};  // the menu's ranking query: every club in the team order
  Record(0, 7, 3);
  const std::vector<std::string> lines = Lines(Field(SYM_StatsDisp_Field).c_str());
  // Six visible rows, each with a blank line above it, make 12 lines.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  // Rank, name and record run together once the codes are dropped: "1", "Club0", "7-3".
  EXPECT_EQ(lines[1], "1Club07-3");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "2Club15-5");
  EXPECT_EQ(Lines(Field(SYM_StatsTitle_Field).c_str()), std::vector<std::string>{"RankTeamRecord"});
}

TEST_F(InfoPagesTest, TheAllStarPageNamesItsPositionGroup) {
  ListView_Open(0, SYM_Season_AllStar_Menu, 0);
  // Indexed by page. Page 0 names no group and shows two blanks.
  const char* groups[] = {"  ", "Pitchers", "Catchers", "1st Basemen", "2nd Basemen", "3rd Basemen", "Shortstops",
                          "Outfielders"};
  for (i32 page = 0; page < 8; ++page) {
    ListView_SetPage(0, page);
    EXPECT_EQ(Field(SYM_StatName_Field), groups[page]) << page;
  }
  ListView_SetLeagueFilter(0, 1);
  // The trailing blank belongs to the field's text.
  EXPECT_EQ(Field(SYM_TeamName_Field), "American League ");
}

// ---- The simulation page ----

class SimulationPageTest : public InfoPagesTest {
 protected:
  void SetUp() override {
    InfoPagesTest::SetUp();
    season_.Users({1});
    // Club 1 (National Central) at home and away; club 2's game is not his.
    season_.Game(3, 6, 1905, 4, 1, 2, 5);
    season_.Game(3, 6, 1905, 2, 5, 3, 1);
    // Club 1 visits club 7 on eight days running: odd days are lost 1-4, even days won 6-2.
    for (i32 d = 7; d <= 14; ++d) season_.Game(3, d, 1305, 1, 7, d % 2 ? 1 : 6, d % 2 ? 4 : 2);
    season_.Game(3, 20, 1305, 1, 10);  // not played yet
    season_.Attach();
    ListView_Open(0, SYM_Franchise_Simulation_Menu, 0);
    ListView_GetSlot(0)->team = 1;
    ListView_SetLeagueFilter(0, 0);
    ListView_SetPage(0, 1);
    u8 date[SEASON_DATE_SIZE];
    // April 30 lies after every game here, so the list is cut by its length and not by the date.
    SeasonFixture_Date(date, 3, 30, 0);
    ListView_SetDate(0, date);
  }
  SeasonFixture season_;
};

TEST_F(SimulationPageTest, TheLastSevenGamesNewestFirst) {
  const std::string text = Field(SYM_GameInfo_Field);
  // Colour 8 for a win, the team's runs first, '@' away.
  const std::vector<std::string> expected = {"Apr. 14: @C7 6-2 W", "Apr. 13: @C7 1-4 L", "Apr. 12: @C7 6-2 W",
                                             "Apr. 11: @C7 1-4 L", "Apr. 10: @C7 6-2 W", "Apr. 9: @C7 1-4 L",
                                             "Apr. 8: @C7 6-2 W"};
  EXPECT_EQ(Lines(text.c_str()), expected);
  // Code 3 sets the colour: 8 for the win on the first line, 4 for the loss on the next.
  EXPECT_EQ(text.substr(0, 2), "\x03\x08");
  // The literal is split because the "A" of "Apr." is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_NE(text.find("\n\x03\x04" "Apr. 13"), std::string::npos);
  // Two games fewer: the home game of April 6 is the oldest shown.
  u8 date[SEASON_DATE_SIZE];
  // The end of April 9 leaves the games of April 6 to 9. The home game has a blank where the
  // others have "@".
  SeasonFixture_Date(date, 3, 9, 2359);
  ListView_SetDate(0, date);
  EXPECT_EQ(Lines(Field(SYM_GameInfo_Field).c_str()),
            (std::vector<std::string>{"Apr. 9: @C7 1-4 L", "Apr. 8: @C7 6-2 W", "Apr. 7: @C7 1-4 L", "Apr. 6:  C4 5-2 W"}));
  // After the page is drawn the list has neither a cursor row nor a cursor column.
  EXPECT_EQ(ListView_GetCursorRow(0), -1);
  EXPECT_EQ(ListView_GetColumnCursor(0), -1);
}

TEST_F(SimulationPageTest, TheNewsInEightLinesAndTheDivisionWithTheTeamHighlighted) {
  SeasonFixture_SetNewsIndexes(10, 0);
  // The GM's mood (kind 11): two lines of 285 pixels each.
  for (u32 i = 0; i < 10; ++i) SeasonFixture_PutNews(i, 11, 1, 3, static_cast<i32>(i) + 1);
  const std::string news = Field(SYM_News_Field);
  i32 feeds = 0;
  for (const char c : news) feeds += c == '\n';
  // Eight line feeds for eight lines: the last line is ended too.
  EXPECT_EQ(feeds, 8);
  const std::vector<std::string> lines = Lines(news.c_str());
  ASSERT_EQ(lines.size(), 8u);
  // A character is 6 pixels wide: 44 of them are 264, and " team's" would make it 51, or 306.
  EXPECT_EQ(lines[0], "Club1: The GM is blaming the manager for his");  // 264 pixels; "team's" would pass 285
  EXPECT_EQ(lines[1], "team's poor performance");
  for (const std::string& line : lines) EXPECT_LE(static_cast<i32>(line.size()) * kListTestAdvance, 285) << line;
  // The first entry is in colour 4, and colour 3 appears further on.
  EXPECT_EQ(news.substr(0, 2), "\x03\x04");
  EXPECT_NE(news.find("\x03\x03"), std::string::npos);
  // The date shown is that of the newest entry.
  EXPECT_EQ(Field(SYM_NewsDate_Field), "Apr. 10, 2004");
  // The division: club 1's row highlighted, the others plain.
  const std::string body = Field(SYM_StatsDisp_Field);
  const auto rows = Cells(body.c_str());
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> raw = RawLines(body);
  // The two splits are compared line by line below, so they must agree on the number of lines.
  ASSERT_EQ(raw.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(raw[r].find("\x03\x08") != std::string::npos, rows[r][0] == "Club1") << rows[r][0];
  EXPECT_EQ(ListView_GetTeam(0), 1);
  EXPECT_EQ(Field(SYM_StatName_Field), "National League  Central");
}

TEST_F(SimulationPageTest, ATeamWithNeitherNewsNorGames) {
  // Club 20 has no entry and no game in this season, so each of the fields must be empty instead
  // of showing another club's.
  ListView_GetSlot(0)->team = 20;
  EXPECT_EQ(Field(SYM_News_Field), "");
  EXPECT_EQ(Field(SYM_GameInfo_Field), "");
  EXPECT_EQ(Field(SYM_NewsDate_Field), "");
}

// ---- Schedule pages ----

TEST_F(InfoPagesTest, ClockTimes) {
  // time, home zone -> Eastern clock, local clock
  const struct {
    i32 time;
    char zone;
    const char* eastern;
    const char* local;
  } cases[] = {
      {1905, 'C', "7:05", "6:05"}, {1905, 'E', "7:05", "7:05"}, {1230, 'E', "12:30", "12:30"},
      {1205, 'P', "12:05", "9:05"}, {330, 'P', "3:30", "12:30"}, {100, 'P', "1:00", "10:00"},
      {1300, 'M', "1:00", "11:00"}, {1300, 'X', "1:00", "1:00"},  {2400, 'E', "?", "?"},
      {-5, 'C', "?", "?"},
  };
  for (const auto& c : cases) {
    // Only club 9's zone changes, since that is the club the local time is asked for.
    TeamDB_GetTeam(9)[TR_TIME_ZONE] = static_cast<u8>(c.zone);
    char out[16];
    EXPECT_STREQ(Info_FormatClockTime(out, sizeof out, c.time), c.eastern) << c.time;
    EXPECT_STREQ(Info_FormatLocalTime(out, sizeof out, c.time, 9), c.local) << c.time << c.zone;
  }
}

TEST_F(InfoPagesTest, ADaysGamesAcrossTimeZones) {
  SeasonFixture season;
  season.Users({2});
  // A tie lists the home club first; in the next game the winner comes first, here also the home
  // club.
  season.Game(3, 6, 1305, 10, 11, 3, 3);
  season.Game(3, 6, 1305, 13, 14, 2, 6);
  season.Game(3, 6, 1905, 1, 4);
  season.Game(3, 6, 1905, 2, 5);
  season.Game(3, 6, 2205, 7, 8);
  // The next day's game must not appear on the page for April 6.
  season.Game(3, 7, 1305, 13, 14);
  season.Attach();
  // The home club's zone decides the time in parentheses. Club 5 is on Eastern time, so its game
  // shows no second time.
  TeamDB_GetTeam(4)[TR_TIME_ZONE] = 'C';
  TeamDB_GetTeam(5)[TR_TIME_ZONE] = 'E';
  TeamDB_GetTeam(8)[TR_TIME_ZONE] = 'P';
  ListView_Open(0, SYM_Season_Day_Menu, 0);
  u8 date[SEASON_DATE_SIZE];
  SeasonFixture_Date(date, 3, 6, 0);
  ListView_SetDate(0, date);
  const std::string text = Field(SYM_StatsDisp_Field);
  EXPECT_EQ(Lines(text.c_str()), (std::vector<std::string>{"Club11 3, Club10 3", "Club14 6, Club13 2",
                                                          "Club1 at Club4, 7:05 (6:05 CST)", "Club2 at Club5, 7:05",
                                                          "Club7 at Club8, 10:05 (7:05 PST)"}));
  // The user team's game is highlighted.
  const std::vector<std::string> raw = RawLines(text);
  ASSERT_EQ(raw.size(), 5u);
  // Game 3, counted from 0, is club 2's; the others stay in colour 4.
  for (size_t r = 0; r < raw.size(); ++r) EXPECT_EQ(raw[r].substr(0, 2), r == 3 ? "\x03\x08" : "\x03\x04") << r;
  EXPECT_EQ(Field(SYM_StatName_Field), "April 6, 2004");
  EXPECT_EQ(Field(SYM_TeamName_Field), "Tuesday");
  // A day without games.
  SeasonFixture_Date(date, 3, 8, 0);
  ListView_SetDate(0, date);
  EXPECT_EQ(Field(SYM_StatsDisp_Field), "No Games Scheduled Today.");
}

TEST_F(InfoPagesTest, TheSchedulesGameOfTheDay) {
  SeasonFixture season;
  season.Game(3, 6, 1905, 1, 4);
  season.Game(3, 7, 1305, 4, 1, 3, 6);
  season.Attach();
  TeamDB_GetTeam(4)[TR_TIME_ZONE] = 'C';
  ListView_Open(0, SYM_Season_Schedule_Menu, 0);
  // The matchup is looked up for side 0's club on the calendar's date, both held in gSeasonDay.
  gSeasonDay.sideTeam[0] = 1;
  const struct {
    i32 day;
    const char* text;
  } cases[] = {{6, "Club1 at Club4,\n6:05"}, {7, "Club4 3, Club1 6"}, {8, " "}};
  // A game to come shows only the home club's local time. A finished game keeps the visitor first
  // even when it lost, unlike the day page. A day without a game gives one blank.
  for (const auto& c : cases) {
    SeasonFixture_Date(gSeasonDay.calendarDate, 3, c.day, 0);
    EXPECT_EQ(Field(SYM_Matchup_Field), c.text) << c.day;
  }
  u8 date[SEASON_DATE_SIZE];
  // The month's name comes from the list's own date: the calendar still stands at April 8 when
  // "May" is expected.
  SeasonFixture_Date(date, 4, 2, 0);
  ListView_SetDate(0, date);
  EXPECT_EQ(Field(SYM_Month_Field), "May");
}

TEST_F(InfoPagesTest, ASeriesListsTheGamesStillPossible) {
  PlayoffsFixture playoffs({3, 20});
  PlayoffSeries* series = reinterpret_cast<PlayoffSeries*>(Playoffs_GetShownSeries());
  ASSERT_NE(series, nullptr);
  // Best of seven, so four wins decide it.
  series->word[PLAYOFF_SERIES_WORD_LENGTH] = 7;
  // side 0 wins games 1, 2 and 4; side 1 game 3.
  const i32 runs[2][5] = {{5, 4, 1, 7, 2}, {2, 3, 6, 0, 8}};
  // Sets the series to a given number of games: the runs so far, zeros for the games to come, and
  // -1 for no winner yet. Each side's runs take seven words, side 1's after side 0's.
  auto play = [&](i32 games) {
    series->word[PLAYOFF_SERIES_WORD_PLAYED] = games;
    for (i32 g = 0; g < 7; ++g)
      for (i32 side = 0; side < 2; ++side)
        series->word[PLAYOFF_SERIES_WORD_RUNS + side * 7 + g] = g < games ? runs[side][g] : 0;
    series->word[PLAYOFF_SERIES_WORD_WINNER] = -1;
  };
  ListView_Open(0, SYM_Trny_SeriesSchedule_Menu, 0);
  // It stands 3-1 after four games. Game 5 is certain to be played, while games 6 and 7 depend on
  // it.
  play(4);
  std::vector<std::string> lines = Lines(Field(SYM_StatsDisp_Field).c_str());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4].find("Game 5 @ "), 0u);
  EXPECT_EQ(lines[4].find("If necessary"), std::string::npos);
  EXPECT_NE(lines[5].find(": If necessary"), std::string::npos);
  EXPECT_NE(lines[6].find(": If necessary"), std::string::npos);
  // Game 3: side 1 won, its name first.
  const i32 seed1 = series->word[PLAYOFF_SERIES_WORD_SEED + 1];
  const std::string winner3 = "Club" + std::to_string(Playoffs_SeedTeam(seed1)) + " 6";
  EXPECT_NE(lines[2].find(": " + winner3), std::string::npos) << lines[2];
  // 4-1: the series is over after game 5.
  play(5);
  // The table has side 0 losing game 5 by 2-8. Nine runs turn that into its fourth win, and the
  // winner is set to match.
  series->word[PLAYOFF_SERIES_WORD_RUNS + 4] = 9;
  series->word[PLAYOFF_SERIES_WORD_WINNER] = 0;
  lines = Lines(Field(SYM_StatsDisp_Field).c_str());
  // Games 6 and 7 can no longer be played and are not listed.
  EXPECT_EQ(lines.size(), 5u);
}

// Every provider keeps within the room it is given and ends its text.
TEST_F(InfoPagesTest, EveryPageKeepsToItsRoom) {
  SeasonFixture season;
  // Gives the pages both wins and losses to print: the visitor scores 0, 1 or 2 against 2.
  for (i32 d = 6; d < 12; ++d) season.Game(3, d, 1905, 1, 4, d % 3, 2);
  season.Attach();
  SeasonFixture_SetNewsIndexes(5, 0);
  for (u32 i = 0; i < 5; ++i) SeasonFixture_PutNews(i, 1, 1);
  PlayoffsFixture playoffs({3, 20});
  const struct {
    u16 kind;
    std::vector<u16> fields;
  } pages[] = {
      {SYM_Season_TeamStandings_Menu, {SYM_StatsDisp_Field, SYM_TeamName_Field}},
      {SYM_Franchise_Simulation_Menu, {SYM_StatsDisp_Field, SYM_News_Field, SYM_GameInfo_Field}},
      {SYM_Season_Day_Menu, {SYM_StatsDisp_Field}},
      {SYM_Season_Schedule_Menu, {SYM_Matchup_Field}},
      {SYM_Trny_SeriesSchedule_Menu, {SYM_StatsDisp_Field}},
      {SYM_Franchise_PowerAlley_Menu, {SYM_StatsDisp_Field, SYM_StatsTitle_Field}},
      {SYM_Season_TeamStats_Menu, {SYM_StatsDisp_Field}},
  };
  gSeasonDay.sideTeam[0] = 1;
  SeasonFixture_Date(gSeasonDay.calendarDate, 3, 6, 0);
  for (const auto& p : pages) {
    ListView_Open(0, p.kind, 0);
    u8 date[SEASON_DATE_SIZE];
    SeasonFixture_Date(date, 3, 6, 0);
    ListView_SetDate(0, date);
    ListView_GetSlot(0)->team = 1;
    for (const u16 field : p.fields) {
      // Rooms of 1, 8, 15 and so on up to 197 bytes cut the texts at many different places.
      for (i32 room = 1; room < 200; room += 7) {
        // Eight bytes more than the provider is told of, filled with a mark that shows any write
        // past the room.
        std::vector<char> out(static_cast<size_t>(room) + 8, '#');
        // A provider that writes nothing then still leaves an ended text for strlen.
        out[0] = 0;
        ListView_GetSlot(0)->text(out.data(), room, ListView_GetSlot(0), field);
        const i32 length = static_cast<i32>(std::strlen(out.data()));
        // Strictly less, because the terminator has to fit in the room as well.
        EXPECT_LT(length, room) << p.kind << " " << field << " room " << room;
        // The first byte past the room must still hold the mark.
        EXPECT_EQ(out[static_cast<size_t>(room)], '#') << p.kind << " " << field << " room " << room;
      }
    }
  }
}

}  // namespace
