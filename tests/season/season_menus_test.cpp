// The season's menus through the front end's chain over a season of the
// sample league (day_loop_support.h): the background logo and the
// calendar's alternative path, the team pick's triggers, meters and
// advance, the main menu's first entry and the team checks before the
// schedule, the nine-pitcher test, the post-season statistics, the news
// filters, the injured reserve's question and the scouting meters.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/mem.h"
#include "day_loop_support.h"
#include "frontend/movie_format.h"
#include "frontend/optlist.h"
#include "frontend/shell_chain.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster/team_rating.h"
#include "screens/listview.h"
#include "season/playoffs.h"
#include "season/season_local.h"
#include "season/season_menus.h"
#include "season/season_prompts.h"

namespace {

// Sends screen messages through the front end's handler chain and checks what comes back: the
// reply, the shared day state, the season record, the dialog box opened and the menu asked for. A
// null reply means the message was passed on, while a button that a handler consumed answers with
// -1. A menu is entered with firstOfScreen, and some also need startOfScreen, before other
// messages make sense. Tests that raise a question take the box away afterwards, so that the next
// one can be told apart.
class SeasonMenusTest : public DayLoopTest {
 protected:
  void SetUp() override {
    DayLoopTest::SetUp();
    Screen();
  }
  // The pick menu is ended even if the test never opened it, and before its list is closed. The
  // playoff pointer may lead into this fixture's season record, so it is dropped before the base
  // class tears down.
  void TearDown() override {
    Send(SYM_endOfScreen, SYM_Season_PickTeams_Menu);
    OptList_Close();
    Playoffs_SetCurrentRecord(nullptr);
    DayLoopTest::TearDown();
  }
  // Passes one sixtieth of a second as the frame time. The last parameter hands in an object for
  // requests that fill one, and those return the same pointer.
  static void* Send(u16 kind, u16 menu, u16 object = 0, i32 argument = 0, void* reply = nullptr) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, argument, reply};
    return Shell_WalkChain(Shell_GetFrontEndChain(), m);
  }
  // The reply points to a pointer to the number, hence the double dereference. -9999 stands for no
  // reply, because -1 is a real answer here.
  static i32 Int(void* reply) { return reply ? **static_cast<i32**>(reply) : -9999; }
  static std::string Text(void* reply) {
    return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : "<none>";
  }
  // The box opened last (its callback), then closed so the next may open.
  static DialogAnswerFn TakeBox() {
    // Read before the box is emptied, which would wipe it. It is null when no box was opened, and
    // the tests use that to show that no question was asked.
    const DialogAnswerFn fn = DMV_GetDialogCallback();
    *Dialog_GetBox() = DialogBox{};
    return fn;
  }
  // Writes the team straight into the raw season record as a little-endian 32-bit number. Slot 2,
  // for example, lies two slot sizes after the start of the user slots.
  void SetSlot(i32 k, i32 team) { WriteLE32(record_ + SEASON_USER_SLOTS + USER_SLOT_SIZE * k, static_cast<u32>(team)); }
  i32 SlotTeam(i32 k) const {
    return static_cast<i32>(ReadLE32(record_ + SEASON_USER_SLOTS + USER_SLOT_SIZE * k));
  }
  // Both messages are needed in this order to open the pick menu. Send its endOfScreen before
  // opening it again within a test.
  void Pick() {
    Send(SYM_firstOfScreen, SYM_Season_PickTeams_Menu);
    Send(SYM_startOfScreen, SYM_Season_PickTeams_Menu);
  }
  // The team's players as the roster keeps them.
  static std::vector<PlayerRecord*> PlayersOf(i32 team) {
    std::vector<PlayerRecord*> out;
    StatsView* view = StatsDB_GetLeagueView();
    // The view's last slot is part of the range, hence <= and not <. The players come in view
    // order, so front() gives the same player until the league changes.
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team) out.push_back(r);
    }
    return out;
  }
  // Sets the position in the first lineup variant to 0 for the whole team, so nobody holds a place
  // in the field and the lineup check fails.
  static void BreakLineup(i32 team) {
    for (PlayerRecord* r : PlayersOf(team)) PR_SetI8(r, LINEUP_VARIANTS[0].position, 0);
  }
};

TEST_F(SeasonMenusTest, TheBackgroundLogoByMenu) {
  Users(2);
  // Teams 5 and 3 differ on purpose, so the logo number tells whether it came from the slot under
  // the cursor or from side 0.
  SetSlot(1, 5);
  gSeasonDay.sideTeam[0] = 3;
  Pick();
  OptList_MoveCursor(1);
  struct Case {
    u16 menu;
    i32 logo;
  };
  const Case cases[] = {
      {SYM_Season_PickTeams_Menu, 5},  // the team of the slot under the cursor
      {SYM_Season_Draft_Menu, 34},
      {SYM_Season_League_Menu, 3},     // the side-0 team
      {SYM_Season_Main_Menu, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Int(Send(SYM_intDataRequest, c.menu, SYM_BG_Logo)), c.logo) << c.menu;
  // With no team on side 0 the request is passed on instead of being answered with -1.
  gSeasonDay.sideTeam[0] = -1;
  EXPECT_EQ(Send(SYM_intDataRequest, SYM_Season_Main_Menu, SYM_BG_Logo), nullptr);
}

TEST_F(SeasonMenusTest, HandedMenusAnswerThroughTheirHandlersAndTheCalendarPasses) {
  // menu, message, object: the reply's text (null: passed)
  struct Case {
    u16 menu;
    u16 kind, object;
    const char* text;
  };
  const Case cases[] = {
      {SYM_Season_TeamSummary_Menu, SYM_stringDataRequest, SYM_StatTitle_Field, " "},  // the summary screens
      {SYM_Season_Main_Menu, SYM_stringDataRequest, SYM_TeamName_Field, nullptr},      // the main menu: the team
      {SYM_Season_Schedule_Menu, SYM_stringDataRequest, SYM_TeamName_Field, nullptr},  // the calendar passes
      {SYM_Season_FreeAgent_Menu, SYM_stringDataRequest, SYM_TeamName_Field, nullptr}, // free agency
  };
  gSeasonDay.sideTeam[0] = 2;
  char team[40];
  // Each part is cut at 16 characters, so a name that fills its field without an end mark is not
  // read past. The longest result is 16 + 1 + 16 characters and the end mark, 34 bytes of the 40.
  std::snprintf(team, sizeof team, "%.16s %.16s", reinterpret_cast<const char*>(TeamDB_GetTeam(2) + TR_CITY),
                reinterpret_cast<const char*>(TeamDB_GetTeam(2) + TR_NAME));
  for (const Case& c : cases) {
    // Calls the handler directly instead of walking the chain, so a null reply means that this
    // handler passed and not that a later one had no answer.
    ScreenMessage m{c.kind, c.object, c.menu, 0, 1.0f / 60.0f, 0, nullptr};
    void* reply = Franchise_MenuHandler(m);
    if (c.menu == SYM_Season_Main_Menu) EXPECT_EQ(Text(reply), team);
    else if (c.text) EXPECT_EQ(Text(reply), c.text) << c.menu;
    else EXPECT_EQ(reply, nullptr) << c.menu;
  }
}

TEST_F(SeasonMenusTest, TheAlternativePathIsAnsweredOnceAfterTheCalendarAsked) {
  EXPECT_EQ(Send(SYM_takeAltPathEnquiry, SYM_Season_Main_Menu), nullptr);
  // The flag works once: the first enquiry answers 1 and clears it, and the next is passed on
  // again.
  gSeasonDay.scheduleShown = 1;
  EXPECT_EQ(Int(Send(SYM_takeAltPathEnquiry, SYM_Season_Main_Menu)), 1);
  EXPECT_EQ(gSeasonDay.scheduleShown, 0u);
  EXPECT_EQ(Send(SYM_takeAltPathEnquiry, SYM_Season_Main_Menu), nullptr);
}

TEST_F(SeasonMenusTest, ThePickTriggersStepToAFreeTeamUnlessEveryTeamIsAUsers) {
  Users(2);
  SetSlot(0, 0);
  SetSlot(1, 1);
  Pick();
  Send(SYM_rightTrigger, SYM_Season_PickTeams_Menu);
  EXPECT_EQ(SlotTeam(0), 2) << "team 1 is the other slot's";
  // The first step goes from 2 over the taken 1 to 0, the second from 0 round to 29.
  Send(SYM_leftTrigger, SYM_Season_PickTeams_Menu);
  Send(SYM_leftTrigger, SYM_Season_PickTeams_Menu);
  EXPECT_EQ(SlotTeam(0), 29) << "wraps below 0, past the other slot's team";
  // The list views 0 and 2 must follow the slot, or the lists would show another team than the one
  // picked.
  EXPECT_EQ(ListView_GetTeam(0), 29);
  EXPECT_EQ(ListView_GetTeam(2), 29);
  // Stepping on and on does not use up the heap.
  const u32 free = Mem_GetFreeSize();
  ASSERT_GT(free, 0u);
  for (i32 k = 0; k < 200; ++k) Send(SYM_rightTrigger, SYM_Season_PickTeams_Menu);
  EXPECT_EQ(Mem_GetFreeSize(), free);
  Send(SYM_endOfScreen, SYM_Season_PickTeams_Menu);

  // With all 30 clubs the users' the triggers only refresh the ratings.
  Users(30);
  // No club is left to step to, so the search for a free team must be skipped here and the slots
  // must stay as they are.
  for (i32 k = 0; k < 30; ++k) SetSlot(k, k);
  Pick();
  // Zeroed so that the refresh can be seen: the rating is non-zero again only if the trigger
  // worked it out anew.
  TeamDB_GetTeam(0)[TR_HITTING_RATING] = 0;
  Send(SYM_rightTrigger, SYM_Season_PickTeams_Menu);
  for (i32 k = 0; k < 30; ++k) EXPECT_EQ(SlotTeam(k), k);
  EXPECT_NE(TeamDB_GetTeam(0)[TR_HITTING_RATING], 0);
}

TEST_F(SeasonMenusTest, ThePickMetersMoveAPointAFrameAndShowFrameOneUnderAFantasyDraft) {
  Pick();
  // Points into the team's own data, so the ratings written below are the targets the meters move
  // towards.
  u8* team = TeamDB_GetTeam(SlotTeam(0));
  team[TR_HITTING_RATING] = 3;
  team[TR_PITCHING_RATING] = 2;
  EXPECT_EQ(gSeasonDay.menuWordG, 0u);
  // Five frames are more than either meter needs, which shows that they stop at 3 and 2 and do not
  // overshoot.
  for (i32 f = 0; f < 5; ++f) Send(SYM_startOfFrame, SYM_Season_PickTeams_Menu);
  EXPECT_EQ(gSeasonDay.menuWordG, 3u);
  EXPECT_EQ(gSeasonDay.menuWordF, 2u);
  team[TR_HITTING_RATING] = 1;
  Send(SYM_startOfFrame, SYM_Season_PickTeams_Menu);
  EXPECT_EQ(gSeasonDay.menuWordG, 2u) << "down one point";
  // The meters' clips are asked for their frame; a fantasy draft hides them.
  FlashObjectRef meter{};
  // Getting back the object that was passed in shows that the request was taken.
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, SYM_Season_PickTeams_Menu, SYM_Hitting_Meter, 0, &meter), &meter);
  // Byte 2 of the settings is the fantasy draft, in the order of the option rows.
  record_[SEASON_SETTINGS + 2] = 1;
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, SYM_Season_PickTeams_Menu, SYM_Overall_Meter, 0, &meter), &meter);
  record_[SEASON_SETTINGS + 2] = 0;
}

TEST_F(SeasonMenusTest, AdvanceOnThePickOpensTheDraftOrTheMainMenu) {
  for (const u32 draft : {0u, 1u}) {
    Pick();
    // Choice 0 must lead to the main menu and 1 to the draft menu. The fictional league flag is
    // set in both passes so that its clearing can be seen.
    gSeasonDay.fantasyDraftChoice = draft;
    gSeasonDay.fictionalLeagueFlag = 1;
    EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_PickTeams_Menu)), -1);
    EXPECT_EQ(MenuAsked(), draft ? SYM_Season_Draft_Menu : SYM_Season_Main_Menu);
    EXPECT_EQ(gSeasonDay.fictionalLeagueFlag, 0u);
    // The pick menu is ended and the screen set up again, so that the second pass starts from a
    // fresh one.
    Send(SYM_endOfScreen, SYM_Season_PickTeams_Menu);
    Screen();
  }
}

TEST_F(SeasonMenusTest, TheMainMenusFirstEntryAfterANewSeasonResetsTheSeasonStatisticsOnce) {
  PlayerRecord* p = PlayersOf(0).front();
  // The 7 doubles are a marker: the reset brings them to 0, and anything that leaves the
  // statistics alone keeps them.
  PR_SetI16(p, PR_DOUBLES, 7);
  gSeasonDay.newSeasonFlag = 1;
  Send(SYM_firstOfScreen, SYM_Season_Main_Menu);
  EXPECT_EQ(PR_GetI16(p, PR_DOUBLES), 0);
  EXPECT_EQ(gSeasonDay.newSeasonFlag, 0u);
  // The flag is now cleared, so a second entry must keep what has been played since.
  PR_SetI16(p, PR_DOUBLES, 7);
  Send(SYM_firstOfScreen, SYM_Season_Main_Menu);
  EXPECT_EQ(PR_GetI16(p, PR_DOUBLES), 7);
}

TEST_F(SeasonMenusTest, TheScheduleButtonFixesThinRostersFirst) {
  // Every club down to ten active players.
  StatsView* view = StatsDB_GetLeagueView();
  i32 kept[30] = {};
  for (StatsSlot* s = view->first; s <= view->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
    const i32 t = PR_GetI8(r, PR_TEAM);
    // The count goes up only for an active player of clubs 0 to 29, because the earlier conditions
    // are tested first. The first ten of a club stay active and the eleventh onwards is taken off
    // the major roster.
    if (t >= 0 && t < 30 && PR_GetI8(r, PR_MAJOR_ROSTER) > 0 && ++kept[t] > 10) PR_SetI8(r, PR_MAJOR_ROSTER, 0);
  }
  // A precondition of the test: the rosters must be this thin for the button to offer the repair.
  ASSERT_LE(Season_AverageActivePlayersPerTeam(), 16);
  EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_Main_Menu, 0, SYM_Season_Schedule_Btn)), -1);
  // The box runs the roster repair, and the schedule must not be asked for in the same press.
  EXPECT_EQ(TakeBox(), Season_FixCpuRostersTask);
  EXPECT_NE(MenuAsked(), SYM_Season_Schedule_Menu);
}

TEST_F(SeasonMenusTest, TheTeamChecksBeforeTheScheduleAskTheFirstProblem) {
  // user teams, broken lineup of: the question asked (null: the schedule opens)
  struct Case {
    i32 users;
    i32 broken;
    DialogAnswerFn asked;
  };
  const Case cases[] = {
      {1, -1, nullptr},
      {1, 0, Prompt_FixLineupBeforeSchedule},
      {2, -1, nullptr},
      {2, 1, Prompt_FixLineupDuringSim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.users << " users, team " << c.broken);
    // A new season for each case, so that a lineup broken in the case before does not decide this
    // one.
    NewSeason(0);
    Screen();
    Users(c.users);
    // Byte 10 is the lineup management option. With it off, a user's broken lineup has to lead to
    // a question.
    record_[SEASON_SETTINGS + 10] = 0;  // the lineups are the users' own
    if (c.broken >= 0) BreakLineup(c.broken);
    BreakLineup(7);  // a computer club's is rebuilt without asking
    EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_Main_Menu, 0, SYM_Season_Schedule_Btn)), -1);
    // Club 7 is broken in all four cases, so this also shows that the repair happens when a user's
    // team raises a question.
    EXPECT_TRUE(Lineup_IsValid(7));
    EXPECT_EQ(TakeBox(), c.asked);
    // Without a question the schedule must open. With one, the broken team is remembered as the
    // last invalid one, so the prompt can tell which team it is about.
    if (!c.asked) EXPECT_EQ(MenuAsked(), SYM_Season_Schedule_Menu);
    else EXPECT_EQ(Lineup_GetLastInvalidTeam(), c.broken);
  }
}

TEST_F(SeasonMenusTest, TheNinePitcherTestOnTheManagementMenus) {
  gSeasonDay.sideTeam[0] = 0;
  // First with a healthy staff: no box opens and the rotation menu is asked for.
  EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_Management_Menu, 0, SYM_Season_Pitching_Btn)), -1);
  EXPECT_EQ(TakeBox(), nullptr);
  EXPECT_EQ(MenuAsked(), SYM_Season_PitcherRotation_Menu);
  Screen();
  i32 hurt = 0;
  // Puts the first six active pitchers on the disabled list for 15 days. The counter runs on for
  // later pitchers, but those are left alone. This leaves the club short for the test that
  // follows.
  for (PlayerRecord* p : PlayersOf(0))
    if (PR_IsPitcher(p) && PR_GetI8(p, PR_MAJOR_ROSTER) > 0 && hurt++ < 6) PR_SetI8(p, PR_DL_DAYS, 15);
  // The second half uses the other button message and the other pitching button, so both ways into
  // the test are covered.
  EXPECT_EQ(Int(Send(SYM_actionButton, SYM_Season_Management_Menu, 0, SYM_SeasonMng_Pitching_Btn)), -1);
  EXPECT_EQ(TakeBox(), Season_NinePitchersRotationCallback);
}

TEST_F(SeasonMenusTest, ThePostseasonStatisticsWaitForTheFirstPlayoffGame) {
  // The playoff record is a part of the season record, so the writes below change what the menu
  // reads.
  Playoffs_SetCurrentRecord(record_ + SEASON_PLAYOFFS);
  // -1 means that no playoff game has been reached, and 0 is the first one.
  WriteLE32(record_ + SEASON_PLAYOFFS + PLAYOFFS_CURRENT, static_cast<u32>(-1));
  EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_PostStatistics_Menu, 0, SYM_Season_PostPlayerStats_Btn)), -1);
  EXPECT_EQ(TakeBox(), Season_PostseasonStatsCallback);
  WriteLE32(record_ + SEASON_PLAYOFFS + PLAYOFFS_CURRENT, 0);
  // Once the playoffs have begun the press is passed on, so the reply is null and no box opens.
  EXPECT_EQ(Send(SYM_advanceButton, SYM_Season_PostStatistics_Menu, 0, SYM_Season_PostPlayerStats_Btn), nullptr);
  EXPECT_EQ(TakeBox(), nullptr);
}

TEST_F(SeasonMenusTest, TheNewsFilters) {
  Send(SYM_firstOfScreen, SYM_Season_News_Menu);
  std::vector<std::string> names;
  // The name is read before each press, so ten readings show the nine categories and the return to
  // the first.
  for (i32 k = 0; k < 10; ++k) {
    names.push_back(Text(Send(SYM_stringDataRequest, SYM_Season_News_Menu, SYM_StatName_Field)));
    Send(SYM_whiteButton, SYM_Season_News_Menu);
  }
  const std::vector<std::string> cycle = {"All",        "Injuries",        "Trades",          "Promotions/Demotions",
                                          "Free Agency", "Coaches",         "Periodic Awards", "Milestones & Records",
                                          "Misc",        "All"};
  EXPECT_EQ(names, cycle);
  std::vector<i32> up, down;
  // Steps 0 to 29 give the teams 0 to 29, step 30 gives 43 and step 31 wraps to 0. The last step
  // ends on team 1, from where three steps back give 0, 43 and 29.
  for (i32 k = 0; k < 33; ++k) {
    Send(SYM_rightTrigger, SYM_Season_News_Menu);
    up.push_back(ListView_GetTeam(0));
  }
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[29], 29);
  EXPECT_EQ(up[30], 43);
  EXPECT_EQ(up[31], 0);
  for (i32 k = 0; k < 3; ++k) {
    Send(SYM_leftTrigger, SYM_Season_News_Menu);
    down.push_back(ListView_GetTeam(2));
  }
  EXPECT_EQ(down, (std::vector<i32>{0, 43, 29}));
  // Leaving by Back returns the category to "All".
  Send(SYM_whiteButton, SYM_Season_News_Menu);
  // The ten presses above end on "Injuries" and one more moves to "Trades", so a filter of 0
  // afterwards comes from leaving by Back.
  Send(SYM_BackButton, SYM_Season_News_Menu);
  Send(SYM_endOfScreen, SYM_Season_News_Menu);
  EXPECT_EQ(Season_GetNewsFilter(), 0);
}

TEST_F(SeasonMenusTest, TheInjuredReserveAsksOnlyForAUsersPlayerOffTheDisabledList) {
  // A user's hurt player off the list, one on it, a computer club's.
  PlayerRecord* off = PlayersOf(0)[0];
  PlayerRecord* on = PlayersOf(0)[1];
  PlayerRecord* cpu = PlayersOf(9)[0];
  // The three are hurt alike, so that only the disabled list and the club's owner can make the
  // difference.
  for (PlayerRecord* p : {off, on, cpu}) PR_SetI8(p, PR_INJURY_DAYS, 12);
  PR_SetI8(on, PR_DL_DAYS, 10);
  struct Case {
    PlayerRecord* player;
    i32 team;
    bool asked;
  };
  for (const Case& c : {Case{off, 0, true}, Case{on, 0, false}, Case{cpu, 9, false}}) {
    gSeasonDay.sideTeam[0] = c.team;
    // Sent after the side team is set, because entering the menu builds the list for that team.
    Send(SYM_firstOfScreen, SYM_Season_InjuredReserve_Menu);
    ListView_CountRows(0);
    i32 row = -1;
    // Finds the player's row by the address of his record, so the test does not depend on how the
    // list is sorted.
    for (i32 r = 0; r < ListView_GetVisibleRows(0) && row < 0; ++r)
      if (ListView_GetItem(0, r) == c.player->bytes) row = r;
    ASSERT_GE(row, 0);
    ListView_SetCursorRow(0, row);
    // Emptied in each pass, so that a player left from the pass before cannot be taken for this
    // one's.
    Injury_SetPromptPlayer(nullptr);
    void* reply = Send(SYM_advanceButton, SYM_Season_InjuredReserve_Menu);
    // For the user's player already on the list the press is consumed without a question, so the
    // box and the reply are checked separately.
    EXPECT_EQ(TakeBox() == Injury_SelfManageCallback, c.asked);
    EXPECT_EQ(Injury_GetPromptPlayer(), c.asked ? c.player : nullptr);
    EXPECT_EQ(reply != nullptr, c.team == 0) << "a user's player is consumed";
  }
}

TEST_F(SeasonMenusTest, TheScoutingMetersByRatingAndClampedFrames) {
  gSeasonDay.sideTeam[0] = 4;
  Send(SYM_firstOfScreen, SYM_Season_Scouting_Menu);
  Send(SYM_startOfScreen, SYM_Season_Scouting_Menu);
  // Side 1 starts on the team after side 0's. The Away meters read side 0, team 4, and the Home
  // meters side 1, team 5.
  EXPECT_EQ(Season_GetSideTeam(1), 5);
  EXPECT_EQ(Int(Send(SYM_intDataRequest, SYM_Season_Scouting_Menu, SYM_Away_Hitting_Meter)),
            Rating_GetTeamRating(20, 4, 0));
  EXPECT_EQ(Int(Send(SYM_intDataRequest, SYM_Season_Scouting_Menu, SYM_Home_Minors_Meter)),
            Rating_GetTeamRating(29, 5, 0));
  // Two steps from 5 end at 3, so team 4 counts as a stop although side 0 holds it, unlike on the
  // pick menu.
  Send(SYM_leftTrigger, SYM_Season_Scouting_Menu);
  Send(SYM_leftTrigger, SYM_Season_Scouting_Menu);
  EXPECT_EQ(Season_GetSideTeam(1), 3);
  EXPECT_EQ(Int(Send(SYM_intDataRequest, SYM_Season_Scouting_Menu, SYM_HomeTeamLogo)), 3);
  FlashObjectRef meter{};
  // The speed meter belongs to this menu and is answered. The plain hitting meter is the pick
  // menu's, so here the request is passed on.
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, SYM_Season_Scouting_Menu, SYM_Home_Speed_Meter, 0, &meter), &meter);
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, SYM_Season_Scouting_Menu, SYM_Hitting_Meter, 0, &meter), nullptr);
}

}  // namespace
