// The roster, lineup, trade, validity and budget pages over a season of the
// sample league (day_loop_support.h): the depth chart's placeholder rows,
// the rosters' titles, the roster requirements, the offered players, the
// trade idea and trade advice pages, the budget shares and the roster-move
// page's marked players.
#include <cstdio>
#include <string>
#include <vector>

#include "day_loop_support.h"
#include "frontend/pregame.h"
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/ratings.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "play/pitcher.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "roster/trade.h"
#include "screens/createdplayers.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_pregame.h"
#include "season/calendar.h"
#include "season/info_pages.h"

namespace {

constexpr i32 kPagesUser = 0;

// The lines of a positioned text with its codes dropped; the colour code in
// force at each line's last cell kept apart.
struct RosterPageLine {
  std::string text;
  i32 colour;
};
std::vector<RosterPageLine> RosterPageLines(const std::string& s) {
  std::vector<RosterPageLine> out(1, RosterPageLine{"", 0});
  i32 colour = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const u8 c = static_cast<u8>(s[i]);
    if ((c == 1 || c == 3) && i + 1 < s.size()) {
      if (c == 3) colour = static_cast<u8>(s[i + 1]);
      if (!out.back().text.empty() && out.back().text.back() != ' ') out.back().text += ' ';
      ++i;
    } else if (c == '\n') {
      out.back().colour = colour;
      out.push_back(RosterPageLine{"", 0});
    } else {
      out.back().text += static_cast<char>(c);
    }
  }
  if (out.back().text.empty()) out.pop_back();
  for (RosterPageLine& l : out)
    while (!l.text.empty() && l.text.front() == ' ') l.text.erase(0, 1);
  return out;
}

class InfoRostersTest : public DayLoopTest {
 protected:
  void SetUp() override {
    DayLoopTest::SetUp();
    gSeasonDay.sideTeam[0] = kPagesUser;
  }
  void TearDown() override {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    Trade_ClearOffers();
    DayLoopTest::TearDown();
  }
  static std::string Field(i32 slot, u16 symbol) {
    char out[LIST_TEXT_BYTES] = {};
    ListView_FormatCell(out, sizeof out, slot, symbol);
    return out;
  }
  static std::vector<PlayerRecord*> PlayersOf(i32 team) {
    std::vector<PlayerRecord*> out;
    StatsView* view = StatsDB_GetLeagueView();
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team) out.push_back(r);
    }
    return out;
  }
  static void Open(i32 slot, u16 kind, i32 team) {
    ListView_Open(slot, kind, 0);
    ListView_SetTeam(slot, team);
  }
};

// ---- Roster, lineup and player card pages ----

// A lineup of seven hitters: two placeholder rows numbered 8 and 9 in the
// colour of an empty row.
TEST_F(InfoRostersTest, ADepthChartOfSevenShowsPlaceholderRowsEightAndNine) {
  gSeasonDay.lineupVariantSelector = 0;
  const LineupVariantFields& v = LINEUP_VARIANTS[LineupVariant_FromSelector(0)];
  for (PlayerRecord* p : PlayersOf(kPagesUser)) {
    const i32 order = PR_GetI8(p, v.battingOrder);
    if (order >= 8) {
      PR_SetI8(p, v.battingOrder, 0);
      PR_SetI8(p, v.position, 0);
    }
  }
  Open(0, SYM_Season_Sub3_Menu, kPagesUser);
  ListView_SetUserWord(0, 0, 0);
  ListView_GetSlot(0)->cursorRow = 0;
  ListView_CountRows(0);
  ASSERT_NE(ListView_GetItem(0, 6), nullptr);
  ASSERT_EQ(ListView_GetItem(0, 7), nullptr);
  const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_LineupDisp_Field));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[7].text, "8 - - -");
  EXPECT_EQ(lines[8].text, "9 - - -");
  EXPECT_EQ(lines[8].colour, 1);
  // The card of the cursor player and the title.
  const PlayerRecord* p = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, 0));
  ASSERT_NE(p, nullptr);
  const std::string hands = Field(0, SYM_StatsTopB_Field);
  EXPECT_EQ(hands, std::string("throws: ") + PR_GetChar(p, PR_THROWS) + ",  bats: " + PR_GetChar(p, PR_BATS) + "\n");
  const i32 height = PR_GetI8(p, PR_HEIGHT);
  EXPECT_EQ(Field(0, SYM_StatsTopA_Field).rfind("height: " + std::to_string(height / 12) + "ft " +
                                                    std::to_string(height % 12) + "in.\nweight: ",
                                                0),
            0u);
  EXPECT_NE(Field(0, SYM_TeamInfo_Field).find(" Vs. Left Hand Pitchers, No DH"), std::string::npos);
}

// The rosters' title by column set: 0 "Batting Stats" ... 3 "Pitching Ratings".
TEST_F(InfoRostersTest, TheRostersTitleByColumnSet) {
  Open(0, SYM_Season_Rosters_Menu, kPagesUser);
  static constexpr const char* kTitles[4] = {"Batting Stats", "Batting Ratings", "Pitching Stats", "Pitching Ratings"};
  for (i32 set = 0; set < 4; ++set) {
    ASSERT_EQ(ListView_GetColumnSetIndex(0), set);
    EXPECT_EQ(Field(0, SYM_StatName_Field), kTitles[set]);
    ListView_NextColumnSet(0, 0);
  }
}

// The created-player list: three players and then "[create new player]";
// with a full page of players no such row.
TEST_F(InfoRostersTest, TheCreatedPlayerListEndsWithTheCreateRowUnlessFull) {
  EditPlayer_InitCreatedPlayers();
  ListView_Open(0, SYM_Rosters_CreatePlayer_Menu, 0);
  const i32 rows = ListView_GetVisibleRows(0);
  ASSERT_EQ(rows, 12);
  for (i32 used : {3, rows}) {
    SCOPED_TRACE(used);
    for (i32 i = 0; i < used; ++i) {
      PlayerRecord* entry = EditPlayer_GetCreatedPlayer(i);
      PR_SetI8(entry, PR_TEAM, CREATED_TEAM_IN_USE);
      PR_SetText(entry, PR_NAME, 24, ("Made Player" + std::to_string(i)).c_str());
    }
    const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_StatsDisp_Field));
    ASSERT_EQ(static_cast<i32>(lines.size()), used == 3 ? 4 : rows);
    EXPECT_EQ(lines.back().text == "[create new player]", used == 3) << lines.back().text;
  }
  ListView_GetSlot(0)->cursorRow = 1;
  EXPECT_EQ(Field(0, SYM_PlayerName_Field), "M. Player1");
}

// The pitch-type list scrolled to row 10 names types 10-16 and stops.
TEST_F(InfoRostersTest, ThePitchTypeListFromRowTenStopsAfterTheLastType) {
  Open(0, SYM_Rosters_CPPitching2_Menu, -1);
  ListView_GetSlot(0)->firstRow = 10;
  std::string expected;
  for (i32 t = 10; t < 17; ++t) {
    char name[sizeof(PitchType::name) + 1];
    PosText_CleanName(name, sizeof name, Pitcher_GetPitchType(t)->name, sizeof(PitchType::name));
    expected += std::string(name) + "\n";
  }
  EXPECT_EQ(Field(0, SYM_StatDisp_Field), expected);
}

// The finder's page lists the matches from the first visible row on, one
// row each, with no colour codes.
TEST_F(InfoRostersTest, TheFinderListsItsMatchesFromTheFirstVisibleRow) {
  StatsDB_SortByField(StatField::PLAYER_ID);
  std::snprintf(RosterEdit_GetSearchText(), ROSTEREDIT_SEARCH_BYTES, "a");
  const i32 found = RosterEdit_CountFoundPlayers();
  ASSERT_GT(found, 3);
  Open(0, SYM_PlayerFinder_Menu, -1);
  ListView_GetSlot(0)->firstRow = found - 2;
  const std::string text = Field(0, SYM_StatsDisp_Field);
  const std::vector<RosterPageLine> lines = RosterPageLines(text);
  ASSERT_EQ(lines.size(), 2u) << "the matches end before the visible rows";
  for (i32 i = 0; i < 2; ++i) {
    const PlayerRecord* p = StatsDB_SlotRecord(PlayerFinder_NextMatch(nullptr, found - 2 + i));
    EXPECT_EQ(lines[i].text.rfind(StatTable_ShortPlayerName(p), 0), 0u) << lines[i].text;
  }
  EXPECT_EQ(text.find('\3'), std::string::npos) << "no colour rule";
  RosterEdit_GetSearchText()[0] = 0;
}

// The team select's panels: the overall, hitting and pitching ratings of
// each side's team, one a line in colour 1.
TEST_F(InfoRostersTest, TheTeamSelectShowsEachSidesThreeRatings) {
  for (i32 side = 0; side < 2; ++side) {
    Open(side, SYM_TeamSelect1_Menu, side == 0 ? 3 : 7);
    const std::vector<RosterPageLine> lines =
        RosterPageLines(Field(side, side == 0 ? SYM_StatsTopA_Field : SYM_StatsTopB_Field));
    ASSERT_EQ(lines.size(), 3u) << side;
    const u8* team = TeamDB_GetTeam(side == 0 ? 3 : 7);
    const i32 columns[3] = {22, 23, 24};
    for (i32 k = 0; k < 3; ++k) {
      char expected[64] = {};
      Info_AppendTeamFieldText(expected, sizeof expected, team, columns[k]);
      EXPECT_EQ(lines[k].text, expected) << side << " " << k;
      EXPECT_EQ(lines[k].colour, 1);
    }
  }
}

// The pre-game page: a side's lineup with its headings, and the cursor
// player's card: "(tired)" below 80 energy, a perfect average as 1.000.
TEST_F(InfoRostersTest, ThePregameCardAndLineup) {
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(kPagesUser, 1);
  Lineup_PrepareForGame(kPagesUser, 1, 0);
  // The screen opens its lists, both sides on their own.
  ScreenMessage first{};
  first.kind = SYM_firstOfScreen;
  first.menu = SYM_PreGameSub_Menu;
  SubScreen_PregameHandler(first);
  ASSERT_EQ(SubScreen_GetLineupFocus(), 0);
  ListView_GetSlot(0)->cursorRow = 0;
  ListView_CountRows(0);
  auto* p = const_cast<PlayerRecord*>(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, 0)));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(PR_GetI8(p, PR_POSITION), 1) << "the leadoff man is a hitter";
  PR_SetI16(p, PR_AT_BATS, 4);
  PR_SetI16(p, PR_HITS, 4);
  PR_SetI16(p, PR_HOME_RUNS, 2);
  PR_SetI16(p, PR_RBI, 5);
  StatsDB_SetEnergy(p, 0.79f);
  std::vector<RosterPageLine> card = RosterPageLines(Field(0, SYM_StatsTopB_Field));
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[0].text.substr(card[0].text.size() - 8), " (tired)");
  EXPECT_EQ(card[0].colour, 8);
  EXPECT_EQ(card[1].text, "AVG:1.000 HR:2 RBI:5");
  PR_SetI16(p, PR_HITS, 1);
  StatsDB_SetEnergy(p, 0.8f);
  card = RosterPageLines(Field(0, SYM_StatsTopB_Field));
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[0].text.find("(tired)"), std::string::npos);
  EXPECT_EQ(card[1].text, "AVG:.250 HR:2 RBI:5");
  // The lineup: the leadoff man's batting order, then the bench's heading
  // centred in colour 8 after the nine.
  const std::vector<RosterPageLine> lineup = RosterPageLines(Field(0, SYM_StatsTopA_Field));
  ASSERT_GE(lineup.size(), 10u);
  EXPECT_EQ(lineup[0].text.rfind("1 ", 0), 0u) << lineup[0].text;
  EXPECT_EQ(lineup[9].text, "Bench");
  EXPECT_EQ(lineup[9].colour, 8);
  char team[40] = {};
  Field(0, SYM_TeamASelected_Field).copy(team, sizeof team - 1);
  const u8* record = TeamDB_GetTeam(kPagesUser);
  char name[17] = {};
  PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(record + TR_NAME), 16);
  EXPECT_EQ(std::string(team), name);
  StatsDB_ClearGTDB();
}

// The release-team page's counts for the cursor's team: active major-
// leaguers, of them pitchers and hitters, and the minor-leaguers.
TEST_F(InfoRostersTest, TheReleaseTeamCountsOfTheCursorsTeam) {
  Open(0, SYM_Rosters_ReleaseTeam_Menu, -1);
  ListView_GetSlot(0)->firstRow = 0;
  ListView_GetSlot(0)->cursorRow = 2;
  i32 majors = 0, pitchers = 0, minors = 0;
  for (const PlayerRecord* p : PlayersOf(2)) {
    if (PR_GetI8(p, PR_DL_DAYS) > 0) continue;
    const bool major = PR_GetI8(p, PR_MAJOR_ROSTER) >= 1;
    majors += major;
    pitchers += major && PR_GetI8(p, PR_POSITION) == 1;
    minors += !major;
  }
  const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_StatsBotmA_Field));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, std::to_string(majors));
  EXPECT_EQ(lines[1].text, std::to_string(pitchers));
  EXPECT_EQ(lines[2].text, std::to_string(majors - pitchers));
  EXPECT_EQ(lines[3].text, std::to_string(minors));
}

// ---- Trade, scouting, staff advice and roster validity pages ----

// One more active major-leaguer: only "25 Total Players" reads "No", in
// colour 5; the other rules "Yes" in colour 4.
TEST_F(InfoRostersTest, OnlyTheTotalRuleFailsWithTwentySixMajors) {
  for (PlayerRecord* p : PlayersOf(kPagesUser))
    if (PR_GetI8(p, PR_MAJOR_ROSTER) < 1 && PR_GetI8(p, PR_POSITION) != 1 && PR_GetI8(p, PR_DL_DAYS) == 0) {
      PR_SetI8(p, PR_MAJOR_ROSTER, 1);
      break;
    }
  Open(0, SYM_Rosters_Details_Menu, kPagesUser);
  const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_StatsDisp_Field));
  ASSERT_EQ(lines.size(), 9u) << Field(0, SYM_StatsDisp_Field);
  for (const RosterPageLine& l : lines) {
    SCOPED_TRACE(l.text);
    if (l.text == "MAJORS" || l.text == "MINORS") continue;
    const bool total = l.text.find("25 Total Players") != std::string::npos;
    EXPECT_EQ(l.text.substr(l.text.size() - (total ? 2 : 3)), total ? "No" : "Yes");
    EXPECT_EQ(l.colour, total ? 5 : 4);
  }
}

// Each side's offered players, one "position  name" line each.
TEST_F(InfoRostersTest, ATradeSideListsItsOfferedPlayers) {
  gSeasonDay.sideTeam[1] = 4;
  Open(0, SYM_Season_TradeRoster_Menu, kPagesUser);
  Open(1, SYM_Season_TradeRoster_Menu, 4);
  EXPECT_EQ(Field(0, SYM_PlayersDumping_Field), "");
  const std::vector<PlayerRecord*> mine = PlayersOf(kPagesUser);
  Trade_AddOffered(kPagesUser, mine[0]);
  Trade_AddOffered(kPagesUser, mine[1]);
  const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_PlayersDumping_Field));
  ASSERT_EQ(lines.size(), 2u);
  for (i32 i = 0; i < 2; ++i)
    EXPECT_NE(lines[i].text.find(std::string("  ") + PR_GetText(mine[i], PR_NAME)), std::string::npos) << lines[i].text;
  EXPECT_EQ(Field(1, SYM_PlayersGetting_Field), "");
  EXPECT_EQ(Field(0, SYM_StatType_Field), "Batting Stats");
}

// Without an idea the trade idea page shows nothing; the manager's trade
// page gives the deadline advice in a season whose deadline is on and past.
TEST_F(InfoRostersTest, TheTradeIdeaAndTheTradeAdvice) {
  Open(0, SYM_Franchise_TradeOptions_Menu, kPagesUser);
  EXPECT_EQ(Field(0, SYM_StatsBotmB_Field), "");
  EXPECT_EQ(Field(0, SYM_StatsTopB_Field), "");
  Open(0, SYM_Franchise_MajorsManagerTrade_Menu, kPagesUser);
  auto advice = [&] {
    std::string joined;
    for (const RosterPageLine& l : RosterPageLines(Field(0, SYM_StatsTopB_Field))) joined += (joined.empty() ? "" : " ") + l.text;
    return joined;
  };
  EXPECT_EQ(advice(),
            "If you're interested, I'll try suggesting a few trades for you.  You'll have to work out the details, "
            "though.");
  record_[SEASON_SETTINGS + 14] = 1;
  u8* date = record_ + SEASON_TODAY;
  Calendar_SetDate(date, 0, 8, 10, date[3], 1200);
  EXPECT_EQ(advice(), "It's past the trading deadline.  Let's make some moves after the season.");
  // Lines of at most 220 pixels.
  for (const RosterPageLine& l : RosterPageLines(Field(0, SYM_StatsTopB_Field))) EXPECT_LE(PosText_Measure(l.text.c_str()), 220);
}

// ---- Budget and roster-move pages ----

// Shares of the payroll: "Pitchers" 100% when only pitchers are paid; a
// payroll of 0 reads 0% everywhere.
TEST_F(InfoRostersTest, TheBudgetSharesOfThePayroll) {
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;  // the payroll counts
  Open(0, SYM_Franchise_TeamBudget_Menu, kPagesUser);
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid);
    for (PlayerRecord* p : PlayersOf(kPagesUser)) {
      const bool activePitcher = PR_GetI8(p, PR_POSITION) == 1 && PR_GetI8(p, PR_MAJOR_ROSTER) >= 1 &&
                                 PR_GetI8(p, PR_DL_DAYS) == 0 && PR_GetI8(p, PR_INJURY_DAYS) == 0;
      PR_SetI16(p, PR_SALARY, paid && activePitcher ? 7 : 0);
    }
    const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_StatsDisp_Field));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].text.rfind("Pitchers", 0), 0u);
    auto endsWith = [](const std::string& t, const std::string& end) {
      return t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0].text, paid ? " 100%" : " 0%")) << lines[0].text;
    for (const RosterPageLine& l : lines) {
      if (!paid) {
        EXPECT_TRUE(endsWith(l.text, " 0%")) << l.text;
      }
    }
  }
  EXPECT_NE(Field(0, SYM_StatsBotmA_Field).find(std::to_string(Franchise_GetYear()) + " Income"), std::string::npos);
}

// No marks leave the dumping and getting fields empty; a marked minor-
// leaguer is listed on the getting side of the minor roster page.
TEST_F(InfoRostersTest, TheRosterMovePagesMarkedPlayers) {
  Open(0, SYM_Season_Minor_Roster, kPagesUser);
  Open(1, SYM_Season_Major_Roster, kPagesUser);
  EXPECT_EQ(Field(0, SYM_PlayersDumping_Field), "");
  EXPECT_EQ(Field(0, SYM_PlayersGetting_Field), "");
  EXPECT_EQ(Field(0, SYM_StatName_Field), "Minor League Roster\n");
  ASSERT_GT(ListView_CountRows(0), 1);
  ListView_GetSlot(0)->cursorRow = 1;
  ListView_ToggleMark(0);
  const PlayerRecord* marked = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, 1));
  ASSERT_EQ(ListView_GetMarks(0, nullptr), 1);
  const std::vector<RosterPageLine> lines = RosterPageLines(Field(0, SYM_PlayersGetting_Field));
  ASSERT_EQ(lines.size(), 1u) << Field(0, SYM_PlayersGetting_Field);
  const std::string name = PR_GetText(marked, PR_NAME);
  EXPECT_NE(lines[0].text.find(name.substr(name.rfind(' ') + 1)), std::string::npos) << lines[0].text;
  EXPECT_EQ(Field(0, SYM_PlayersDumping_Field), "");
}

}  // namespace
