// The roster rules and their checks, the entry every roster flow ends with,
// and the fix questions with their texts and answers.
#include <cstring>

#include "frontend/dialog.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/screen_host.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "roster_clubs.h"
#include "season/day_state.h"

namespace {

class RosterRulesTest : public RosterClubTest {};

TEST_F(RosterRulesTest, TheFirstBrokenRuleIsReportedWithTheCounts) {
  struct Case {
    const char* what;
    i32 pitchers, starters, hitters, hurtHitters;
    int valid;
    u8 reason;
  };
  // pitchers, starters, hitters, hurt hitters -> valid, reason
  const Case cases[] = {
      {"25 players but 11 healthy batters", 9, 5, 16, 5, 0, ROSTER_REASON_FEW_HEALTHY_BATTERS},
      {"8 and 17: pitchers before the total", 8, 5, 17, 0, 0, ROSTER_REASON_FEW_PITCHERS},
      {"26 players", 12, 5, 14, 0, 0, ROSTER_REASON_NOT_25},
      {"four healthy starters", 12, 4, 13, 0, 0, ROSTER_REASON_FEW_STARTERS},
      {"legal", 12, 5, 13, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(5, c.pitchers, c.starters, c.hitters);
    // The hitters follow the pitchers in the table, so index pitchers + k is a hitter. With 16
    // hitters and 5 of them hurt, 11 healthy ones remain. The injury goes into t_ before
    // LoadTable, which loads a copy.
    for (i32 k = 0; k < c.hurtHitters; ++k) PR_SetI8(&t_.records[static_cast<size_t>(c.pitchers + k)], PR_INJURY_DAYS, 4);
    LoadTable();
    *Roster_GetCheckResult() = {99, 0, 0, 9};
    EXPECT_EQ(Roster_IsMajorRosterValid(5), c.valid);
    const RosterCheckResult& r = *Roster_GetCheckResult();
    if (c.valid) {
      EXPECT_EQ(r.team, 99u) << "a passing check leaves the record";
      continue;
    }
    EXPECT_EQ(r.team, 5u);
    EXPECT_EQ(r.pitchers, static_cast<u32>(c.pitchers));
    // Hurt players are in this count: the first case reports 16 hitters although 11 are healthy.
    EXPECT_EQ(r.hitters, static_cast<u32>(c.hitters));
    EXPECT_EQ(r.reason, c.reason);
  }
}

TEST_F(RosterRulesTest, AHurtPitcherCountsForTheRulesButNotTheChecklistAndTheMinorsCapAt18) {
  Club(5, 9, 5, 16);
  // With him hurt, 8 of the 9 pitchers are healthy: the roster check still counts 9 and passes,
  // while the checklist's pitcher rule fails. He is no starter, so the starter rule holds.
  PR_SetI8(&t_.records[8], PR_INJURY_DAYS, 3);  // a reliever
  Minors(5, 9, 9, 100);
  LoadTable();
  EXPECT_EQ(Roster_IsMajorRosterValid(5), 1);
  EXPECT_EQ(RosterRule_MajorPitchers(5), 0);
  EXPECT_EQ(RosterRule_MajorStarters(5), 1);
  EXPECT_EQ(RosterRule_MinorTotal(5), 1) << "18 minor-leaguers";
  PR_SetI8(ById(8), PR_MAJOR_ROSTER, 0);
  EXPECT_EQ(RosterRule_MinorTotal(5), 0) << "19 minor-leaguers";
  // The checklist: headings, then rules, ended by a row of nulls.
  i32 rules = 0;
  const RosterRuleRow* row = ROSTER_RULE_ROWS;
  // A row without a check is a heading, so counting the rows that have one gives the number of
  // rules. The loop ends only when all three fields are null, since a heading alone must not stop
  // it.
  for (; row->label || row->rule || row->check; ++row) rules += row->check ? 1 : 0;
  EXPECT_EQ(rules, 7);
  EXPECT_STREQ(ROSTER_RULE_ROWS[8].rule, "Less than 19 Total");
}

// The entry point: which question opens, or whether the fix runs.
TEST_F(RosterRulesTest, CheckAndFixAsksOrFixesByClubAskFlagAndOptions) {
  enum Broken { NONE, MAJOR, LINEUP, ROTATION };
  enum Outcome { NOTHING, FIX, ASK_ROSTER, ASK_LINEUP, ASK_ROTATION };
  struct Case {
    const char* what;
    bool user;
    int ask;
    Broken broken;
    u8 lineupMgmt, rotationMgmt, autoMinors;
    Outcome outcome;
  };
  // In these rows each option is paired with the fault it settles without a question: lineup
  // management with a broken lineup, rotation management with a broken rotation, automatic minors
  // with a broken major roster. The last two rows show that a cleared ask flag or a computer club
  // also skips the question.
  const Case cases[] = {
      {"user, roster, asks", true, 1, MAJOR, 0, 0, 0, ASK_ROSTER},
      {"user, roster, auto minors", true, 1, MAJOR, 0, 0, 1, FIX},
      {"user, lineup, asks", true, 1, LINEUP, 0, 0, 0, ASK_LINEUP},
      {"user, lineup, managed", true, 1, LINEUP, 1, 0, 0, FIX},
      {"user, rotation, asks", true, 1, ROTATION, 0, 0, 0, ASK_ROTATION},
      {"user, rotation, managed", true, 1, ROTATION, 0, 1, 0, FIX},
      {"user, all valid", true, 1, NONE, 0, 0, 0, NOTHING},
      {"user without the ask flag", true, 0, MAJOR, 0, 0, 0, FIX},
      {"computer club asked", false, 1, MAJOR, 0, 0, 0, FIX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // Twelve hitters make 24 players, one short; the three minor-league hitters are there to be
    // called up.
    Club(5, 12, 5, c.broken == MAJOR ? 12 : 13);
    Minors(5, 3, 3, 100);
    LoadTable();
    // Built valid first and then broken, so that a lineup or rotation case has a single fault and
    // the roster itself stays legal.
    BuildLineupsAndRotation(5);
    if (c.broken == LINEUP) BreakLineup(5);
    if (c.broken == ROTATION) BreakRotation(5);
    SeasonFixture season;
    // A user list of 0 leaves club 5 to the computer. Settings 10, 11 and 12 carry the three
    // options of the case.
    season.Users({c.user ? 5 : 0}).Setting(10, c.lineupMgmt).Setting(11, c.rotationMgmt).Setting(12, c.autoMinors);
    season.Attach();
    *Dialog_GetBox() = DialogBox{};
    Roster_CheckAndFix(5, c.ask);
    // The box was emptied just before the call, so its callback tells which question opened and
    // stays null when none did.
    const DialogAnswerFn asked = Dialog_GetBox()->callback;
    EXPECT_EQ(asked == RosterPrompt_FixOrPause, c.outcome == ASK_ROSTER);
    EXPECT_EQ(asked == Prompt_FixLineupDuringSim, c.outcome == ASK_LINEUP);
    EXPECT_EQ(asked == Prompt_FixRotationDuringSim, c.outcome == ASK_ROTATION);
    EXPECT_EQ(asked == nullptr, c.outcome == FIX || c.outcome == NOTHING);
    const bool fixed = Roster_IsMajorRosterValid(5) && Lineup_IsValid(5) && Roster_IsRotationValid(5);
    EXPECT_EQ(fixed, c.outcome == FIX || c.outcome == NOTHING);
    Season_Detach();
  }
}

TEST_F(RosterRulesTest, AComputerClubOf14PitchersAnd11HittersDropsTwoAndAddsTwo) {
  // 14 + 11 = 25, so the total is right and only the split is wrong: two pitchers must go and two
  // hitters come in, giving 12 and 13.
  Club(5, 14, 5, 11);
  Minors(5, 3, 5, 100);
  LoadTable();
  Roster_CheckAndFix(5, 0);
  EXPECT_EQ(ActiveMajors(5, true), 12);
  EXPECT_EQ(ActiveMajors(5, false), 13);
  EXPECT_EQ(Roster_IsMajorRosterValid(5), 1);
}

// The questions: texts with and without the club's name, then the answers.
TEST_F(RosterRulesTest, EachQuestionFormatsItsText) {
  struct Case {
    int (*prompt)(int, int, char*);
    const char* text;
  };
  const char* const needs =
      "Rockets of the E:  Your roster needs adjustment.  You have too few pitchers on your roster.  Would you like "
      "to have the AI automatically fix your roster?";
  const Case cases[] = {
      {RosterPrompt_FixOrPause, needs},
      {RosterPrompt_FixThenSchedule, needs},
      {RosterPrompt_FixThenLadder, needs},
      {RosterPrompt_FixThenBack, needs},
      {RosterPrompt_FixForTradeAdvice,
       "Before your manager can suggest trades for you, you must have a valid roster.  You have too few pitchers on "
       "your roster.  Would you like to have the AI automatically fix your roster?"},
      {RosterPrompt_FixMinors,
       "Rockets of the E: Your minor league roster is invalid.  You must have at least 3 batters and 3 pitchers in "
       "the minors.  Would you like the AI to fix this for you?"},
      {RosterPrompt_FixBeforeProceeding,
       "Rockets of the E:  Your roster needs adjustment before proceeding.  You have too few pitchers on your "
       "roster.  Would you like to have the AI automatically fix your roster?"},
      {RosterPrompt_FixBeforeRegularSeason,
       "Rockets of the E:  Before progressing to the regular season, you must fix the following problem:  You have "
       "too few pitchers on your roster.  Would you like to have the AI automatically fix your roster?"},
  };
  // 21 players with 8 pitchers break two rules, the pitcher count and the total; the texts name
  // the pitchers.
  Club(5, 8, 5, 13);
  LoadTable();
  // Sixteen name bytes and no terminator: the name is read with that bound.
  std::memcpy(TeamDB_GetTeam(5) + TR_NAME, "Rockets of the E", 16);
  // A read past the sixteen bytes would bring this X into the text.
  TeamDB_GetTeam(5)[TR_NAME + 16] = 'X';
  ASSERT_EQ(Roster_IsMajorRosterValid(5), 0);
  for (const Case& c : cases) {
    char text[ROSTER_PROMPT_TEXT_SIZE];
    // The filler leaves no zero byte in the buffer, so the comparison also needs the prompt to
    // write its own terminator.
    std::memset(text, '#', sizeof text);
    c.prompt(4, 0, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(RosterRulesTest, EachQuestionsAnswersFixAndMoveOn) {
  struct Case {
    const char* what;
    int (*prompt)(int, int, char*);
    int answer;
    u8 mode;
    bool fromSimulation;
    const char* menu;  // null: none
    bool paused, fixed;
  };
  // The mode decides some of the targets: a yes to the schedule question leads to the franchise's
  // or the season's schedule menu. For a no before proceeding the way in counts too: in franchise
  // mode it goes to the manager menu when the simulation menu came before the prompt, and to the
  // previous page otherwise.
  const Case cases[] = {
      {"fix or pause: yes", RosterPrompt_FixOrPause, 1, 4, false, nullptr, false, true},
      {"fix or pause: no", RosterPrompt_FixOrPause, 0, 4, false, nullptr, true, false},
      {"schedule, franchise", RosterPrompt_FixThenSchedule, 1, GAME_MODE_FRANCHISE, false, "Franchise_Schedule_Menu", false, true},
      {"schedule, season", RosterPrompt_FixThenSchedule, 1, 4, false, "Season_Schedule_Menu", false, true},
      {"schedule: no", RosterPrompt_FixThenSchedule, 0, 4, false, nullptr, false, false},
      {"trade advice", RosterPrompt_FixForTradeAdvice, 1, GAME_MODE_FRANCHISE, false, "Franchise_TradeOptions_Menu", false, true},
      {"ladder", RosterPrompt_FixThenLadder, 1, 4, false, "Trny_Ladder3_Menu", false, true},
      {"proceeding: yes", RosterPrompt_FixBeforeProceeding, 1, 4, false, "PreviousPage", false, true},
      {"proceeding: no from the simulation", RosterPrompt_FixBeforeProceeding, 0, GAME_MODE_FRANCHISE, true, "Franchise_GenManager_Menu", false, false},
      {"proceeding: no, franchise", RosterPrompt_FixBeforeProceeding, 0, GAME_MODE_FRANCHISE, false, "PreviousPage", false, false},
      {"proceeding: no, season", RosterPrompt_FixBeforeProceeding, 0, 4, false, "Season_GenManager_Menu", false, false},
      {"back: yes", RosterPrompt_FixThenBack, 1, 4, false, "PreviousPage", false, true},
      {"back: no", RosterPrompt_FixThenBack, 0, 4, false, "PreviousPage", false, false},
      {"regular season", RosterPrompt_FixBeforeRegularSeason, 1, GAME_MODE_FRANCHISE, false, "Franchise_TrainingResults_Menu", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // 24 players, one hitter short, with four minor-league hitters to call up, so a yes can make
    // the roster legal and a no leaves it broken.
    Club(5, 12, 5, 12);
    Minors(5, 3, 4, 100);
    LoadTable();
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    TestHost host;
    EnterPromptMenu(&host, c.fromSimulation);
    ASSERT_EQ(Roster_IsMajorRosterValid(5), 0);
    StandIn_ClearLog();
    // A pause moves this 5 into gSeasonKeptState and leaves loopState at 0; without a pause both
    // stay as they are set here.
    gSeasonDay.loopState = 5;
    gSeasonKeptState = 0;
    // With a null text the prompt handles the answer, 1 for yes and 0 for no, instead of
    // formatting its question.
    c.prompt(3, c.answer, nullptr);
    EXPECT_EQ(gSeasonKeptState == 5, c.paused);
    EXPECT_EQ(gSeasonDay.loopState, c.paused ? 0 : 5);
    gSeasonDay = SeasonDayState{};
    // The test movie holds just the prompt menu and, in one case, the simulation menu, so the
    // check is on the menu asked for and not on one that has opened.
    EXPECT_EQ(MenuAsked(), c.menu ? Flash_LookupGlobalSymbol(c.menu) : 0);
    EXPECT_EQ(Roster_IsMajorRosterValid(5), c.fixed ? 1 : 0);
  }
}

TEST_F(RosterRulesTest, TheMinorsQuestionBalancesTheMinorsInstead) {
  Club(5, 12, 5, 13);
  // One pitcher of the three needed; the two free-agent pitchers are just enough, 1 + 2 = 3, and
  // the three hitters already suffice.
  Minors(5, 1, 3, 100);
  FreeAgents(-1, 2, 0, 300);
  LoadTable();
  ASSERT_EQ(Roster_IsMinorRosterValid(5), 0);
  RosterPrompt_FixMinors(3, 1, nullptr);
  EXPECT_EQ(Roster_IsMinorRosterValid(5), 1);
}

}  // namespace
