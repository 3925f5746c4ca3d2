// The season's prompts: the simulation start box, the choices of the
// schedule and day screens that start and steer the day loop, and the
// notices and questions of the season screens.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/cpugm_trade.h"
#include "roster/injury.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "screens/listview.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

// Answers the season's dialog boxes, which call in with an event number: 3 brings the user's
// answer, 4 asks for the text, and the progress box also uses 0 to 2. Most choices become a
// day-loop state, which then runs either in the progress box or as one direct step. The progress
// box ticks the loop until a stop reason appears, closes, and uses that reason to choose the next
// box. All of this goes through gSeasonDay, whose loopState must be set before the loop runs,
// while simContinue gates the ticks. The callbacks for lineups, rotations and rosters act on the
// team of side 0.
constexpr u32 kTextSize = 256;

// Writes the text on event 4 when a buffer is given.
void Fill(int event, char* text, const char* what) {
  // The buffer must hold at least 256 characters; longer text is cut. Passing the words through
  // "%s" keeps a percent sign in them from being read as a format.
  if (event == 4 && text) std::snprintf(text, kTextSize, "%s", what);
}

// Read again at each use, so a prompt acts on the team that is on side 0 when the answer arrives,
// not when the box was opened.
i32 Side0() { return gSeasonDay.sideTeam[0]; }

// The team's name (16 characters at most), " " for a team the table lacks.
void TeamName(i32 team, char out[17]) {
  const u8* t = TeamDB_GetTeam(team);
  if (!t) {
    std::strcpy(out, " ");
    return;
  }
  // A name that fills all 16 bytes has no terminator of its own, so the 17th byte supplies it.
  std::memcpy(out, t + TR_NAME, 16);
  out[16] = 0;
}

// The simulation start box, opened after the loop's state is set.
void OpenStartBox() {
  DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
  // The go-ahead follows the opening because the box's event 0 clears simContinue.
  Season_SetSimContinue(1);
}

void SetState(u8 state) { gSeasonDay.loopState = state; }

// A choice box's answer: the state, then the start box or one step.
enum class Then { kBox, kStep };
// With kBox the progress box runs the loop over many events; with kStep a single step is taken
// here and no box is opened.
void Go(u8 state, Then then) {
  SetState(state);
  if (then == Then::kBox) OpenStartBox();
  else DayLoop_Step();
}

// The words come from the callback, which writes them when the box sends event 4.
void Notice(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, fn); }

void Question(DialogAnswerFn fn) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, fn); }

// The side-0 team's lineups built for its four variants, or the notice
// when too few batters are there.
template <class Build>
void WithEnoughBatters(Build build) {
  // The check comes first, so with too few batters nothing is built and the existing lineups stay
  // as they were.
  if (Roster_HasEnoughBatters(Side0())) build();
  else Notice(Season_NotEnoughBattersCallback);
}

void AutogenerateLineups() {
  WithEnoughBatters([] { RosterAI_AutoLineups(Side0(), 0); });
}

// Each pair gives the last two arguments of the lineup calls, so the four rows cover every
// combination of the two flags.
constexpr int kVariants[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

// Event 0 prepares a run, 1 lets it go, 2 advances it by one tick, 3 follows up once the box is
// done and 4 writes the line naming the simulated game.
int Season_SimProgressCallback(int event, int, char* text) {
  u8* record = Season_GetRecord();
  switch (event) {
    case 0:
      if (record) WriteLE32(record + SEASON_SIMULATED_GAME, 0);
      gSeasonDay.simContinue = 0;
      // A reason left from an earlier run could otherwise close the box after its first tick.
      gSeasonDay.stopReason = DAYLOOP_STOP_NONE;
      // The box goes before the rosters are fixed: a fix that asks the
      // user opens its own box, which must stay.
      DMV_AbortDialog();
      // Only user-run clubs are checked here, and none when the schedule is merely being
      // refreshed.
      if (!gSeasonDay.scheduleRefresh)
        for (i32 team = 0; team < 30; ++team)
          if (Season_GetUserSlotOfTeam(team) >= 0) Roster_CheckAndFix(team, 1);
      Screen_GotoMenu(nullptr, SYM_Franchise_Simulation_Menu);
      break;
    case 1: gSeasonDay.simContinue = 1; break;
    case 2:
      // Clearing simContinue pauses the run: the box stays open, but its events no longer tick the
      // loop.
      if (!gSeasonDay.simContinue) break;
      DayLoop_Tick();
      // The reason is kept after closing, because event 3 reads it to pick the follow-up box.
      if (gSeasonDay.stopReason != DAYLOOP_STOP_NONE) {
        DMV_CloseDialog();
        gSeasonDay.simContinue = 0;
      }
      break;
    case 3:
      // An injury or a user's game opens its own question, no reason at all takes one more step of
      // the loop, and any other reason ends here.
      if (gSeasonDay.stopReason == DAYLOOP_STOP_INJURY)
        DMV_ShowDialog(SYM_Franchise_ManageInjury_Dialog, SYM_dialog_choice, Injury_ManageCallback);
      else if (gSeasonDay.stopReason == DAYLOOP_STOP_USER_GAME)
        DMV_ShowDialog(SYM_Franchise_SimulateUserGame_Dialog, SYM_dialog_choice, Season_SimulateUserGameCallback);
      else if (gSeasonDay.stopReason == DAYLOOP_STOP_NONE)
        DayLoop_Step();
      break;
    case 4: {
      const u8* game = record ? Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SIMULATED_GAME)) : nullptr;
      // Before a game has been simulated there may be no entry, and the text is then left
      // untouched.
      if (!text || !game) break;
      char visitors[17], home[17];
      TeamName(game[SCHEDULE_VISITOR_TEAM], visitors);
      TeamName(game[SCHEDULE_HOME_TEAM], home);
      // Gives a line such as "Visitors at Home (3-5)". The runs are signed bytes, which fits the
      // cap of 127 applied when a result is booked.
      std::snprintf(text, kTextSize, "%s at %s (%d-%d)", visitors, home,
                    static_cast<int>(static_cast<i8>(game[SCHEDULE_VISITOR_RUNS])),
                    static_cast<int>(static_cast<i8>(game[SCHEDULE_HOME_RUNS])));
      break;
    }
    default: break;
  }
  return 0;
}

int Season_SimChoiceCallback(int event, int value, char*) {
  // Only choice 0 acts; any other answer leaves the loop state alone.
  if (event == 3 && value == 0) Go(DAYLOOP_SIM_TO_GAME_PLAY, Then::kBox);
  return 0;
}

int Season_SimRangeCallbackA(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: Go(DAYLOOP_SIM_TO_DATE, Then::kBox); break;
    case 1: Go(DAYLOOP_SIM_TO_GAME_USER, Then::kBox); break;
    case 2: {
      // Simulating through a game of the last regular-season day runs the
      // loop to the schedule's last entry.
      u8* record = Season_GetRecord();
      u8* selected = record ? Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SELECTED_GAME)) : nullptr;
      const u8* last = record ? record + SEASON_LAST_REGULAR_DAY : nullptr;
      // Month and day are compared, not the year. The count test keeps an empty schedule from
      // asking for entry -1; with 2000 entries the last is number 1999.
      if (selected && last && Season_EntryCount(record) > 0 && selected[DATE_MONTH] == last[DATE_MONTH] &&
          selected[DATE_DAY] == last[DATE_DAY]) {
        const u8* final = Season_ScheduleEntry(record, Season_EntryCount(record) - 1);
        WriteLE32(record + SEASON_SELECTED_GAME, Season_ReferenceOfEntry(record, final));
        // An entry starts with its date, so copying from its beginning sets the target. Selected
        // game and target date move together, or the loop would aim at two different days.
        std::memcpy(gSeasonDay.targetDate, final, sizeof gSeasonDay.targetDate);
      }
      Go(DAYLOOP_SIM_TO_GAME_PLAY, Then::kBox);
      break;
    }
    case 3: Go(DAYLOOP_SIM_TO_GAME_BOX, Then::kBox); break;
    default: break;
  }
  return 0;
}

// Only choice 2 runs in the progress box; the other three take one step at once.
int Season_SimRangeCallbackB(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: Go(DAYLOOP_PLAY_DAY, Then::kStep); break;
    case 1: Go(DAYLOOP_PLAY_DAY_SCHEDULED, Then::kStep); break;
    case 2: Go(DAYLOOP_SIM_SELECTED, Then::kBox); break;
    case 3: Go(DAYLOOP_SIM_SELECTED_BOX, Then::kStep); break;
    default: break;
  }
  return 0;
}

// Differs from Season_SimRangeCallbackB in choice 3, which here simulates up to the game in the
// progress box instead of stepping straight into the selected one.
int Season_DayChoiceCallbackA(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: Go(DAYLOOP_PLAY_DAY, Then::kStep); break;
    case 1: Go(DAYLOOP_PLAY_DAY_SCHEDULED, Then::kStep); break;
    case 2: Go(DAYLOOP_SIM_SELECTED, Then::kBox); break;
    case 3: Go(DAYLOOP_SIM_TO_GAME_BOX, Then::kBox); break;
    default: break;
  }
  return 0;
}

// Offers the same four states as Season_SimRangeCallbackA, but choice 2 keeps the selected game
// even on the last regular day.
int Season_DayChoiceCallbackB(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: Go(DAYLOOP_SIM_TO_DATE, Then::kBox); break;
    case 1: Go(DAYLOOP_SIM_TO_GAME_USER, Then::kBox); break;
    case 2: Go(DAYLOOP_SIM_TO_GAME_PLAY, Then::kBox); break;
    case 3: Go(DAYLOOP_SIM_TO_GAME_BOX, Then::kBox); break;
    default: break;
  }
  return 0;
}

int Season_SimPauseCallback(int event, int value, char*) {
  if (event != 3) return 0;
  if (value == 1) {
    // The state is saved before it is set to idle, since saving afterwards would keep only the
    // idle state. Season_RestartSimCallback puts it back.
    gSeasonKeptState = gSeasonDay.loopState;
    SetState(DAYLOOP_IDLE);
  } else {
    // Any answer but 1 lets the progress box tick again from where it stood.
    gSeasonDay.simContinue = 1;
  }
  return 0;
}

int Season_DoneSimCallback(int event, int value, char*) {
  if (event == 3 && value == 0) Go(DAYLOOP_SEASON_END, Then::kStep);
  return 0;
}

int Season_DoneSimPlayCallback(int event, int value, char*) {
  if (event != 3) return 0;
  if (value == 0) {
    SetState(DAYLOOP_PLAY_DAY);
    // The menu is popped after the state is set and before the step, so whatever the step opens is
    // not the menu removed.
    Screen_PopMenuStack(Screen_GetCurrent());
    DayLoop_Step();
  } else if (value == 1) {
    SetState(DAYLOOP_IDLE);
  }
  return 0;
}

int Season_SimulateUserGameCallback(int event, int value, char*) {
  if (event != 3) return 0;
  if (value == 1) {
    // With this cleared the user agrees to have his games simulated too. The loop state is
    // untouched, so the reopened box carries on with the same run.
    gSeasonDay.stopAtUserGames = 0;
    OpenStartBox();
  } else {
    Season_PauseDayLoop();
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

int Season_PastDeadlineCallback(int event, int, char* text) {
  Fill(event, text, " You are past the trading deadline and may not make a trade.");
  return 0;
}

int Season_DeadlineDayCallback(int event, int, char* text) {
  Fill(event, text, "Today is the trading deadline.  Better make your moves today!");
  if (event != 3) return 0;
  const u8* record = Season_GetRecord();
  // With 30 user-run clubs there is no computer club left to make a deal, so the task is skipped.
  if (CpuGM_IsTradingOn() && record && Season_Settings(record)->numberOfPlayers < 30)
    DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Season_DeadlineDealsTask);
  return 0;
}

int Season_StopForDeadlineCallback(int event, int value, char* text) {
  Fill(event, text, "Would you like to stop simulation so that you can make some deadline deals?");
  // Any answer but 1 changes nothing, and the simulation goes on.
  if (event != 3 || value != 1) return 0;
  Screen_GotoMenu(nullptr, Franchise_IsActive() ? SYM_Franchise_TradeInfo_Menu : SYM_Season_TradeInfo_Menu);
  // Stopping takes both calls: the flag ends the ticks of the progress box, and the pause deals
  // with the day loop itself.
  Season_SetSimContinue(0);
  Season_PauseDayLoop();
  return 0;
}

int Season_NotEnoughBattersCallback(int event, int, char* text) {
  Fill(event, text, "You do not have enough batters to autogenerate a lineup or depth chart.");
  return 0;
}

int Season_TooManyHittersCallback(int event, int, char* text) {
  Fill(event, text,
       "With more than 25 hitters on your roster, you can not autogenerate your lineup.  Try fixing your roster.");
  return 0;
}

int Season_NinePitchersRotationCallback(int event, int value, char* text) {
  Fill(event, text,
       "You must have at least 9 pitchers on your roster to enter the pitching rotation screen.  Would you like the "
       "AI to balance your roster?");
  if (event != 3 || value != 1) return 0;
  // The roster is balanced before the rotation screen opens, so that the screen shows the new
  // staff.
  Roster_CheckAndFix(Side0(), 0);
  Screen_GotoMenu(nullptr, Franchise_IsActive() ? SYM_Franchise_PitcherRotation_Menu : SYM_Season_PitcherRotation_Menu);
  return 0;
}

int Season_BadRotationCallback(int event, int value, char*) {
  if (event != 3 || value != 1) return 0;
  // Rebuilds the rotation before going back, so the previous page finds the new one.
  RosterAI_BuildRotation(0, Side0(), Side0());
  Screen_GotoMenu(nullptr, SYM_PreviousPage);
  return 0;
}

int Season_NotEnoughPitchersCallback(int event, int, char* text) {
  Fill(event, text, "You do not have enough pitchers to generate a staff.  You need at least nine major league pitchers.");
  return 0;
}

int Season_RebuildRotationCallback(int event, int value, char* text) {
  Fill(event, text, "Would you like the AI to rebuild your pitching rotation?");
  if (event != 3 || value != 1) return 0;
  // The rebuild comes first, so that the list is sorted by the new rotation and not the old.
  RosterAI_BuildRotation(0, Side0(), Side0());
  ListView_SortByVisibleColumn(0, 1);
  ListView_SortByVisibleColumn(0, 1);
  return 0;
}

int Season_AutogenerateLineupCallback(int event, int value, char* text) {
  Fill(event, text, "Would you like the AI to autogenerate your lineup?");
  if (event == 3 && value == 1) AutogenerateLineups();
  return 0;
}

int Season_AutoLineupsCallback(int event, int value, char* text) {
  Fill(event, text, "");
  if (event != 3) return 0;
  // Choices 0 and 2 hand the whole team to the automatic builder with a different last argument,
  // while choice 1 builds the four lineups one by one.
  switch (value) {
    case 0: AutogenerateLineups(); break;
    case 1:
      WithEnoughBatters([] {
        for (const auto& v : kVariants) RosterAI_BuildLineup(Side0(), v[0], v[1]);
      });
      break;
    case 2:
      WithEnoughBatters([] { RosterAI_AutoLineups(Side0(), 1); });
      break;
    case 3:
      // Marking candidates needs no full lineup, so this choice skips the batter check.
      for (const auto& v : kVariants) RosterAI_MarkLineupCandidates(Side0(), v[0], v[1]);
      break;
    default: break;
  }
  return 0;
}

int Season_PostseasonStatsCallback(int event, int, char* text) {
  Fill(event, text, "Postseason stats are not viewable until the first game of the playoffs is played.");
  return 0;
}

int Season_RestartSimCallback(int event, int value, char* text) {
  Fill(event, text, "Would you like to restart simulation?");
  if (event != 3 || value != 1) return 0;
  const i32 team = Side0();
  // The checks run in order and the first failure asks its own question: with a bad lineup and a
  // bad rotation, only the lineup is raised. The kept state is not restored then, so the loop
  // stays paused.
  if (!Roster_IsMajorRosterValid(team)) {
    Question(RosterPrompt_FixOrPause);
  } else if (!Lineup_IsValid(team)) {
    Question(Prompt_FixLineupDuringSim);
  } else if (!Roster_IsRotationValid(team)) {
    Question(Prompt_FixRotationDuringSim);
  } else {
    Season_SetSimContinue(1);
    // Brings back the state that Season_SimPauseCallback saved, so the run goes on with its
    // earlier goal.
    SetState(gSeasonKeptState);
  }
  return 0;
}
