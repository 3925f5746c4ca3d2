// The season's prompts over a season of the sample league
// (day_loop_support.h): the choice boxes' answers, the simulation start
// box, pause and restart, the notices' texts and the progress tasks.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/rand.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster/cpugm_trade.h"
#include "season/season_prompts.h"
#include "day_loop_support.h"

namespace {

// The tests call the dialog callbacks directly with an event number, an answer and a text buffer,
// then read the outcome from gSeasonDay, the season record and the one dialog box. In these calls
// event 0 opens a box, 1 is its first shown frame, 2 a later frame, 3 delivers the answer and 4
// asks for the text. ShowBox puts a callback in the box without opening a dialog, Text collects
// what event 4 writes, and BreakLineup makes a club fail the lineup check. State carries over
// between calls, so tests that run several cases reset the box, the log or the whole season in
// between.
class SeasonPromptsTest : public DayLoopTest {
 protected:
  // The box as the runtime shows it, answered by the callback.
  static void ShowBox(DialogAnswerFn fn) {
    // Static because the box keeps a pointer to these bytes after ShowBox has returned.
    static const u8 kRecord[4] = {};
    DialogBox* box = Dialog_GetBox();
    box->record = kRecord;
    box->callback = fn;
    // The shown state is the starting point for the tests that expect a callback to move the box
    // to DIALOG_CLOSE_REQUESTED.
    box->state = DIALOG_SHOWN;
  }
  static std::string Text(DialogAnswerFn fn) {
    // The filler tells a callback that writes nothing, which yields "unwritten", from one that
    // writes an empty string, as Season_AutoLineupsCallback is expected to.
    char text[256] = "unwritten";
    fn(4, 0, text);
    return text;
  }
  // Zeroes the position of every player of the club in the first lineup variant only, which is
  // enough for Lineup_IsValid to return 0. RosterAI_AutoLineups makes the club valid again.
  static void BreakLineup(i32 team) {
    StatsView* view = StatsDB_GetLeagueView();
    // The view's last slot is inclusive, hence <= rather than <.
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team) PR_SetI8(r, LINEUP_VARIANTS[0].position, 0);
    }
  }
};

TEST_F(SeasonPromptsTest, EveryChoiceBoxAnswerSetsItsStateAndStartsTheBoxOrAStep) {
  // box: the start box opened (and simContinue set); step: DayLoop_Step ran
  // (it sets scheduleRefresh), ending in the state given.
  enum Then { kNothing, kBox, kStep };
  struct Case {
    DialogAnswerFn fn;
    i32 answer;
    u8 state;
    Then then;
  };
  // Each row reads callback, answer, loop state afterwards, consequence. For example, answer 1 to
  // Season_SimRangeCallbackA must leave state 5, open the start box once, set simContinue to 1 and
  // leave scheduleRefresh at 0.
  const Case cases[] = {
      {Season_SimChoiceCallback, 0, 2, kBox},          {Season_SimChoiceCallback, 1, 0, kNothing},
      {Season_SimRangeCallbackA, 0, 1, kBox},          {Season_SimRangeCallbackA, 1, 5, kBox},
      {Season_SimRangeCallbackA, 2, 2, kBox},          {Season_SimRangeCallbackA, 3, 4, kBox},
      {Season_SimRangeCallbackB, 0, 0, kStep},         {Season_SimRangeCallbackB, 1, 0, kStep},
      {Season_SimRangeCallbackB, 2, 3, kBox},          {Season_SimRangeCallbackB, 3, 0, kStep},
      {Season_DayChoiceCallbackA, 0, 0, kStep},        {Season_DayChoiceCallbackA, 1, 0, kStep},
      {Season_DayChoiceCallbackA, 2, 3, kBox},         {Season_DayChoiceCallbackA, 3, 4, kBox},
      {Season_DayChoiceCallbackB, 0, 1, kBox},         {Season_DayChoiceCallbackB, 1, 5, kBox},
      {Season_DayChoiceCallbackB, 2, 2, kBox},         {Season_DayChoiceCallbackB, 3, 4, kBox},
      {Season_DoneSimCallback, 0, 0, kStep},           {Season_DoneSimPlayCallback, 0, 0, kStep},
      {Season_DoneSimPlayCallback, 1, 0, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << reinterpret_cast<const void*>(c.fn) << " answer " << c.answer);
    // A fresh season and a cleared day state for every row, because a step plays games and sets
    // flags that would otherwise satisfy or spoil the next row's checks.
    NewSeason(0);
    gSeasonDay = SeasonDayState{};
    gSeasonDay.loopState = 0;
    *Dialog_GetBox() = DialogBox{};
    // A computer game is selected, so the steps play it without the user.
    Select(GameOf(7));
    c.fn(3, c.answer, nullptr);
    EXPECT_EQ(gSeasonDay.loopState, c.state);
    // The three checks together tell the outcomes apart: a box sets simContinue, a step sets
    // scheduleRefresh, and kNothing must leave both at 0 with no box opened.
    EXPECT_EQ(Opened("Season_Schedule3_Menu"), c.then == kBox ? 1 : 0);
    EXPECT_EQ(gSeasonDay.simContinue, c.then == kBox ? 1u : 0u);
    EXPECT_EQ(gSeasonDay.scheduleRefresh, c.then == kStep ? 1u : 0u);
  }
}

TEST_F(SeasonPromptsTest, SimulatingThroughAGameOfTheLastDayRunsToTheScheduleLastEntry) {
  // A game of the last regular-season day other than the last entry.
  const u8* lastDay = record_ + SEASON_LAST_REGULAR_DAY;
  u8* game = nullptr;
  // The search stops short of the final entry. Had the final entry been selected to begin with,
  // the move of the selection to it could not be seen.
  for (i32 k = 0; k < Entries() - 1 && !game; ++k)
    if (Entry(k)[DATE_MONTH] == lastDay[DATE_MONTH] && Entry(k)[DATE_DAY] == lastDay[DATE_DAY]) game = Entry(k);
  ASSERT_NE(game, nullptr);
  Select(game);
  std::memcpy(gSeasonDay.targetDate, game, 6);
  // Both the selection and the six-byte target date start at the game found, and answer 2 must
  // move both to the schedule's last entry.
  Season_SimRangeCallbackA(3, 2, nullptr);
  const u8* last = Entry(Entries() - 1);
  EXPECT_EQ(ReadLE32(record_ + SEASON_SELECTED_GAME), Season_ReferenceOfEntry(record_, last));
  EXPECT_EQ(std::memcmp(gSeasonDay.targetDate, last, 6), 0);
  // Any other day keeps the selection.
  NewSeason(0);
  // The counter-case: the first entry is not on the last regular-season day, so the same answer
  // must leave the selected game alone.
  Select(Entry(0));
  std::memcpy(gSeasonDay.targetDate, Entry(0), 6);
  Season_SimRangeCallbackA(3, 2, nullptr);
  EXPECT_EQ(ReadLE32(record_ + SEASON_SELECTED_GAME), Season_ReferenceOfEntry(record_, Entry(0)));
}

TEST_F(SeasonPromptsTest, TheStartBoxNeverStaysFixesUserRostersUnlessRefreshingAndNamesTheSimulatedGame) {
  Screen();
  // The simulated game, simContinue and stopReason all start nonzero, so that their clearing by
  // the opening box can be observed.
  WriteLE32(record_ + SEASON_SIMULATED_GAME, Season_ReferenceOfEntry(record_, Entry(0)));
  gSeasonDay.simContinue = 1;
  gSeasonDay.stopReason = 1;
  gSeasonDay.scheduleRefresh = 1;
  BreakLineup(0);
  DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
  EXPECT_EQ(ReadLE32(record_ + SEASON_SIMULATED_GAME), 0u);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  EXPECT_EQ(gSeasonDay.stopReason, 0);
  EXPECT_EQ(DMV_GetDialogCallback(), nullptr) << "dismissed as it opens";
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
  EXPECT_EQ(MenuAsked(), SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(Lineup_IsValid(0), 0) << "refreshing: no roster fixed";
  // Without scheduleRefresh the user team's roster is fixed (asking first);
  // its question stays.
  *Dialog_GetBox() = DialogBox{};
  gSeasonDay.scheduleRefresh = 0;
  DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
  // A callback is still set, but it is neither the progress callback nor on the start box, so the
  // roster question has taken the single box over.
  EXPECT_NE(DMV_GetDialogCallback(), nullptr);
  EXPECT_NE(DMV_GetDialogCallback(), Season_SimProgressCallback);
  EXPECT_NE(Dialog_GetBox()->dialog, SYM_Season_Schedule3_Menu);
  // The text of the game simulated.
  u8* game = Entry(3);
  // Different scores fix the order in the text: visitors 4 and home 7 must read "(4-7)", with the
  // visitors' name first.
  game[SCHEDULE_VISITOR_RUNS] = 4;
  game[SCHEDULE_HOME_RUNS] = 7;
  WriteLE32(record_ + SEASON_SIMULATED_GAME, Season_ReferenceOfEntry(record_, game));
  // The name field is copied as 16 bytes, so the zeroed 17th byte ends the string even when a name
  // fills the field.
  char visitors[17] = {}, home[17] = {};
  std::memcpy(visitors, TeamDB_GetTeam(game[SCHEDULE_VISITOR_TEAM]) + TR_NAME, 16);
  std::memcpy(home, TeamDB_GetTeam(game[SCHEDULE_HOME_TEAM]) + TR_NAME, 16);
  EXPECT_EQ(Text(Season_SimProgressCallback), std::string(visitors) + " at " + home + " (4-7)");
}

TEST_F(SeasonPromptsTest, TheStartBoxFramesTickAndItsAnswerFollowsTheStopReason) {
  // The box's later frames (were it to stay) tick the loop; a stop closes
  // it; its answer opens the stop's question.
  u8 target[6];
  std::memcpy(target, record_ + SEASON_LAST_REGULAR_DAY, 6);
  Start(DAYLOOP_SIM_TO_DATE, target);
  // Cleared by hand so that the 1 seen after the first shown frame can only come from the
  // callback.
  gSeasonDay.simContinue = 0;
  ShowBox(Season_SimProgressCallback);
  Season_SimProgressCallback(1, 0, nullptr);  // the first shown frame
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  Season_SimProgressCallback(2, 0, nullptr);
  // One later frame plays exactly one game; the first shown frame played none.
  EXPECT_EQ(Played(), 1);
  // A stop raised by a tick closes the box and stops the simulation.
  Users(2);
  gSeasonDay.stopAtUserGames = 1;
  // The bound of 400 frames ends the loop if no stop is ever raised, and the check after it then
  // fails instead of the test hanging.
  for (int i = 0; i < 400 && gSeasonDay.stopReason == DAYLOOP_STOP_NONE; ++i)
    Season_SimProgressCallback(2, 0, nullptr);
  EXPECT_EQ(gSeasonDay.stopReason, DAYLOOP_STOP_USER_GAME);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
  struct Case {
    u8 reason;
    const char* dialog;
  };
  for (const Case c : {Case{1, "Franchise_SimulateUserGame_Dialog"}, Case{2, "Franchise_ManageInjury_Dialog"}}) {
    // The log is cleared for each reason, so the count of 1 belongs to this answer alone.
    log_.clear();
    gSeasonDay.stopReason = c.reason;
    Season_SimProgressCallback(3, 0, nullptr);
    EXPECT_EQ(Opened(c.dialog), 1) << c.dialog;
  }
}

TEST_F(SeasonPromptsTest, PauseKeepsTheStateAndRestartRestoresItUnlessALineupIsInvalid) {
  gSeasonDay.loopState = DAYLOOP_SIM_TO_GAME_BOX;
  Season_SimPauseCallback(3, 0, nullptr);  // no: go on
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_SIM_TO_GAME_BOX);
  gSeasonDay.simContinue = 0;
  Season_SimPauseCallback(3, 1, nullptr);  // yes: stop
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  // Stopping moves the running state to gSeasonKeptState before the loop goes idle; the restart
  // further down reads it back from there.
  EXPECT_EQ(gSeasonKeptState, DAYLOOP_SIM_TO_GAME_BOX);
  EXPECT_EQ(Text(Season_RestartSimCallback), "Would you like to restart simulation?");
  // An invalid lineup: its question, and the loop stays stopped.
  BreakLineup(0);
  // The answer is yes, yet the lineup check comes first: the question replaces the restart, and
  // the loop state and simContinue stay as the pause left them.
  Season_RestartSimCallback(3, 1, nullptr);
  EXPECT_EQ(DMV_GetDialogCallback(), Prompt_FixLineupDuringSim);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_TradeVerify_Dialog);
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  // Valid again: the kept state comes back and the simulation goes on.
  RosterAI_AutoLineups(0, 1);
  ASSERT_EQ(Lineup_IsValid(0), 1);
  Season_RestartSimCallback(3, 1, nullptr);
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_SIM_TO_GAME_BOX);
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  // Season_PauseDayLoop keeps the state and idles through state 9.
  gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
  Season_PauseDayLoop();
  // The newly kept state replaces the DAYLOOP_SIM_TO_GAME_BOX kept by the earlier pause.
  EXPECT_EQ(gSeasonKeptState, DAYLOOP_SIM_TO_DATE);
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
}

TEST_F(SeasonPromptsTest, TheNoticesAndQuestionsSayTheirTextsExactly) {
  struct Case {
    DialogAnswerFn fn;
    const char* text;
  };
  const Case cases[] = {
      {Season_PastDeadlineCallback, " You are past the trading deadline and may not make a trade."},
      {Season_DeadlineDayCallback, "Today is the trading deadline.  Better make your moves today!"},
      {Season_StopForDeadlineCallback, "Would you like to stop simulation so that you can make some deadline deals?"},
      {Season_NotEnoughBattersCallback, "You do not have enough batters to autogenerate a lineup or depth chart."},
      {Season_TooManyHittersCallback,
       "With more than 25 hitters on your roster, you can not autogenerate your lineup.  Try fixing your roster."},
      {Season_NinePitchersRotationCallback,
       "You must have at least 9 pitchers on your roster to enter the pitching rotation screen.  Would you like the "
       "AI to balance your roster?"},
      {Season_NotEnoughPitchersCallback,
       "You do not have enough pitchers to generate a staff.  You need at least nine major league pitchers."},
      {Season_RebuildRotationCallback, "Would you like the AI to rebuild your pitching rotation?"},
      {Season_AutogenerateLineupCallback, "Would you like the AI to autogenerate your lineup?"},
      {Season_AutoLineupsCallback, ""},
      {Season_PostseasonStatsCallback, "Postseason stats are not viewable until the first game of the playoffs is played."},
      {Season_RestartSimCallback, "Would you like to restart simulation?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.fn), c.text);
  // A real buffer is passed with event 2, so a write outside event 4 would show as a change of the
  // "x".
  char untouched[8] = "x";
  Season_PastDeadlineCallback(2, 0, untouched);
  EXPECT_STREQ(untouched, "x") << "only event 4 writes";
}

TEST_F(SeasonPromptsTest, TheDeadlineNoticeStartsTheDealsUnlessEveryClubIsUserRun) {
  // With 1 user there are computer clubs left to deal and the box opens; with 30 every club is
  // user-run and nothing may open.
  for (const i32 users : {1, 30}) {
    log_.clear();
    *Dialog_GetBox() = DialogBox{};
    Users(users);
    Season_DeadlineDayCallback(3, 0, nullptr);
    EXPECT_EQ(Opened("Generic_VMU"), users < 30 ? 1 : 0) << users;
    *Dialog_GetBox() = DialogBox{};
  }
  // "CPU Trading" off: no deals either.
  log_.clear();
  Users(1);
  // One user opened the deals in the loop above, so this setting is the only difference that can
  // keep the box closed.
  record_[SEASON_SETTINGS + 5] = 0;
  Season_DeadlineDayCallback(3, 0, nullptr);
  EXPECT_EQ(Opened("Generic_VMU"), 0);
}

TEST_F(SeasonPromptsTest, TheRosterTaskFixesEveryComputerClubOneAFrameTextAndWorkTakingTurns) {
  Users(2);
  // Users at both ends of the club list leave clubs 1 to 28 to the computer, so the task must skip
  // both the first and the last club.
  WriteLE32(record_ + SEASON_USER_SLOTS + USER_SLOT_SIZE + USER_SLOT_TEAM, 29);  // users 0 and 29
  ShowBox(Season_FixCpuRostersTask);
  Season_FixCpuRostersTask(0, 0, nullptr);
  std::vector<std::string> texts;
  for (int frame = 0; frame < 100 && Dialog_GetBox()->state == DIALOG_SHOWN; ++frame) {
    Season_FixCpuRostersTask(2, 0, nullptr);
    // The first frame gets a second work event before any text is asked for. If that did work,
    // club 1 would be passed over and the first text would no longer be its name.
    if (frame == 0) {
      // No text shown yet: no work either, twice in a row.
      Season_FixCpuRostersTask(2, 0, nullptr);
    }
    texts.push_back(Text(Season_FixCpuRostersTask));
  }
  std::vector<std::string> expected;
  for (i32 t = 1; t <= 28; ++t) {
    char name[17] = {};
    std::memcpy(name, TeamDB_GetTeam(t) + TR_NAME, 16);
    expected.push_back(std::string("Fixing the ") + name + "'s roster");
  }
  expected.push_back(" ");
  // 28 club names and the closing " " make 29 texts. The size is asserted first because the
  // comparison below takes that many from the front; further texts are allowed.
  ASSERT_GE(texts.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
}

TEST_F(SeasonPromptsTest, TheDeadlineTaskNamesAClubEveryFifteenthFrameAndAsksAfterTheThird) {
  // The clubs' trades themselves are the computer managers' (their own
  // tests); with "CPU Trading" off every drawn club only shows its name.
  CpuGM_SetTradingOn(0);
  std::set<i32> stopsAfter;
  for (u32 seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Rand_Seed(&gRandSecond, seed);
    // The task uses this selector while it runs, so a recognisable value is planted here and must
    // be back at the end.
    gSeasonDay.lineupVariantSelector = 3;
    log_.clear();
    ShowBox(Season_DeadlineDealsTask);
    Season_DeadlineDealsTask(0, 0, nullptr);
    EXPECT_EQ(gSeasonDay.simContinue, 0u);
    Season_DeadlineDealsTask(1, 0, nullptr);
    EXPECT_EQ(gSeasonDay.simContinue, 1u);
    std::vector<std::string> names;  // a new name each time it changes
    i32 firstNamed = -1, lastChange = -1, frame = 0;
    // The run ends when another callback takes over the box, which is the stop question; 2000
    // frames is only a bound against a run that never stops.
    for (; frame < 2000 && Dialog_GetBox()->callback == Season_DeadlineDealsTask; ++frame) {
      Season_DeadlineDealsTask(2, 0, nullptr);
      // Checked again after the frame, since that frame may have put up the question and the
      // task's text would no longer belong to the box.
      if (Dialog_GetBox()->callback != Season_DeadlineDealsTask) break;
      const u32 before = gSeasonDay.lineupVariantSelector;
      const std::string text = Text(Season_DeadlineDealsTask);
      // Frames on which the selector holds this value are not counted as naming a club.
      if (before == 0xFFFFFFFFu) continue;
      if (firstNamed < 0) firstNamed = frame;
      // Turns are counted by frames passed, not by comparing texts, so a club named twice running
      // still counts twice. With a first name on frame 4, entries are made on frames 4, 19 and 34.
      if (names.empty() || frame - lastChange >= 15) {
        if (lastChange >= 0) {
          EXPECT_EQ((frame - lastChange) % 15, 0);
        }
        names.push_back(text);
        lastChange = frame;
      }
      EXPECT_NE(text.find(" are making some deadline deals!"), std::string::npos);
    }
    ASSERT_GE(firstNamed, 0);
    EXPECT_LT(firstNamed, 15) << "the first club comes on the first frame counted a multiple of 15";
    EXPECT_EQ(Opened("TradeVerify_Dialog"), 1) << "the stop question";
    EXPECT_GE(names.size(), 3u) << "never before the third club";
    EXPECT_EQ(gSeasonDay.lineupVariantSelector, 3u) << "the selector is given back";
    stopsAfter.insert(static_cast<i32>(names.size()));
    *Dialog_GetBox() = DialogBox{};
  }
  // Twelve seeds must give at least two different numbers of turns; a stop after a fixed number
  // would leave a single value in the set.
  EXPECT_GT(stopsAfter.size(), 1u) << "the stop is drawn";
}

}  // namespace
