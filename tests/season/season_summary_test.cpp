// The summary and award screens: the contenders' award and league, the
// individual awards' position offsets, the picture types and team award
// titles, the manager's ratings before and after the season's last game,
// qualifying leaders, the summary text (against its golden,
// tests/season/golden/team_summary.txt; VARDLE_UPDATE_GOLDEN=1 rewrites it)
// and the summary's scroll speed.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "league/franchise_state.h"
#include "screens/listview.h"
#include "season/season_summary_screens.h"
#include "season_support.h"

namespace {

constexpr const char* kGolden = VARDLE_SOURCE_DIR "/tests/season/golden/team_summary.txt";

void* Send(u16 kind, u16 menu, u16 object = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = menu;
  m.object = object;
  m.frameTime = 1.0f / 60.0f;
  return Info_SummaryScreensHandler(m);
}

// A text with its layout codes (a byte below 8 and its argument) taken out.
std::string Plain(const char* text) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    if (static_cast<u8>(*c) < 8) {
      if (c[1]) ++c;
      continue;
    }
    out += *c;
  }
  return out;
}

// Every byte below 32 but the line feed, and above 126, as \xNN.
std::string Escaped(const char* text) {
  std::string out;
  char hex[8];
  for (const char* c = text; *c; ++c) {
    const u8 b = static_cast<u8>(*c);
    if ((b < 32 && b != '\n') || b > 126 || b == '\\') {
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += *c;
    }
  }
  return out;
}

class SeasonSummaryTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    PlayerTable players;
    // Team 0's pitchers 1-3 and hitters 4-6; team 1's pitcher 7 and hitter 8.
    struct Line {
      i32 id, team, position, atBats, walks, hits, homeRuns, innings, earnedRuns, wins;
    };
    static constexpr Line kLines[] = {
        {1, 0, 1, 0, 0, 0, 0, 200, 22, 12},   // ERA 0.99
        {2, 0, 1, 0, 0, 0, 0, 240, 79, 9},    // ERA 2.96
        {3, 0, 1, 0, 0, 0, 0, 20, 1, 1},      // ERA 0.45, short of an inning a game
        {4, 0, 4, 500, 40, 150, 20, 0, 0, 0},
        {5, 0, 6, 300, 20, 100, 5, 0, 0, 0},  // .333 short of 3.1 appearances a game
        {6, 0, 8, 560, 60, 168, 30, 0, 0, 0},
        {7, 1, 1, 0, 0, 0, 0, 200, 11, 15},   // ERA 0.50, the league's best
        {8, 1, 3, 520, 30, 182, 40, 0, 0, 0},  // .350
    };
    for (const Line& l : kLines) {
      PlayerRecord& r = players.Add(l.id, l.position, l.team);
      PR_SetI16(&r, PR_AT_BATS, l.atBats);
      PR_SetI16(&r, PR_WALKS, l.walks);
      PR_SetI16(&r, PR_HITS, l.hits);
      PR_SetI16(&r, PR_HOME_RUNS, l.homeRuns);
      PR_SetI16(&r, PR_INNINGS, l.innings);
      PR_SetI16(&r, PR_EARNED_RUNS, l.earnedRuns);
      PR_SetI8(&r, PR_WINS, l.wins);
    }
    Load(players, 150);
    for (i32 t = 0; t < 30; ++t) {
      u8* team = TeamDB_GetTeam(t);
      WriteLE16(team + TR_HOME_RUNS, static_cast<u16>(100 + 3 * t));
      WriteLE16(team + TR_WINS, static_cast<u16>(60 + t));
      WriteLE16(team + TR_LOSSES, static_cast<u16>(90 - t));
    }
    season_.GamesPerTeam(162).Attach();
  }
  void TearDown() override {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    GMCareer_Attach(nullptr);
    SeasonTest::TearDown();
  }
  // A franchise in its year with the career's ratings (this year 24, best
  // 28, lowest 19, average 23).
  void Franchise(i32 year) {
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    std::memcpy(career_.data(), season_.Record(), GMCAREER_SEASON_SIZE);
    WriteLE32(career_.data() + GMC_USER_TEAM, 0);
    WriteLE16(career_.data() + GMC_YEAR, static_cast<u16>(year));
    career_[GMC_RATING_THIS_YEAR] = 24;
    career_[GMC_RATING_BEST] = 28;
    career_[GMC_RATING_LOWEST] = 19;
    career_[GMC_RATING_AVERAGE] = 23;
    WriteLE32(career_.data() + GMC_CAREER_WINS, 300);
    WriteLE32(career_.data() + GMC_CAREER_LOSSES, 200);
    career_[GMC_PLAYOFF_APPEARANCES] = 2;
    career_[GMC_CHAMPIONSHIPS] = 1;
    GMCareer_Attach(career_.data());
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  }
  static std::string Top(u16 menu) {
    char text[1024];
    Info_FormatSummaryTop(text, sizeof text, menu);
    return Plain(text);
  }
  SeasonFixture season_;
  std::vector<u8> career_;
};

TEST_F(SeasonSummaryTest, TheContendersStepOverTheAmericanLeaguesPitcherHitterAward) {
  Send(SYM_firstOfScreen, SYM_Season_AwardContenders_Menu);
  EXPECT_EQ(Info_GetAwardCursor(), 0);
  EXPECT_EQ(Info_GetAwardsLeague(), 0);
  // (award, league, button) -> award
  const struct {
    i32 award, league;
    u16 button;
    i32 after, leagueAfter;
  } rows[] = {
      {12, 1, SYM_rightButton, 14, 1}, {14, 1, SYM_leftButton, 12, 1}, {12, 0, SYM_rightButton, 13, 0},
      {0, 0, SYM_leftButton, 21, 0},   {21, 1, SYM_rightButton, 0, 1}, {13, 0, SYM_rightTrigger, 14, 1},
      {13, 1, SYM_leftTrigger, 13, 0},
  };
  for (const auto& r : rows) {
    Info_SetAwardCursor(r.award, r.league);
    EXPECT_NE(Send(r.button, SYM_Franchise_AwardContenders_Menu), nullptr);
    EXPECT_EQ(Info_GetAwardCursor(), r.after) << r.award << " " << r.league;
    EXPECT_EQ(Info_GetAwardsLeague(), r.leagueAfter) << r.award << " " << r.league;
  }
  Info_SetAwardCursor(2, 1);
  Send(SYM_intDataRequest, SYM_Season_AwardContenders_Menu, SYM_Individual_Awards);
  EXPECT_EQ(Screen_GetIntReplyCell()->value, 5);
  Send(SYM_intDataRequest, SYM_Season_AwardContenders_Menu, SYM_AwayTeamLogo);
  EXPECT_EQ(Screen_GetIntReplyCell()->value, 1);
}

TEST_F(SeasonSummaryTest, TheGoldGloveRowCyclesNinePositionsAndTheBestHitterRowEight) {
  Send(SYM_startOfScreen, SYM_Season_IndividualAwards_Menu);
  ASSERT_GE(ListView_CountRows(0), 6);
  const struct {
    i32 row, last;
  } rows[] = {{4, 8}, {5, 7}};
  for (const auto& r : rows) {
    ListView_SetCursorRow(0, r.row);
    Send(SYM_upButton, SYM_Season_IndividualAwards_Menu);
    std::vector<i32> seen;
    for (i32 k = 0; k <= r.last; ++k) {
      Send(SYM_rightTrigger, SYM_Season_IndividualAwards_Menu);
      seen.push_back(Info_GetAwardIndex() - (r.row == 5 ? 9 : 0));
    }
    std::vector<i32> want;
    for (i32 k = 1; k <= r.last; ++k) want.push_back(k);
    want.push_back(0);
    EXPECT_EQ(seen, want) << "row " << r.row;
    Send(SYM_leftTrigger, SYM_Season_IndividualAwards_Menu);
    EXPECT_EQ(Info_GetAwardIndex() - (r.row == 5 ? 9 : 0), r.last) << "left from 0, row " << r.row;
  }
  // Another row puts the offset back.
  ListView_SetCursorRow(0, 1);
  Send(SYM_rightTrigger, SYM_Season_IndividualAwards_Menu);
  EXPECT_EQ(Info_GetAwardIndex(), 0);
}

TEST_F(SeasonSummaryTest, PictureTypesAndTeamAwardTitles) {
  const struct {
    i32 award, type;
  } types[] = {{0, 0}, {1, 1}, {2, 5}, {3, 4}, {4, 2}, {12, 2}, {13, 3}, {21, 3}, {22, -1}, {-1, -1}};
  for (const auto& t : types) EXPECT_EQ(Info_GetAwardPictureType(t.award), t.type) << t.award;
  const struct {
    i32 category;
    const char* title;
  } titles[] = {{0, "Batting Champs"},      {6, "Black and Blue"}, {8, "Cellar Dweller"},
                {12, "Manager of the Year"}, {15, "AL Champions"}, {17, "World Series Champs"},
                {18, ""},                    {-1, ""}};
  for (const auto& t : titles) EXPECT_STREQ(Info_GetTeamAchievementTitle(t.category), t.title) << t.category;
}

TEST_F(SeasonSummaryTest, TheManagerRatingsReadNotAvailableUntilTheFirstSeasonIsPlayed) {
  Franchise(FRANCHISE_FIRST_YEAR);
  Send(SYM_rightTrigger, SYM_Franchise_TeamSummary_Menu);
  ASSERT_EQ(Info_GetTeamSummaryMode(), 1);
  // Team 0 has 60 wins and 90 losses of 162 games.
  std::string top = Top(SYM_Franchise_TeamSummary_Menu);
  for (const char* line : {"This Year:n/a", "Highest:n/a", "Lowest:n/a", "Average:n/a", "Record:360 - 290",
                           "Playoff Appearances:2", "World Series Won:1"})
    EXPECT_NE(top.find(line), std::string::npos) << line << " in\n" << top;
  EXPECT_EQ(top.rfind("Manager Ratings (assessed yearly)\n", 0), 0u) << top;
  // The season played: the numbers; the manager summary leaves this
  // season's record out.
  WriteLE16(TeamDB_GetTeam(0) + TR_LOSSES, 102);
  top = Top(SYM_Franchise_Manager_Summary_Menu);
  for (const char* line : {"This Year:24", "Highest:28", "Lowest:19", "Average:23", "Record:300 - 200"})
    EXPECT_NE(top.find(line), std::string::npos) << line << " in\n" << top;
  // A later year shows the numbers before the last game too.
  WriteLE16(TeamDB_GetTeam(0) + TR_LOSSES, 90);
  Franchise(FRANCHISE_FIRST_YEAR + 1);
  top = Top(SYM_Franchise_TeamSummary_Menu);
  EXPECT_NE(top.find("This Year:n/a"), std::string::npos) << top;
  EXPECT_NE(top.find("Highest:28"), std::string::npos) << top;
  // Mode 0: the team's own lines.
  Send(SYM_leftTrigger, SYM_Franchise_TeamSummary_Menu);
  top = Top(SYM_Franchise_TeamSummary_Menu);
  EXPECT_EQ(top.rfind("Team Stats\nRecord:60-90\n", 0), 0u) << top;
}

TEST_F(SeasonSummaryTest, LeadersSkipThoseShortOfQualifyingAndRankOnlyQualifiers) {
  // ERA: 7 (team 1) 0.50, 3 (0.45) short of an inning a game, then 1.
  i32 rank = -1;
  const PlayerRecord* leader = Info_FindTeamLeader(272, &rank);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(PR_GetI16(leader, PR_PLAYER_ID), 1);
  EXPECT_EQ(rank, 2);
  // Average: 8 (team 1) .350, 5 (.333) short of appearances, then 6 (.300).
  leader = Info_FindTeamLeader(200, &rank);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(PR_GetI16(leader, PR_PLAYER_ID), 6);
  EXPECT_EQ(rank, 2);
  // Home runs have no qualifying line: 8 (40), then 6 (30).
  leader = Info_FindTeamLeader(230, &rank);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(PR_GetI16(leader, PR_PLAYER_ID), 6);
  EXPECT_EQ(rank, 2);
  // Nobody falls short while the team has played no game.
  WriteLE16(TeamDB_GetTeam(0) + TR_GAMES, 0);
  EXPECT_EQ(Info_IsBelowQualifying(StatsDB_FindPlayerById(3), 272), 0);
}

TEST_F(SeasonSummaryTest, TheSummaryTextOfAFixtureTeamAsItsGolden) {
  std::vector<char> text(TEAM_SUMMARY_TEXT_BYTES);
  Info_BuildTeamSummaryText(text.data(), static_cast<i32>(text.size()));
  const std::string actual = Escaped(text.data());
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(kGolden) << actual;
  }
  std::ifstream in(kGolden);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "VARDLE_UPDATE_GOLDEN=1 rewrites " << kGolden;
  // The season played: the rating heading comes first.
  WriteLE16(TeamDB_GetTeam(0) + TR_LOSSES, 102);
  Info_BuildTeamSummaryText(text.data(), static_cast<i32>(text.size()));
  EXPECT_EQ(Plain(text.data()).rfind("2004 Manager Rating:\n\n", 0), 0u) << Plain(text.data());
  // A small buffer still ends the text.
  char small[40];
  Info_BuildTeamSummaryText(small, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
}

TEST_F(SeasonSummaryTest, TheSummarysScrollSpeedStepsWithinTenAndAHundredAndFifty) {
  Send(SYM_firstOfScreen, SYM_Franchise_TeamSummary_Menu);
  EXPECT_EQ(TextBox_GetSpeed(), 60.0f);
  Send(SYM_upButton, SYM_Franchise_TeamSummary_Menu);
  EXPECT_EQ(TextBox_GetSpeed(), 70.0f);
  for (i32 k = 0; k < 20; ++k) Send(SYM_upButton, SYM_Franchise_TeamSummary_Menu);
  EXPECT_EQ(TextBox_GetSpeed(), 150.0f);
  for (i32 k = 0; k < 20; ++k) Send(SYM_downButton, SYM_Franchise_TeamSummary_Menu);
  EXPECT_EQ(TextBox_GetSpeed(), 10.0f);
  // The other summary menus leave the buttons to the list.
  EXPECT_EQ(Send(SYM_upButton, SYM_Season_TeamSummary_Menu), nullptr);
  Send(SYM_endOfScreen, SYM_Franchise_TeamSummary_Menu);
}

}  // namespace
