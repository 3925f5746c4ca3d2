// The statistics menus and the box-score pages driven by scripted screen
// messages through the front end's handler chain: where each opens, what
// the pad steps and what the pages refuse.
#include <optional>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "listview_fixture.h"
#include "playoffs_fixture.h"
#include "screens/boxscore.h"
#include "screens/screen_handlers.h"
#include "screens/statmenus.h"
#include "season/sim.h"

namespace {

std::string Text(void* reply) {
  return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : std::string("(none)");
}

class StatMenusTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    StatMenus_ResetState();
    ListView_ResetStateStack();
    PlayerTable t;
    for (i32 id = 1; id <= 6; ++id) t.Add(id, id == 1 ? 1 : 5, id % 3);
    Load(t);
    gGameStats.finished = 0;
    gGameStats.active = 1;
  }
  void TearDown() override {
    Sim_StopPlayByPlay();
    gGameStats.finished = 0;
    gGameStats.active = 0;
    LeagueTest::TearDown();
  }
  // A message through the front end's chain, as the dispatcher walks it.
  static void* Send(u16 menu, u16 kind, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object ? object : menu;
    m.menu = menu;
    return Shell_WalkChain(Shell_GetFrontEndChain(), m);
  }
  static i32 IntOf(void* reply) { return reply ? Screen_GetIntReplyCell()->value : 0; }
  // The menu a goto left on the stack of the test screen (0 none).
  u16 TakeGoto() { return static_cast<u16>(Flash_PopMenuStack(font_.screen.get())); }

  FixedFont font_;
  SeasonFixture season_;
};

// A season's standings open on the user's league and division; without a
// season they open on the first league's first page.
TEST_F(StatMenusTest, StandingsOpenOnTheSeasonUsersLeagueAndDivision) {
  struct Case {
    bool season;
    i32 team;  // teams 16-29 are the second league; divisions W, C, E by team % 3
    i32 league, page;
  };
  for (const Case& c : {Case{true, 16, 1, 1}, Case{true, 0, 0, 0}, Case{true, 20, 1, 2}, Case{true, 4, 0, 1},
                        Case{false, 16, 0, 0}}) {
    if (c.season) {
      season_.Attach();
      Season_SetSideTeam(0, c.team);
    } else {
      Season_Detach();
    }
    Send(SYM_Season_TeamStandings_Menu, SYM_firstOfScreen);
    Send(SYM_Season_TeamStandings_Menu, SYM_startOfScreen);
    EXPECT_EQ(ListView_GetLeagueFilter(0), c.league) << c.team;
    EXPECT_EQ(ListView_GetPage(0), c.page) << c.team;
  }
  // The triggers swap the leagues; the buttons page round 0-3.
  Send(SYM_Season_TeamStandings_Menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 1);
  Send(SYM_Season_TeamStandings_Menu, SYM_leftTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 0);
  Send(SYM_Season_TeamStandings_Menu, SYM_leftButton);
  EXPECT_EQ(ListView_GetPage(0), 3);
  Send(SYM_Season_TeamStandings_Menu, SYM_rightButton);
  EXPECT_EQ(ListView_GetPage(0), 0);
}

// The leaders open on the first league's hitters; the white button turns
// to the pitchers and keeps the league; the categories follow the list.
TEST_F(StatMenusTest, LeadersOpenOnFirstLeagueHittingAndWhiteKeepsTheLeague) {
  const u16 menu = SYM_Season_LeagueLeaders_Menu;
  Send(menu, SYM_firstOfScreen);
  Send(menu, SYM_startOfScreen);
  EXPECT_EQ(Leaders_IsBatting(), 1);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 0);
  EXPECT_EQ(Text(Send(menu, SYM_stringDataRequest, SYM_Title_Field)), "- BATTING");
  Send(menu, SYM_leftButton);
  EXPECT_EQ(ListView_GetPage(0), Leaders_CategoryCount() - 1);
  Send(menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 1);
  Send(menu, SYM_whiteButton);
  EXPECT_EQ(Leaders_IsBatting(), 0);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 1);
  EXPECT_EQ(ListView_GetKind(0), menu);
  EXPECT_EQ(Text(Send(menu, SYM_stringDataRequest, SYM_Title_Field)), "- PITCHING");
  // Pitching has its own count of categories: the step wraps over it.
  Send(menu, SYM_leftButton);
  EXPECT_EQ(ListView_GetPage(0), Leaders_CategoryCount() - 1);
  Send(menu, SYM_rightButton);
  EXPECT_EQ(ListView_GetPage(0), 0);
  // The league filter wraps over both leagues and back.
  Send(menu, SYM_rightTrigger);
  Send(menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 0);
  // The plain leaders menus keep their kind: white changes nothing.
  Send(SYM_Batting_Leaders_Menu, SYM_firstOfScreen);
  Send(SYM_Batting_Leaders_Menu, SYM_whiteButton);
  EXPECT_EQ(Leaders_IsBatting(), 1);
}

// The post-season statistics show only playoff teams, whichever way the
// triggers step; with none at all the team stays.
TEST_F(StatMenusTest, PostSeasonStatisticsShowOnlyPlayoffTeams) {
  season_.Attach();
  Season_SetSideTeam(0, 5);
  std::optional<PlayoffsFixture> playoffs(std::in_place, std::initializer_list<i32>{3, 7, 25, 28});
  for (u16 menu : {SYM_Season_PostPlayerStats_Menu, SYM_Franchise_PostPlayerStats_Menu}) {
    Send(menu, SYM_firstOfScreen);
    EXPECT_EQ(ListView_GetTeam(0), 7);
    std::vector<i32> right, left;
    for (i32 i = 0; i < 4; ++i) {
      Send(menu, SYM_rightTrigger);
      right.push_back(ListView_GetTeam(0));
    }
    for (i32 i = 0; i < 4; ++i) {
      Send(menu, SYM_leftTrigger);
      left.push_back(ListView_GetTeam(0));
    }
    EXPECT_EQ(right, (std::vector<i32>{25, 28, 3, 7}));
    EXPECT_EQ(left, (std::vector<i32>{3, 28, 25, 7}));
  }
  // The tournament's list steps the same way; the regular list takes every team.
  Send(SYM_Trny_Player_Stats_Menu, SYM_firstOfScreen);
  Send(SYM_Trny_Player_Stats_Menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetTeam(0), 7);
  Send(SYM_Season_PlayerStats_Menu, SYM_firstOfScreen);
  Send(SYM_Season_PlayerStats_Menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetTeam(0), 6);

  playoffs.reset();
  Send(SYM_Season_PostPlayerStats_Menu, SYM_firstOfScreen);
  EXPECT_EQ(ListView_GetTeam(0), 5);
  Send(SYM_Season_PostPlayerStats_Menu, SYM_leftTrigger);
  EXPECT_EQ(ListView_GetTeam(0), 5);
}

TEST_F(StatMenusTest, TeamAndPlayerStatisticsTitlesFollowTheView) {
  Send(SYM_Season_TeamStats_Menu, SYM_firstOfScreen);
  Send(SYM_Season_TeamStats_Menu, SYM_startOfScreen);
  EXPECT_EQ(Text(Send(SYM_Season_TeamStats_Menu, SYM_stringDataRequest, SYM_Title_Field)), " - BATTING");
  Send(SYM_Season_TeamStats_Menu, SYM_whiteButton);
  EXPECT_EQ(ListView_GetView(0), 1);
  EXPECT_EQ(Text(Send(SYM_Season_TeamStats_Menu, SYM_stringDataRequest, SYM_Title_Field)), " - PITCHING");
  // The team statistics' league filter wraps over 0-2 both ways.
  Send(SYM_Season_TeamStats_Menu, SYM_leftTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 2);
  Send(SYM_Season_TeamStats_Menu, SYM_rightTrigger);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 0);

  Send(SYM_Season_PlayerStats_Menu, SYM_firstOfScreen);
  EXPECT_EQ(Text(Send(SYM_Season_PlayerStats_Menu, SYM_stringDataRequest, SYM_Title_Field)), " - BATTING");
  Send(SYM_Season_PlayerStats_Menu, SYM_whiteButton);
  EXPECT_EQ(Text(Send(SYM_Season_PlayerStats_Menu, SYM_stringDataRequest, SYM_Title_Field)), " - PITCHING");
}

std::vector<i32> Pages(u16 menu, u16 trigger, i32 steps) {
  std::vector<i32> pages;
  for (i32 i = 0; i < steps; ++i) {
    ScreenMessage m{};
    m.kind = trigger;
    m.object = menu;
    m.menu = menu;
    Shell_WalkChain(Shell_GetFrontEndChain(), m);
    pages.push_back(ListView_GetPage(0));
  }
  return pages;
}

// While the game runs the box score opens on page 1 and pages over 1-4;
// Back leaves it and advance goes back to the game.
TEST_F(StatMenusTest, BoxScoreDuringTheGame) {
  Send(SYM_BoxScore1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(ListView_GetKind(0), SYM_BoxScore1_Menu);
  EXPECT_EQ(ListView_GetPage(0), BOXSCORE_VISITORS_BATTING);
  EXPECT_EQ(Pages(SYM_BoxScore1_Menu, SYM_rightTrigger, 4), (std::vector<i32>{2, 3, 4, 1}));
  EXPECT_EQ(Pages(SYM_BoxScore1_Menu, SYM_leftTrigger, 2), (std::vector<i32>{4, 3}));
  EXPECT_EQ(Send(SYM_BoxScore1_Menu, SYM_BackButton), nullptr);
  EXPECT_EQ(IntOf(Send(SYM_BoxScore1_Menu, SYM_actionButton)), -1);
  void* reply = Send(SYM_BoxScore1_Menu, SYM_advanceButton);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(IntOf(reply), 0);
  EXPECT_EQ(TakeGoto(), SYM_HUD_Menu);
}

// After the game it opens on page 0, pages over 0-4, refuses Back and goes
// on to the game mode's after-game menu (the main menu outside a mode).
TEST_F(StatMenusTest, BoxScoreAfterTheGame) {
  gGameStats.finished = 1;
  Send(SYM_BoxScore2_Menu, SYM_firstOfScreen);
  EXPECT_EQ(ListView_GetKind(0), SYM_BoxScore2_Menu);
  EXPECT_EQ(ListView_GetPage(0), BOXSCORE_POST_GAME);
  EXPECT_EQ(Pages(SYM_BoxScore2_Menu, SYM_rightTrigger, 5), (std::vector<i32>{1, 2, 3, 4, 0}));
  EXPECT_EQ(Pages(SYM_BoxScore2_Menu, SYM_leftTrigger, 2), (std::vector<i32>{4, 3}));
  EXPECT_EQ(IntOf(Send(SYM_BoxScore2_Menu, SYM_BackButton)), -1);
  EXPECT_EQ(IntOf(Send(SYM_BoxScore2_Menu, SYM_advanceButton)), 0);
  EXPECT_EQ(TakeGoto(), SYM_MainSel_Menu);
}

// A simulated game's box score refuses advance while a watched simulation
// runs, and lets it through once the simulation is over.
TEST_F(StatMenusTest, SimulatedBoxScoreWaitsForTheWatchedSimulation) {
  gGameStats.finished = 1;
  gGameStats.active = 0;
  Sim_StartPlayByPlay();
  Send(SYM_BoxScore2_Menu, SYM_firstOfScreen);
  EXPECT_EQ(IntOf(Send(SYM_BoxScore2_Menu, SYM_advanceButton)), -1);
  EXPECT_EQ(TakeGoto(), 0);
  Sim_StopPlayByPlay();
  EXPECT_EQ(IntOf(Send(SYM_BoxScore2_Menu, SYM_advanceButton)), 0);
  EXPECT_EQ(TakeGoto(), SYM_MainSel_Menu);
}

}  // namespace
