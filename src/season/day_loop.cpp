// The day loop: one game a frame up to the target date or the selected
// game (DayLoop_Tick), the decisions between stretches (DayLoop_Step), the
// regular season's rest when no user team is left in it, and the pause.
#include "season/day_loop.h"

#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "screens/teamselect.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_prompts.h"
#include "season/season_record.h"
#include "season/sim.h"

namespace {

// The word the team select keeps as its caller's record when the day loop
// sends the user there.
u8 sDayModeWord[4] = {};

// The record keeps the selection as a reference, so it has to be resolved to an entry again on
// each use.
u8* SelectedEntry(u8* record) { return Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SELECTED_GAME)); }

bool IsAllStarSide(i32 team) { return team == ALLSTAR_TEAM_NL || team == ALLSTAR_TEAM_AL; }

bool HasUserTeam(const u8* entry) {
  return Season_GetUserSlotOfTeam(entry[SCHEDULE_VISITOR_TEAM]) >= 0 ||
         Season_GetUserSlotOfTeam(entry[SCHEDULE_HOME_TEAM]) >= 0;
}

// States 7 and 11: the selected game's day's other computer games. -> false
// when a stop reason was raised.
bool PlayOtherGamesOfTheDay(u8* record, const u8* selected) {
  if (!record || !selected) return true;
  for (i32 k = 0, count = Season_EntryCount(record); k < count; ++k) {
    u8* e = Season_ScheduleEntry(record, k);
    // The same day means the same month and day; year, weekday and time are not compared. The
    // selected game itself is left to the caller.
    if (e == selected || e[DATE_MONTH] != selected[DATE_MONTH] || e[DATE_DAY] != selected[DATE_DAY]) continue;
    // Skipping played games lets a stopped pass be run again and take up with those still open.
    // Games of user teams stay unplayed.
    if (ScheduleEntry_IsPlayed(e) || HasUserTeam(e)) continue;
    DayLoop_PlayCpuGame(e);
    if (gSeasonDay.stopReason != DAYLOOP_STOP_NONE) return false;
  }
  return true;
}

// States 7 and 10: every user team's roster, lineups and rotation; the
// first team that fails is fixed with its question and the loop idles.
bool UserTeamsReady() {
  for (i32 team = 0; team < 30; ++team) {
    if (Season_GetUserSlotOfTeam(team) < 0) continue;
    if (Roster_IsMajorRosterValid(team) && Lineup_IsValid(team) && Roster_IsRotationValid(team)) continue;
    // One team is handled per call. The idle state holds the day back until the loop is started
    // again, and the teams are then checked from 0 anew.
    Roster_CheckAndFix(team, 1);
    gSeasonDay.loopState = DAYLOOP_IDLE;
    return false;
  }
  return true;
}

// The game is set up before the team select begins, and the menu changes last.
void SendToTeamSelect(u8* selected) {
  Season_SetUpSelectedGame(selected);
  TeamSelect_Begin(sDayModeWord, 0);
  Screen_GotoMenu(nullptr, SYM_TeamSelect1_Menu);
}

void SimulateSelectedWithBoxScore(u8* selected) {
  StatsDB_ClearGTDB();
  if (!selected) return;
  const i32 visitors = selected[SCHEDULE_VISITOR_TEAM], home = selected[SCHEDULE_HOME_TEAM];
  // All-Star teams are built before StatsDB_BuildGTDB is given the two team numbers; visitors are
  // side 0, home side 1.
  if (IsAllStarSide(visitors)) AllStar_BuildTeam(0, visitors);
  if (IsAllStarSide(home)) AllStar_BuildTeam(1, home);
  u8* setup = Pregame_GetSettings();
  WriteLE32(setup + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(visitors));
  WriteLE32(setup + PREGAME_OFFSET_HOME_TEAM, static_cast<u32>(home));
  StatsDB_BuildGTDB(visitors, home);
  Sim_PlayGame(visitors, home);
  Shell_FinishGameResults();
  Screen_GotoMenu(nullptr, SYM_BoxScore2_Menu);
}

}  // namespace

// With two games due before the selected one in state 2, two ticks play them, the third moves to
// state 3 and the fourth plays the selected game and moves to 8, unless a stop comes between.
void DayLoop_Tick() {
  u8* record = Season_GetRecord();
  if (!record) return;
  const u8 state = gSeasonDay.loopState;
  if (state == DAYLOOP_SIM_SELECTED) {
    u8* selected = SelectedEntry(record);
    if (selected && !ScheduleEntry_IsPlayed(selected)) DayLoop_PlayCpuGame(selected);
    // The state moves on even if the game is missing or already played, so state 3 lasts one tick.
    gSeasonDay.loopState = DAYLOOP_ASK_AFTER_SELECTED;
    return;
  }
  if (state != DAYLOOP_SIM_TO_DATE && state != DAYLOOP_SIM_TO_GAME_PLAY && state != DAYLOOP_SIM_TO_GAME_BOX &&
      state != DAYLOOP_SIM_TO_GAME_USER)
    return;
  const u8* today = record + SEASON_TODAY;
  const u8* selected = SelectedEntry(record);
  const u8* next = Schedule_FindGameInWindow(today, gSeasonDay.targetDate, nullptr, 1, 1);
  // Reaching the selected game ends the stretch just as an empty window does, which leaves that
  // game to the next state. Without a selection the pointer is null and whatever game is found
  // gets played.
  if (next && next != selected) {
    DayLoop_PlayNextInWindow(today, gSeasonDay.targetDate, selected);
    return;
  }
  switch (state) {
    case DAYLOOP_SIM_TO_DATE: gSeasonDay.loopState = DAYLOOP_ASK_AFTER_STRETCH; break;
    case DAYLOOP_SIM_TO_GAME_PLAY: gSeasonDay.loopState = DAYLOOP_SIM_SELECTED; break;
    case DAYLOOP_SIM_TO_GAME_BOX: gSeasonDay.loopState = DAYLOOP_SIM_SELECTED_BOX; break;
    default: gSeasonDay.loopState = DAYLOOP_PLAY_DAY_SCHEDULED; break;
  }
}

void DayLoop_Step() {
  gSeasonDay.scheduleRefresh = 1;
  gSeasonDay.scheduledGameStart = 0;
  u8* record = Season_GetRecord();
  u8* selected = record ? SelectedEntry(record) : nullptr;
  // Read once, so what the helpers write to loopState does not change which case below runs.
  const u8 state = gSeasonDay.loopState;
  // A user team that is not ready stops state 7 before anything is played.
  if (state == DAYLOOP_PLAY_DAY && !UserTeamsReady()) return;
  // The day's other games come before the user's own; a stop among them returns before the team
  // select opens.
  if (state == DAYLOOP_PLAY_DAY || state == DAYLOOP_PLAY_DAY_SCHEDULED) {
    if (!PlayOtherGamesOfTheDay(record, selected)) return;
  }
  switch (state) {
    case DAYLOOP_ASK_AFTER_STRETCH:
      DMV_ShowDialog(SYM_Season_DoneSim_Play_Menu, SYM_dialog_choice, Season_DoneSimPlayCallback);
      break;
    case DAYLOOP_PLAY_DAY:
      SendToTeamSelect(selected);
      gSeasonDay.loopState = DAYLOOP_IDLE;
      break;
    case DAYLOOP_SIM_SELECTED_BOX:
      if (!UserTeamsReady()) return;
      SimulateSelectedWithBoxScore(selected);
      gSeasonDay.loopState = DAYLOOP_IDLE;
      break;
    case DAYLOOP_ASK_AFTER_SELECTED:
      // The season's end replaces the question. State 9 is stepped at once, one level deep, since
      // its case does not step again.
      if (gSeasonDay.seasonOverPending) {
        gSeasonDay.loopState = DAYLOOP_SEASON_END;
        DayLoop_Step();
        return;
      }
      gSeasonDay.stopAtUserGames = 1;
      DMV_ShowDialog(SYM_Season_DoneSim_Menu, SYM_dialog_choice, Season_DoneSimCallback);
      break;
    case DAYLOOP_SEASON_END:
      // Clearing the flag after the box is requested makes a later pass through state 9 merely
      // idle.
      if (gSeasonDay.seasonOverPending) {
        DMV_ShowDialog(SYM_Season_PrePost_Menu, SYM_dialog_choice, Season_PrePostCallback);
        gSeasonDay.seasonOverPending = 0;
      }
      gSeasonDay.loopState = DAYLOOP_IDLE;
      break;
    case DAYLOOP_PLAY_DAY_SCHEDULED:
      // The flag was cleared at the top of this step and must be set again before the team select,
      // which reads it.
      gSeasonDay.loopState = DAYLOOP_IDLE;
      gSeasonDay.scheduledGameStart = 1;
      SendToTeamSelect(selected);
      break;
    default: break;
  }
}

void DayLoop_AutoSimRest() {
  u8* record = Season_GetRecord();
  if (!record) return;
  const u8* opening = record + SEASON_OPENING_DAY;
  const u8* last = record + SEASON_LAST_REGULAR_DAY;
  i32 count = 0;
  // Each search continues from the game found last. One game with a user team or an All-Star
  // visitor is enough to leave with nothing changed.
  for (const u8* e = Schedule_FindGameInWindow(opening, last, nullptr, 1, 1); e;
       e = Schedule_FindGameInWindow(opening, last, e, 1, 1)) {
    if (HasUserTeam(e) || IsAllStarSide(e[SCHEDULE_VISITOR_TEAM])) return;
    ++count;
  }
  if (count == 0) return;
  // State 2 rather than 1: once the window is empty it goes through 3 to 8, where a pending season
  // end leads on to 9 without the question of state 6.
  gSeasonDay.loopState = DAYLOOP_SIM_TO_GAME_PLAY;
  std::memcpy(gSeasonDay.targetDate, last, sizeof gSeasonDay.targetDate);
  DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
  Season_SetSimContinue(1);
}

void Season_PauseDayLoop() {
  // Kept before the step below, which leaves loopState idle.
  gSeasonKeptState = gSeasonDay.loopState;
  gSeasonDay.loopState = DAYLOOP_SEASON_END;
  DayLoop_Step();
}

void Season_SetSimContinue(i32 value) {
  // An old reason left standing could end PlayOtherGamesOfTheDay after a single game.
  gSeasonDay.stopReason = DAYLOOP_STOP_NONE;
  gSeasonDay.simContinue = static_cast<u32>(value);
}
