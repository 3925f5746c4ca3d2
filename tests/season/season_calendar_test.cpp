// The season's calendar screens through the front end's chain over a
// season of the sample league (day_loop_support.h): the calendar's and the
// day list's moves at the season's ends, the day list opened from the
// calendar, the simulation choices of advance, the user checks, the
// simulation screen's frame step, toggles and back button, the restart
// question, the All-Star ballot, and the month's cells (pinned as golden
// texts in tests/season/golden/calendar_cells.txt; VARDLE_UPDATE_GOLDEN=1
// rewrites it).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "day_loop_support.h"
#include "frontend/shell_chain.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "screens/listview.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/season_menus.h"
#include "season/season_prompts.h"

namespace {

constexpr const char* kCellsGolden = VARDLE_SOURCE_DIR "/tests/season/golden/calendar_cells.txt";

class SeasonCalendarTest : public DayLoopTest {
 protected:
  static inline std::vector<i32>* sEffects = nullptr;
  void SetUp() override {
    DayLoopTest::SetUp();
    Screen();
    sEffects = &effects_;
    Shell_SetMenuEffectObserver([](i32 id) { sEffects->push_back(id); });
    gSeasonDay.sideTeam[0] = 0;
    std::memcpy(gSeasonDay.calendarDate, record_ + SEASON_OPENING_DAY, 6);
  }
  void TearDown() override {
    Shell_SetMenuEffectObserver(nullptr);
    sEffects = nullptr;
    DayLoopTest::TearDown();
  }
  static void* Send(u16 kind, u16 menu, u16 object = 0, i32 argument = 0, void* reply = nullptr) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, argument, reply};
    return Shell_WalkChain(Shell_GetFrontEndChain(), m);
  }
  static std::string Text(void* reply) {
    return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : "<none>";
  }
  // The box opened last (its dialog and callback), then closed.
  struct Box {
    u16 dialog;
    DialogAnswerFn fn;
  };
  static Box TakeBox() {
    const Box b{Dialog_GetBox()->dialog, DMV_GetDialogCallback()};
    *Dialog_GetBox() = DialogBox{};
    return b;
  }
  const u8* FirstDay() const { return record_ + SEASON_OPENING_DAY; }
  const u8* LastDay() const { return record_ + SEASON_THIRD_DATE; }
  void SetToday(const u8* date) { std::memcpy(record_ + SEASON_TODAY, date, 6); }
  // The day's entries in schedule order.
  std::vector<u8*> GamesOn(const u8* date) {
    std::vector<u8*> out;
    for (i32 k = 0; k < Entries(); ++k)
      if (Schedule_IsSameDate(Entry(k), date)) out.push_back(Entry(k));
    return out;
  }
  // A date (time 0) of the season on which team 0 plays after another game
  // of the day; for an off day its game is given to the day's first pair
  // (every club plays every day of the ten-game schedule).
  enum class Day { kLaterInDay, kOff };
  bool FindDay(Day want, u8* date) {
    for (i32 k = 0; k < Entries(); ++k) {
      std::memcpy(date, Entry(k), 6);
      Calendar_SetTime(date, 0);
      if (Entry(k)[SCHEDULE_VISITOR_TEAM] >= 30) continue;
      const std::vector<u8*> day = GamesOn(date);
      for (size_t i = 1; i < day.size(); ++i) {
        if (!Involves(day[i], 0)) continue;
        if (want == Day::kOff) {
          day[i][SCHEDULE_VISITOR_TEAM] = day[0][SCHEDULE_VISITOR_TEAM];
          day[i][SCHEDULE_HOME_TEAM] = day[0][SCHEDULE_HOME_TEAM];
        }
        return true;
      }
    }
    return false;
  }
  std::vector<i32> effects_;
};

TEST_F(SeasonCalendarTest, MovesBeyondTheSeasonDoNothingAndPlayNoSound) {
  // menu, at the first or last day, event: whether the date may move
  struct Case {
    u16 menu;
    bool first;
    u16 kind;
    bool moves;
  };
  const Case cases[] = {
      {SYM_Season_Schedule_Menu, true, SYM_leftButton, false},
      {SYM_Season_Schedule_Menu, true, SYM_upButton, false},
      {SYM_Season_Schedule_Menu, true, SYM_rightButton, true},
      {SYM_Season_Schedule_Menu, true, SYM_downButton, true},
      {SYM_Season_Schedule_Menu, false, SYM_rightButton, false},
      {SYM_Season_Schedule_Menu, false, SYM_downButton, false},
      {SYM_Season_Schedule_Menu, false, SYM_upButton, true},
      {SYM_Season_Day_Menu, true, SYM_leftTrigger, false},
      {SYM_Season_Day_Menu, true, SYM_rightTrigger, true},
      {SYM_Season_Day_Menu, false, SYM_rightTrigger, false},
      {SYM_Season_Day_Menu, false, SYM_leftTrigger, true},
  };
  for (const Case& c : cases) {
    const u8* start = c.first ? FirstDay() : LastDay();
    u8* date = c.menu == SYM_Season_Day_Menu ? gSeasonDay.chosenDay : gSeasonDay.calendarDate;
    std::memcpy(date, start, 6);
    Send(SYM_startOfScreen, c.menu);
    effects_.clear();
    Send(c.kind, c.menu);
    EXPECT_EQ(Calendar_DateKey(date) != Calendar_DateKey(start), c.moves) << c.menu << " " << c.kind;
    EXPECT_EQ(effects_, c.moves ? std::vector<i32>{5} : std::vector<i32>{}) << c.menu << " " << c.kind;
    if (c.moves) {
      EXPECT_EQ(Calendar_DateKey(ListView_GetSlot(0)->date), Calendar_DateKey(date));
    }
  }
  // A week moves seven days.
  std::memcpy(gSeasonDay.calendarDate, FirstDay(), 6);
  Send(SYM_downButton, SYM_Season_Schedule_Menu);
  EXPECT_EQ(Calendar_DayNumber(gSeasonDay.calendarDate), Calendar_DayNumber(FirstDay()) + 7);
}

TEST_F(SeasonCalendarTest, XOpensTheDayListOnTheCalendarDate) {
  Send(SYM_startOfScreen, SYM_Season_Schedule_Menu);
  Send(SYM_rightButton, SYM_Season_Schedule_Menu);
  gSeasonDay.dayListCursor = 3;
  effects_.clear();
  Send(SYM_XButton, SYM_Season_Schedule_Menu);
  EXPECT_EQ(Calendar_DateKey(gSeasonDay.chosenDay), Calendar_DateKey(gSeasonDay.calendarDate));
  EXPECT_EQ(gSeasonDay.scheduleShown, 1u);
  EXPECT_EQ(gSeasonDay.dayListCursor, 0u);
  EXPECT_EQ(MenuAsked(), SYM_Season_Day_Menu);
  EXPECT_EQ(effects_, std::vector<i32>{6});
  // The main menu's alternative path is taken once.
  EXPECT_NE(Send(SYM_takeAltPathEnquiry, SYM_Season_Main_Menu), nullptr);
  EXPECT_EQ(Send(SYM_takeAltPathEnquiry, SYM_Season_Main_Menu), nullptr);
}

TEST_F(SeasonCalendarTest, AdvanceAsksTheChoiceTheDayCalls) {
  // the day, earlier games of the day played: the box asked (0 none)
  struct Case {
    Day day;
    bool playEarlier;
    bool playOwn;
    u16 dialog;
  };
  const Case cases[] = {
      {Day::kLaterInDay, true, false, SYM_Season_Schedule2c_Menu},   // the only unplayed game of the window
      {Day::kLaterInDay, false, false, SYM_Season_Schedule2b_Menu},  // games before it
      {Day::kOff, false, false, SYM_Season_Schedule2a_Menu},         // no game of the team
      {Day::kLaterInDay, false, true, SYM_Season_Schedule2b_Menu},   // its game played: the rest of the day
  };
  for (const Case& c : cases) {
    NewSeason(0);
    gSeasonDay.sideTeam[0] = 0;
    u8 date[6];
    ASSERT_TRUE(FindDay(c.day, date));
    SetToday(date);
    std::memcpy(gSeasonDay.calendarDate, date, 6);
    for (u8* e : GamesOn(date)) {
      if (Involves(e, 0)) {
        if (c.playOwn) e[SCHEDULE_HOME_RUNS] = 3;
        break;
      }
      if (c.playEarlier) e[SCHEDULE_HOME_RUNS] = 1;
    }
    Send(SYM_advanceButton, SYM_Season_Schedule_Menu);
    const Box box = TakeBox();
    EXPECT_EQ(box.dialog, c.dialog) << static_cast<int>(c.day);
    const u8* selected = Season_GetReferencedEntry(record_, ReadLE32(record_ + SEASON_SELECTED_GAME));
    if (c.day == Day::kOff) {
      EXPECT_EQ(selected, nullptr);
    } else {
      ASSERT_NE(selected, nullptr);
      EXPECT_TRUE(Involves(selected, 0));
    }
    if (c.playOwn || c.day == Day::kOff) {
      EXPECT_EQ(Calendar_TimeOf(gSeasonDay.targetDate), 2400);
    } else {
      EXPECT_EQ(Calendar_DateKey(gSeasonDay.targetDate), Calendar_DateKey(selected));
    }
  }
  // Nothing unplayed up to the date: nothing asked.
  u8 date[6];
  ASSERT_TRUE(FindDay(Day::kLaterInDay, date));
  for (i32 k = 0; k < Entries(); ++k)
    if (Calendar_DateKey(Entry(k)) < Calendar_DateKey(date) + (1 << 16)) Entry(k)[SCHEDULE_HOME_RUNS] = 1;
  SetToday(FirstDay());
  std::memcpy(gSeasonDay.calendarDate, date, 6);
  Send(SYM_advanceButton, SYM_Season_Schedule_Menu);
  EXPECT_EQ(TakeBox().dialog, 0);
}

TEST_F(SeasonCalendarTest, TheDayListAsksOnlyForAnUnplayedGame) {
  u8 date[6];
  ASSERT_TRUE(FindDay(Day::kLaterInDay, date));
  SetToday(date);
  std::memcpy(gSeasonDay.chosenDay, date, 6);
  Send(SYM_startOfScreen, SYM_Season_Day_Menu);
  const std::vector<u8*> day = GamesOn(date);
  ASSERT_GE(day.size(), 2u);
  // The first game: the only one of the window.
  gSeasonDay.dayListCursor = 0;
  Send(SYM_actionButton, SYM_Season_Day_Menu);
  EXPECT_EQ(TakeBox().dialog, SYM_Season_Day2a_Menu);
  // The second: two games.
  gSeasonDay.dayListCursor = 1;
  Send(SYM_actionButton, SYM_Season_Day_Menu);
  EXPECT_EQ(TakeBox().dialog, SYM_Season_Day2b_Menu);
  // A played game asks nothing.
  day[1][SCHEDULE_VISITOR_RUNS] = 2;
  effects_.clear();
  Send(SYM_actionButton, SYM_Season_Day_Menu);
  EXPECT_EQ(TakeBox().dialog, 0);
  EXPECT_TRUE(effects_.empty());
  // The away team's line: name and record.
  const u8* t = TeamDB_GetTeam(day[0][SCHEDULE_VISITOR_TEAM]);
  ListView_SetCursorRow(0, 0);
  const std::string away = Text(Send(SYM_stringDataRequest, SYM_Season_Day_Menu, SYM_AwayTeamName_Field));
  EXPECT_EQ(away.rfind(std::string(reinterpret_cast<const char*>(t + TR_NAME)).substr(0, 5), 0), 0u) << away;
  EXPECT_NE(away.find(" (0-0)"), std::string::npos) << away;
  EXPECT_NE(Text(Send(SYM_stringDataRequest, SYM_Season_Day_Menu, SYM_HomePlayerStats_Field)).find(" ERA"),
            std::string::npos);
}

TEST_F(SeasonCalendarTest, TheUserChecksStopAtTheFirstInvalidOne) {
  u8 date[6];
  ASSERT_TRUE(FindDay(Day::kLaterInDay, date));
  SetToday(date);
  std::memcpy(gSeasonDay.calendarDate, date, 6);
  // Every starter out of the lineups: the lineup question, and nothing else.
  for (StatsSlot* s = StatsDB_GetLeagueView()->first; s <= StatsDB_GetLeagueView()->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(StatsDB_GetLeagueView(), s);
    if (PR_GetI8(r, PR_TEAM) == 0) PR_SetI8(r, LINEUP_VARIANTS[0].position, 0);
  }
  ASSERT_TRUE(Roster_IsMajorRosterValid(0));
  ASSERT_FALSE(Lineup_IsValid(0));
  Send(SYM_advanceButton, SYM_Season_Schedule_Menu);
  const Box box = TakeBox();
  EXPECT_EQ(box.dialog, SYM_TradeVerify_Dialog);
  EXPECT_EQ(box.fn, &Prompt_FixLineupDuringSim);
  EXPECT_EQ(ReadLE32(record_ + SEASON_SELECTED_GAME), 0u) << "no game selected";
}

TEST_F(SeasonCalendarTest, TheSimulationScreenRunsOneGameAFrame) {
  const u8* t = TeamDB_GetTeam(0);
  const i32 division = t[TR_DIVISION] == 'W' ? 0 : t[TR_DIVISION] == 'C' ? 1 : 2;
  Users(1);
  Start(DAYLOOP_SIM_TO_DATE, LastDay());
  gSeasonDay.stopAtUserGames = 0;
  gSeasonDay.sideTeam[0] = 0;
  Send(SYM_startOfScreen, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(gSeasonDay.allStarLeague, t[TR_LEAGUE] == 'N' ? 0u : 1u);
  for (i32 slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(ListView_GetPage(slot), division);
    EXPECT_EQ(ListView_GetLeagueFilter(slot), static_cast<i32>(gSeasonDay.allStarLeague));
  }
  // A frame plays at most one game; the list's date follows the last one.
  for (i32 frame = 0; frame < 30; ++frame) {
    const i32 before = Played();
    Send(SYM_startOfFrame, SYM_Franchise_Simulation_Menu);
    EXPECT_LE(Played() - before, 1);
    const u8* last = Season_GetReferencedEntry(record_, ReadLE32(record_ + SEASON_SIMULATED_GAME));
    if (last && Played() > before) {
      EXPECT_TRUE(Schedule_IsSameDate(ListView_GetSlot(0)->date, last));
      EXPECT_EQ(Calendar_TimeOf(ListView_GetSlot(1)->date), 2359);
    }
  }
  EXPECT_GT(Played(), 0);
  // The triggers toggle the league; the buttons step the page within 0-3.
  const u32 league = gSeasonDay.allStarLeague;
  Send(SYM_rightTrigger, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(gSeasonDay.allStarLeague, 1 - league);
  EXPECT_EQ(ListView_GetLeagueFilter(1), static_cast<i32>(1 - league));
  ListView_SetPage(0, 0);
  for (i32 i = 0; i < 3; ++i) Send(SYM_rightButton, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(ListView_GetPage(0), 3);
  Send(SYM_rightButton, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(ListView_GetPage(0), 0);
  // Back while the loop runs: the pause question and the loop held.
  Send(SYM_BackButton, SYM_Franchise_Simulation_Menu);
  const Box box = TakeBox();
  EXPECT_EQ(box.dialog, SYM_Simulation_Pause_Menu);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  const i32 held = Played();
  Send(SYM_startOfFrame, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(Played(), held);
  // Back with the loop idle goes straight back.
  gSeasonDay.loopState = DAYLOOP_IDLE;
  Send(SYM_BackButton, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(TakeBox().dialog, 0);
}

TEST_F(SeasonCalendarTest, TheFrameStepAsksByItsStopReason) {
  // stop reason, loop state: the box asked (0 none), the loop stepped
  struct Case {
    u8 reason;
    u8 state;
    u16 dialog;
  };
  const Case cases[] = {
      {DAYLOOP_STOP_USER_GAME, DAYLOOP_SIM_TO_DATE, SYM_Franchise_SimulateUserGame_Dialog},
      {DAYLOOP_STOP_INJURY, DAYLOOP_SIM_TO_DATE, SYM_Franchise_ManageInjury_Dialog},
      {DAYLOOP_STOP_NONE, DAYLOOP_ASK_AFTER_STRETCH, SYM_Season_DoneSim_Play_Menu},
  };
  for (const Case& c : cases) {
    gSeasonDay.simContinue = 1;
    gSeasonDay.stopReason = c.reason;
    gSeasonDay.loopState = c.state;
    gSeasonDay.scheduleRefresh = 0;
    Season_SimulationFrameStep();
    EXPECT_EQ(gSeasonDay.simContinue, 0u);
    EXPECT_EQ(TakeBox().dialog, c.dialog) << static_cast<int>(c.reason);
    if (c.state >= DAYLOOP_ASK_AFTER_STRETCH) {
      EXPECT_EQ(gSeasonDay.scheduleRefresh, 1u) << "the loop's step ran";
    }
  }
  // With a box open nothing runs.
  gSeasonDay.simContinue = 1;
  gSeasonDay.stopReason = DAYLOOP_STOP_USER_GAME;
  DMV_ShowDialog(SYM_Franchise_Message_Dialog, SYM_dialog_vmu, Season_AllStarVoteProgress);
  Season_SimulationFrameStep();
  EXPECT_EQ(gSeasonDay.simContinue, 1u);
  TakeBox();
}

TEST_F(SeasonCalendarTest, TheRestartQuestionsConditions) {
  u8 date[6];
  ASSERT_TRUE(FindDay(Day::kLaterInDay, date));
  u8* game = nullptr;
  for (u8* e : GamesOn(date))
    if (Involves(e, 0)) game = e;
  ASSERT_NE(game, nullptr);
  // loop state, today before the target, the selected game played: asked
  struct Case {
    u8 state;
    bool before;
    bool played;
    bool asked;
  };
  const Case cases[] = {
      {DAYLOOP_IDLE, true, false, true},
      {DAYLOOP_IDLE, true, true, true},  // played, but not the All-Star game's day
      {DAYLOOP_IDLE, false, false, false},
      {DAYLOOP_SIM_TO_DATE, true, false, false},
  };
  for (const Case& c : cases) {
    Select(game);
    game[SCHEDULE_HOME_RUNS] = c.played ? 4 : 0;
    std::memcpy(gSeasonDay.targetDate, game, 6);
    SetToday(c.before ? FirstDay() : LastDay());
    gSeasonDay.loopState = c.state;
    EXPECT_NE(Send(SYM_advanceButton, SYM_Franchise_Simulation_Menu), nullptr);
    const Box box = TakeBox();
    EXPECT_EQ(box.fn == &Season_RestartSimCallback, c.asked) << static_cast<int>(c.state) << c.before << c.played;
  }
  // The All-Star game played on its day: not asked.
  u8* allStar = nullptr;
  for (i32 k = 0; k < Entries(); ++k)
    if (Entry(k)[SCHEDULE_VISITOR_TEAM] >= 30) allStar = Entry(k);
  ASSERT_NE(allStar, nullptr);
  Select(allStar);
  allStar[SCHEDULE_HOME_RUNS] = 5;
  std::memcpy(gSeasonDay.targetDate, allStar, 6);
  SetToday(FirstDay());
  gSeasonDay.loopState = DAYLOOP_IDLE;
  Send(SYM_advanceButton, SYM_Franchise_Simulation_Menu);
  EXPECT_EQ(TakeBox().dialog, 0);
}

TEST_F(SeasonCalendarTest, TheBallotCountsThenPagesByPosition) {
  Send(SYM_firstOfScreen, SYM_Season_AllStar_Menu);
  const Box box = TakeBox();
  EXPECT_EQ(box.dialog, SYM_Franchise_Message_Dialog);
  EXPECT_EQ(box.fn, &Season_AllStarVoteProgress);
  Send(SYM_startOfScreen, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetKind(0), SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 2);
  // pages 2-7 round, a sound each press
  effects_.clear();
  for (i32 i = 0; i < 5; ++i) Send(SYM_rightButton, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 7);
  Send(SYM_rightButton, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 2);
  Send(SYM_leftButton, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 7);
  Send(SYM_leftButton, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 6);
  EXPECT_EQ(effects_, std::vector<i32>(8, 5));
  // A later start (back from a page) keeps the list.
  Send(SYM_rightButton, SYM_Season_AllStar_Menu);
  Send(SYM_startOfScreen, SYM_Season_AllStar_Menu);
  EXPECT_EQ(ListView_GetPage(0), 7);
  // The trigger toggles the league and scrolls to the top.
  gSeasonDay.allStarLeague = 0;
  ListView_GetSlot(0)->firstRow = 4;
  Send(SYM_leftTrigger, SYM_Season_AllStar_Menu);
  EXPECT_EQ(gSeasonDay.allStarLeague, 1u);
  EXPECT_EQ(ListView_GetLeagueFilter(0), 1);
  EXPECT_EQ(ListView_GetSlot(0)->firstRow, 0);
}

TEST_F(SeasonCalendarTest, TheMonthsCellsAsGoldenTexts) {
  // The month of the All-Star game: team 0's games, two of them played (a
  // win and a loss), the All-Star day, an off day and the days outside.
  u8* allStar = nullptr;
  for (i32 k = 0; k < Entries(); ++k)
    if (Entry(k)[SCHEDULE_VISITOR_TEAM] >= 30) allStar = Entry(k);
  ASSERT_NE(allStar, nullptr);
  i32 marked = 0;
  for (i32 k = 0; k < Entries() && marked < 2; ++k) {
    u8* e = Entry(k);
    if (!Involves(e, 0)) continue;
    e[SCHEDULE_VISITOR_RUNS] = marked == 0 ? 5 : 2;
    e[SCHEDULE_HOME_RUNS] = marked == 0 ? 3 : 4;
    ++marked;
  }
  std::string actual;
  // (The ten-game season lies within its opening month.)
  for (const u8* month : {FirstDay()}) {
    Send(SYM_startOfScreen, SYM_Season_Schedule_Menu);
    ListView_SetDate(0, month);
    char head[32];
    std::snprintf(head, sizeof head, "month %d\n", static_cast<int>(month[DATE_MONTH]));
    actual += head;
    for (i32 cell = 0; cell < CALENDAR_CELLS; ++cell) {
      const CalendarCell c = ListView_GetCalendarCell(cell);
      std::string text = c.text;
      for (char& ch : text)
        if (ch == '\n') ch = '|';
      char line[80];
      std::snprintf(line, sizeof line, "%2d %d %2d %s\n", cell, c.image, c.logo, text.c_str());
      actual += line;
    }
  }
  EXPECT_EQ(ListView_GetCalendarCell(-1).image, CALENDAR_CELL_DIMMED);
  EXPECT_EQ(ListView_GetCalendarCell(CALENDAR_CELLS).image, CALENDAR_CELL_DIMMED);
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(kCellsGolden) << actual;
  std::ifstream in(kCellsGolden);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "VARDLE_UPDATE_GOLDEN=1 rewrites " << kCellsGolden;
  // The calendar date's own box is the highlighted one.
  std::memcpy(gSeasonDay.calendarDate, FirstDay(), 6);
  ListView_SetDate(0, FirstDay());
  i32 chosen = 0;
  for (i32 cell = 0; cell < CALENDAR_CELLS; ++cell) chosen += ListView_GetCalendarCell(cell).image == CALENDAR_CELL_CHOSEN;
  EXPECT_EQ(chosen, 1);
}

}  // namespace
