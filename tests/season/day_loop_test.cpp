// The day loop over a season of the sample league (day_loop_support.h):
// one game a frame, its stops and questions through the real dialog
// runtime, the states that play the selected day, the rest of the season
// simulated on its own, and the window count.
#include <cstring>

#include "league/gstats.h"
#include "league/teamdb.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "league/statsdb.h"
#include "season/calendar.h"
#include "season/schedule.h"
#include "season/season_games.h"
#include "day_loop_support.h"
#include "season_support.h"

namespace {

// A week after today.
void WeekAhead(const u8* record, u8* out) {
  // Times here are clock readings and one day is 2400 of them, so 7 * 2400 moves the result seven
  // days on. The sum goes to out; the record's own date is only read.
  Calendar_AddTime(out, record + SEASON_TODAY, 7 * 2400, nullptr, nullptr);
}

TEST_F(DayLoopTest, SimulatingToADateWeekAheadPlaysOneGameAFrameThenAsksOnce) {
  u8 target[6];
  WeekAhead(record_, target);
  // Counted before the first frame, because the simulated games drop out of the unplayed count as
  // they are played. Later this number is compared with both the games played and the frames used.
  const i32 due = Schedule_CountUnplayedInWindow(record_ + SEASON_TODAY, target, nullptr);
  ASSERT_GT(due, 5);
  Start(DAYLOOP_SIM_TO_DATE, target);
  i32 frames = 0;
  while (gSeasonDay.loopState == DAYLOOP_SIM_TO_DATE && frames < 1000) {
    const i32 before = Played();
    Frame();
    ++frames;
    // The frame that leaves the state plays nothing, so the one-game check holds only while the
    // loop is still simulating. With 40 games due, frames 1 to 40 play one each and frame 41
    // changes the state.
    if (gSeasonDay.loopState == DAYLOOP_SIM_TO_DATE) {
      ASSERT_EQ(Played(), before + 1) << "frame " << frames;
    }
  }
  EXPECT_EQ(Played(), due);
  EXPECT_EQ(frames, due + 1) << "a game a frame, then the move to state 6";
  EXPECT_EQ(FramesToBox(), SYM_Season_DoneSim_Play_Menu);
  // The box stays unanswered for 30 more frames. If the question were asked again on a later
  // frame, the log would hold a second opening.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Opened("Season_DoneSim_Play_Menu"), 1);
  Answer(1);  // "Stop"
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_EQ(Played(), due);
}

TEST_F(DayLoopTest, ASecondUserTeamsFirstGameStopsTheLoopAndTheSide0TeamsGamesAreSimulated) {
  Users(2);
  gSeasonDay.stopAtUserGames = 1;
  // The pointer leads into the season record, so the played checks further down read the live
  // entry and see it change.
  const u8* first1 = GameOf(1);
  ASSERT_NE(first1, nullptr);
  // The target is the last regular day, far behind the stop expected here, so reaching the target
  // date cannot be what ends the simulation.
  Start(DAYLOOP_SIM_TO_DATE, record_ + SEASON_LAST_REGULAR_DAY);
  for (int i = 0; i < 400 && gSeasonDay.stopReason == DAYLOOP_STOP_NONE; ++i) Frame();
  ASSERT_EQ(gSeasonDay.stopReason, DAYLOOP_STOP_USER_GAME);
  EXPECT_EQ(gSeasonDay.stopTeam, 1);
  EXPECT_FALSE(ScheduleEntry_IsPlayed(first1)) << "stopped before the game";
  EXPECT_EQ(Season_HasTeamNotPlayed(1), 1);
  // The walk ends by pointer identity. It needs no bound because first1 came from GameOf, which
  // returns one of these same entries.
  for (i32 k = 0; Entry(k) != first1; ++k)
    EXPECT_TRUE(ScheduleEntry_IsPlayed(Entry(k))) << "every earlier game was played, team 0's too: " << k;
  EXPECT_EQ(FramesToBox(), SYM_Franchise_SimulateUserGame_Dialog);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  Answer(1);  // "Yes": the computer plays the user teams' games
  EXPECT_EQ(gSeasonDay.stopAtUserGames, 0u);
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  // The answer only sets simContinue again; the game itself is played by a later frame, hence the
  // wait with a limit.
  for (int i = 0; i < 40 && !ScheduleEntry_IsPlayed(first1); ++i) Frame();
  EXPECT_TRUE(ScheduleEntry_IsPlayed(first1));
  EXPECT_EQ(Opened("Franchise_SimulateUserGame_Dialog"), 1);
}

TEST_F(DayLoopTest, TheGameThatEndsTheRegularSeasonLeadsToTheSeasonOverBoxOnce) {
  // An entry begins with its date, so the last entry can serve both as the selected game and as
  // the target date that Start copies.
  u8* last = Entry(Entries() - 1);
  Select(last);
  Start(DAYLOOP_SIM_TO_GAME_PLAY, last);
  for (int i = 0; i < 400 && gSeasonDay.loopState != DAYLOOP_ASK_AFTER_SELECTED; ++i) Frame();
  ASSERT_EQ(gSeasonDay.loopState, DAYLOOP_ASK_AFTER_SELECTED);
  EXPECT_EQ(gSeasonDay.seasonOverPending, 1u);
  EXPECT_EQ(FramesToBox(), SYM_Season_PrePost_Menu);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Opened("Season_PrePost_Menu"), 1);
  EXPECT_EQ(Opened("Season_DoneSim_Menu"), 0);
  EXPECT_EQ(gSeasonDay.seasonOverPending, 0u);
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_EQ(Played(), Entries());
}

TEST_F(DayLoopTest, PlayingTheDayPlaysItsOtherComputerGamesButNeverTheSelectedNorAUserTeamsGame) {
  struct Case {
    u8 state;
    u32 scheduled;
  };
  for (const Case c : {Case{DAYLOOP_PLAY_DAY, 0}, Case{DAYLOOP_PLAY_DAY_SCHEDULED, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The order matters: NewSeason makes the record afresh with one user team, so Users must write
    // its count afterwards. Screen is needed because MenuAsked reads the menu change from the
    // current screen.
    NewSeason(0);
    Screen();
    Users(2);
    // Team 0's first day: its game is selected; team 1 plays that day too
    // unless the schedule says otherwise.
    u8* selected = GameOf(0);
    ASSERT_NE(selected, nullptr);
    Select(selected);
    gSeasonDay.loopState = c.state;
    // The step is called directly instead of through Frame, and this single call plays the whole
    // day, unlike the date simulation with its one game a frame.
    DayLoop_Step();
    i32 playedThatDay = 0;
    for (i32 k = 0; k < Entries(); ++k) {
      const u8* e = Entry(k);
      const bool sameDay = e[DATE_MONTH] == selected[DATE_MONTH] && e[DATE_DAY] == selected[DATE_DAY];
      // The selected game involves team 0, so excluding the user teams' games also covers the rule
      // that the selected one stays unplayed.
      const bool user = Involves(e, 0) || Involves(e, 1);
      EXPECT_EQ(ScheduleEntry_IsPlayed(e), sameDay && !user) << k;
      playedThatDay += ScheduleEntry_IsPlayed(e);
    }
    // Without this the loop above would also pass on a day that had no other games or where
    // nothing was simulated.
    EXPECT_GT(playedThatDay, 0);
    EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
    EXPECT_EQ(gSeasonDay.scheduledGameStart, c.scheduled);
    EXPECT_EQ(MenuAsked(), SYM_TeamSelect1_Menu);
    gSeasonDay.loopState = DAYLOOP_IDLE;
    DayLoop_Step();
    EXPECT_EQ(gSeasonDay.scheduledGameStart, 0u) << "every step clears it first";
    EXPECT_EQ(gSeasonDay.scheduleRefresh, 1u);
  }
}

TEST_F(DayLoopTest, TheSelectedGameWithItsBoxScoreIsSimulatedCommittedAndShown) {
  Screen();
  u8* selected = GameOf(5);
  Select(selected);
  gSeasonDay.loopState = DAYLOOP_SIM_SELECTED_BOX;
  const u8* before = TeamDB_GetTeam(5);
  // The number is copied out before the step, since the commit raises it in the team's record.
  const i32 games = static_cast<i16>(ReadLE16(before + TR_GAMES));
  DayLoop_Step();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_EQ(GStats_IsGameOver(), 1);
  EXPECT_EQ(static_cast<i16>(ReadLE16(TeamDB_GetTeam(5) + TR_GAMES)), games + 1) << "the game is committed";
  EXPECT_EQ(MenuAsked(), SYM_BoxScore2_Menu);
  EXPECT_EQ(Played(), 0) << "the booking waits for the box score's way on";
}

TEST_F(DayLoopTest, AUserTeamWithAnInvalidLineupIsAskedAndNothingIsPlayed) {
  Screen();
  u8* selected = GameOf(0);
  Select(selected);
  // Nobody holds a place in team 0's first stored lineup.
  StatsView* view = StatsDB_GetLeagueView();
  // view->last is the last slot itself, not one past it, so the comparison includes it. Emptying
  // the places of lineup variant 0 alone is enough to make the team invalid, which the assertion
  // after the loop confirms.
  for (StatsSlot* s = view->first; s <= view->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
    if (PR_GetI8(r, PR_TEAM) == 0) PR_SetI8(r, LINEUP_VARIANTS[0].position, 0);
  }
  ASSERT_EQ(Lineup_IsValid(0), 0);
  gSeasonDay.loopState = DAYLOOP_PLAY_DAY;
  DayLoop_Step();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_EQ(Played(), 0);
  EXPECT_NE(DMV_GetDialogCallback(), nullptr) << "the fix's question is open";
  EXPECT_NE(MenuAsked(), SYM_TeamSelect1_Menu);
}

TEST_F(DayLoopTest, TheRestOfTheSeasonIsSimulatedOnlyWhenNoUserTeamNorTheAllStarGameIsLeft) {
  // The test needs a schedule with an All-Star entry, so it asks for length 5 instead of the
  // fixture's 0. The null check on allStar fails at once if that length has none.
  NewSeason(5);
  // Every game of the user team played: with the All-Star game unplayed
  // nothing happens; once it is played the loop is started.
  for (i32 k = 0; k < Entries(); ++k)
    if (Involves(Entry(k), 0)) Entry(k)[SCHEDULE_HOME_RUNS] = 1;
  // Clubs are numbered 0 to 29, so a visitor number of 30 or more picks out the All-Star entry.
  // Marking team 0's games above did not touch it.
  u8* allStar = nullptr;
  for (i32 k = 0; k < Entries(); ++k)
    if (Entry(k)[SCHEDULE_VISITOR_TEAM] >= 30) allStar = Entry(k);
  ASSERT_NE(allStar, nullptr);
  DayLoop_AutoSimRest();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_TRUE(log_.empty());
  // A score is what makes an entry count as played: one home run in the entry is enough, with the
  // visitors still at 0.
  allStar[SCHEDULE_HOME_RUNS] = 1;
  DayLoop_AutoSimRest();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_SIM_TO_GAME_PLAY);
  EXPECT_EQ(std::memcmp(gSeasonDay.targetDate, record_ + SEASON_LAST_REGULAR_DAY, 6), 0);
  EXPECT_EQ(Opened("Season_Schedule3_Menu"), 1);
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  // With a user team's game left, nothing.
  gSeasonDay = SeasonDayState{};
  NewSeason(0);
  DayLoop_AutoSimRest();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_IDLE);
  EXPECT_TRUE(log_.empty());
}

TEST_F(DayLoopTest, AWindowWithoutUnplayedGamesMovesOnAtTheFirstTickAndAPlayedSelectionPlaysNothing) {
  struct Case {
    u8 from, to;
  };
  const u8* day = record_ + SEASON_OPENING_DAY;
  for (const Case c : {Case{1, 6}, Case{2, 3}, Case{4, 10}, Case{5, 11}}) {
    gSeasonDay.loopState = c.from;
    std::memcpy(gSeasonDay.targetDate, day, 6);  // before the first game's time
    Calendar_SetTime(gSeasonDay.targetDate, 0);
    Select(nullptr);
    // Each round writes its own state, date and selection first, so the four cases do not depend
    // on each other. One tick must be enough for the change.
    DayLoop_Tick();
    EXPECT_EQ(gSeasonDay.loopState, c.to) << static_cast<int>(c.from);
  }
  u8* selected = Entry(0);
  selected[SCHEDULE_HOME_RUNS] = 3;
  Select(selected);
  gSeasonDay.loopState = DAYLOOP_SIM_SELECTED;
  DayLoop_Tick();
  EXPECT_EQ(gSeasonDay.loopState, DAYLOOP_ASK_AFTER_SELECTED);
  // The one played game is the entry given its score by hand above; the tick added none and noted
  // no simulated game.
  EXPECT_EQ(Played(), 1);
  EXPECT_EQ(ReadLE32(record_ + SEASON_SIMULATED_GAME), 0u);
}

// These counts use a written schedule of four entries instead of the sample league, so each
// expected number can be checked against the list.
class WindowCountTest : public SeasonTest {};

TEST_F(WindowCountTest, TheCountStopsAtTheLastEntryGiven) {
  SeasonFixture season;
  season.Game(3, 5, 1305, 1, 2);
  u8* second = season.Game(3, 5, 1905, 3, 4);
  season.Game(3, 6, 1305, 5, 6, 2, 1);  // played
  season.Game(3, 6, 1905, 7, 8);
  season.Attach();
  u8 from[6], to[6];
  SeasonFixture_Date(from, 3, 5, 1500);  // the day's start is taken
  SeasonFixture_Date(to, 3, 6, 2400);
  EXPECT_EQ(Schedule_CountUnplayedInWindow(from, to, nullptr), 3);
  // The entry given as the last is itself counted: up to the second entry there are two unplayed
  // games, up to the first only one. Without a limit the count is three, as the third entry
  // already has a score.
  EXPECT_EQ(Schedule_CountUnplayedInWindow(from, to, second), 2);
  EXPECT_EQ(Schedule_CountUnplayedInWindow(from, to, season.Entry(0)), 1);
  SeasonFixture_Date(to, 3, 5, 2400);
  EXPECT_EQ(Schedule_CountUnplayedInWindow(from, to, nullptr), 2);
}

}  // namespace
