// The season's and franchise's calendar screens: the month calendar of the
// side-0 team, one day's games, the simulation screen that runs the day
// loop a game a frame, and the All-Star ballot. They only set the day
// state's dates, cursor and flags and ask the season's prompts; the day
// loop plays the games.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "roster/injury.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "save/savegame.h"
#include "screens/listview.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_calendar.h"
#include "season/season_games.h"
#include "season/season_menus_local.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

// Answers the front end's messages for the calendar, day, simulation and ballot screens.
// SeasonMenus_CalendarHandler picks a handler by menu, and that handler switches on the kind of
// message. The calendar and day screens store a selected game in the season record and a target
// date in gSeasonDay, count the unplayed games up to it, and open a dialog whose callback carries
// on from there. The simulation screen calls Season_SimulationFrameStep at its start and on its
// frames, where simContinue decides whether the loop moves. The list slots, the chosen league and
// the dates are shared state that outlives a single message.
constexpr i32 kDay = 2400;       // time units of a day
constexpr i32 kWeek = 7 * kDay;
constexpr i32 kWholeDay = 2400;  // a target time past every game of the day
constexpr i32 kLastMinute = 2359;
constexpr u32 kCalendarSounds = 10, kDaySounds = 11, kSimulationSounds = 24;
constexpr i32 kAllStarFirstPage = 2, kAllStarLastPage = 7;
constexpr i32 kLeagueTeams = 30;

// The ballot opens its list at its next start once the vote count ran:
// set by its first entry; never saved.
bool sBallotPending = false;

// May be null when there is no season. The helpers below add offsets to it without a test, relying
// on SeasonMenus_CalendarHandler to return first; code reached by another way, such as
// Season_SimulationFrameStep, has to test it itself.
u8* Record() { return Season_GetRecord(); }
void Sound(i32 id) { Shell_PlayMenuEffect(id); }
i32 Side0() { return Season_GetSideTeam(0); }
// The simulation menu is not in this list. BackToMainMenu is the one caller, and the simulation
// screen handles its back button without it.
bool IsFranchiseMenu(u16 menu) {
  return menu == SYM_Franchise_Schedule_Menu || menu == SYM_Franchise_Day_Menu ||
         menu == SYM_Franchise_AllStar_Menu;
}

// The calendar's bounds: opening day and the last regular-season day, both
// at time 0.
const u8* FirstDay() { return Record() + SEASON_OPENING_DAY; }
const u8* LastDay() { return Record() + SEASON_THIRD_DATE; }

// Moves the date within the season -> 1 when it changed.
int MoveDate(u8* date, i32 delta) { return Calendar_AddTime(date, date, delta, FirstDay(), LastDay()); }

// The selection is kept in the record as a 32-bit reference, not as a pointer, and is resolved
// again at each use. SetSelectedEntry writes 0 for no selection.
u8* SelectedEntry() { return Season_GetReferencedEntry(Record(), ReadLE32(Record() + SEASON_SELECTED_GAME)); }
void SetSelectedEntry(const u8* entry) {
  WriteLE32(Record() + SEASON_SELECTED_GAME, entry ? Season_ReferenceOfEntry(Record(), entry) : 0);
}

// The user checks: the side-0 team's major roster, then its lineups, then
// its rotation; a failing check asks its question -> 1 when one was asked.
bool UserChecksAsked() {
  // Without a side-0 team there is nothing to check, and the caller goes on.
  const i32 team = Side0();
  if (team < 0) return false;
  DialogAnswerFn ask = nullptr;
  // The tests form a chain, so one press asks about the first failing check at most. Once that is
  // settled, the next press can reach the one after it.
  if (!Roster_IsMajorRosterValid(team)) ask = RosterPrompt_FixOrPause;
  else if (!Lineup_IsValid(team)) ask = Prompt_FixLineupDuringSim;
  else if (!Roster_IsRotationValid(team)) ask = Prompt_FixRotationDuringSim;
  if (!ask) return false;
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, ask);
  return true;
}

// Unplayed games from today (its start when the target lies before it) to
// the target date, the count stopping past the selected entry.
i32 UnplayedUpToTarget(const u8* selected) {
  u8 from[SEASON_DATE_SIZE];
  // A copy is used because the time may be set back to 0 below, and that must not alter the
  // season's own date for today.
  std::memcpy(from, Record() + SEASON_TODAY, sizeof from);
  if (Calendar_DateKey(gSeasonDay.targetDate) < Calendar_DateKey(from)) Calendar_SetTime(from, 0);
  return Schedule_CountUnplayedInWindow(from, gSeasonDay.targetDate, selected);
}

void* BackToMainMenu(const ScreenMessage& m) {
  u16 main = SYM_Season_Main_Menu;
  if (IsFranchiseMenu(m.menu)) main = static_cast<u16>(GMCareer_IsActive() ? GMCareer_GetMainMenu() : SYM_Franchise_Main_Menu);
  // When the main menu is already at this place in the menu stack, no new jump is made and null is
  // returned instead of the consumed reply.
  if (Screen_GetMenuStackEntry(-4) == main) return nullptr;
  Screen_GotoMenu(nullptr, main);
  return SeasonMenus_Consume();
}

// ---- The month calendar ----

void AskInjuryOfUserTeam() {
  // Runs at the start of the calendar screen. The early returns leave stopReason as it was, so an
  // injury on a team without a user slot is not cleared here.
  if (gSeasonDay.stopReason != DAYLOOP_STOP_INJURY) return;
  const PlayerRecord* player = Injury_GetPromptPlayer();
  if (!player || Season_GetUserSlotOfTeam(PR_GetI8(player, PR_TEAM)) < 0) return;
  // Cleared before the dialog opens, so that coming back to the calendar does not ask about the
  // same stop again.
  gSeasonDay.stopReason = DAYLOOP_STOP_NONE;
  DMV_ShowDialog(SYM_Franchise_ManageInjury_Dialog, SYM_dialog_choice, Injury_ManageCallback);
}

// The route is: roster checks, selected game, target date, count, dialog. The message is consumed
// on every path, including the one where no unplayed game is found and no dialog opens.
void* CalendarAdvance() {
  if (UserChecksAsked()) return SeasonMenus_Consume();
  const u8* entry = Schedule_FindNextGameOnDate(gSeasonDay.calendarDate, nullptr, Side0());
  // Written even when there is no game on that day, so a selection left from another day is
  // cleared and not simulated by mistake.
  SetSelectedEntry(entry);
  if (entry && !ScheduleEntry_IsPlayed(entry)) {
    // A schedule entry begins with its date, so its first bytes can be copied directly. The target
    // is then the game's own time, not the end of the day.
    std::memcpy(gSeasonDay.targetDate, entry, sizeof gSeasonDay.targetDate);
  } else {
    std::memcpy(gSeasonDay.targetDate, gSeasonDay.calendarDate, sizeof gSeasonDay.targetDate);
    Calendar_SetTime(gSeasonDay.targetDate, kWholeDay);
  }
  const i32 n = UnplayedUpToTarget(entry);
  if (n > 0) {
    // A count of 1 with an unplayed entry means the selected game is the next one, with nothing to
    // simulate before it. If 4 games are counted, the last dialog is used. It is also used when
    // the team's game is already played but others remain, since entry is then not null.
    if (n == 1 && entry && !ScheduleEntry_IsPlayed(entry))
      DMV_ShowDialog(SYM_Season_Schedule2c_Menu, SYM_dialog_choice, Season_SimRangeCallbackB);
    else if (!entry)
      DMV_ShowDialog(SYM_Season_Schedule2a_Menu, SYM_dialog_choice, Season_SimChoiceCallback);
    else
      DMV_ShowDialog(SYM_Season_Schedule2b_Menu, SYM_dialog_choice, Season_SimRangeCallbackA);
  }
  return SeasonMenus_Consume();
}

void* CalendarMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: {
      ListView_Open(0, m.menu, 0);
      ListView_SetDate(0, gSeasonDay.calendarDate);
      ListView_SetTeam(0, SeasonMenus_StepUserTeam(0));
      Shell_SetMenuSoundMask(kCalendarSounds);
      // Only raises the flag. The remaining simulation runs in the next startOfFrame, after the
      // screen has been opened, and once per raised flag.
      gSeasonDay.scheduleRefresh = 1;
      SaveGame_MarkDirty();
      gSeasonDay.stopAtUserGames = 1;
      StatsDB_CacheUserCoaches();
      AskInjuryOfUserTeam();
      return nullptr;
    }
    case SYM_startOfFrame:
      if (gSeasonDay.scheduleRefresh) {
        DayLoop_AutoSimRest();
        gSeasonDay.scheduleRefresh = 0;
      }
      // Tested after DayLoop_AutoSimRest, so a season end flagged during that call is asked about
      // in the same frame. Clearing the flag keeps the question from returning on the next frame.
      if (gSeasonDay.seasonOverPending) {
        DMV_ShowDialog(SYM_Season_PrePost_Menu, SYM_dialog_choice, Season_PrePostCallback);
        gSeasonDay.seasonOverPending = 0;
      }
      return nullptr;
    case SYM_spriteInfoRequest: {
      static char cell[LIST_TEXT_BYTES];
      auto* object = static_cast<FlashRtcObject*>(m.reply);
      if (m.object == SYM_TeamLogo_Floop) return ListView_DrawCalendarLogo(cell, object, LIST_TEXT_BYTES, m.object);
      if (m.object == SYM_calendar_dayrect__PC1)
        return ListView_DrawCalendarDay(cell, object, LIST_TEXT_BYTES, m.object);
      return nullptr;
    }
    case SYM_stringDataRequest: {
      if (m.object != SYM_Year_Field) return nullptr;
      static char text[16];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(Franchise_GetYear()));
      return Screen_ReplyText(text);
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      ListView_SetTeam(0, SeasonMenus_StepUserTeam(SeasonMenus_TriggerStep(m.kind)));
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
    case SYM_downButton:
    case SYM_upButton: {
      // Left and right move by one day, 2400 units; up and down move by a row of seven days, 16800
      // units.
      const i32 step = m.kind == SYM_rightButton  ? kDay
                       : m.kind == SYM_leftButton ? -kDay
                       : m.kind == SYM_downButton ? kWeek
                                                  : -kWeek;
      // At the season's bounds the date may not change; then the list is not updated and no sound
      // is played.
      if (MoveDate(gSeasonDay.calendarDate, step)) {
        ListView_SetDate(0, gSeasonDay.calendarDate);
        Sound(5);
      }
      return nullptr;
    }
    case SYM_XButton:
      // The day screen gets its own copy, so stepping through days there leaves the calendar's
      // date where it was.
      std::memcpy(gSeasonDay.chosenDay, gSeasonDay.calendarDate, sizeof gSeasonDay.chosenDay);
      gSeasonDay.scheduleShown = 1;
      // The saved row belongs to the day viewed before and could lie past the end of this day's
      // games.
      gSeasonDay.dayListCursor = 0;
      Screen_GotoMenu(nullptr, m.menu == SYM_Franchise_Schedule_Menu ? SYM_Franchise_Day_Menu : SYM_Season_Day_Menu);
      Sound(6);
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: return CalendarAdvance();
    case SYM_BackButton: return BackToMainMenu(m);
    default: return nullptr;
  }
}

// ---- One day's games ----

// The schedule entry of the day list's visible row (null none).
u8* DayListEntry(i32 row) {
  ListView_CountRows(0);
  const u8* item = ListView_GetItem(0, row);
  // The list hands out a const pointer. Going through the reference yields a writable pointer into
  // the season record for the same entry.
  return item ? Season_GetReferencedEntry(Record(), Season_ReferenceOfEntry(Record(), item)) : nullptr;
}
// Uses the list's live cursor row, so the team and pitcher fields follow the cursor. DayAdvance
// reads the saved dayListCursor instead.
const u8* DaySelectedGame() { return DayListEntry(ListView_GetCursorRow(0)); }

const PlayerRecord* ProbableStarter(const u8* game, i32 home) {
  if (!game) return nullptr;
  const i32 team = game[home ? SCHEDULE_HOME_TEAM : SCHEDULE_VISITOR_TEAM];
  // Team numbers from 30 up are the All-Star sides, which have no rotation to look up. Their
  // pitcher fields then show a blank and no portrait is drawn.
  if (team >= kLeagueTeams) return nullptr;
  return TeamDB_GetRotationStarter(team, Schedule_GetRelativeGameIndex(game, home));
}

// A missing game or team gives a single space. League clubs get their wins and losses behind the
// name, as in "Name (12-7)"; sides from 30 up get the name alone.
void* DayTeamName(const u8* game, i32 home) {
  static char text[64];
  if (!game) return Screen_ReplyText(" ");
  const i32 team = game[home ? SCHEDULE_HOME_TEAM : SCHEDULE_VISITOR_TEAM];
  const u8* t = TeamDB_GetTeam(team);
  if (!t) return Screen_ReplyText(" ");
  char name[24];
  // The precision limits the read to 16 bytes, so a name that fills its field without an ending
  // zero is still cut correctly.
  std::snprintf(name, sizeof name, "%.16s", reinterpret_cast<const char*>(t + TR_NAME));
  if (team < kLeagueTeams)
    std::snprintf(text, sizeof text, "%s (%d-%d)", name, static_cast<int>(static_cast<i16>(ReadLE16(t + TR_WINS))),
                  static_cast<int>(static_cast<i16>(ReadLE16(t + TR_LOSSES))));
  else
    std::snprintf(text, sizeof text, "%s", name);
  return Screen_ReplyText(text);
}

// One function serves both fields: with stats it gives a line such as "12-7, 3.45 ERA", without it
// the name.
void* DayPitcherText(const u8* game, i32 home, bool stats) {
  static char text[64];
  const PlayerRecord* p = ProbableStarter(game, home);
  if (!p) return Screen_ReplyText(" ");
  if (stats)
    std::snprintf(text, sizeof text, "%d-%d, %2.2f ERA", PR_GetI8(p, PR_WINS), PR_GetI8(p, PR_LOSSES),
                  static_cast<double>(StatsDB_GetPlayerFieldFloat(p, StatField::ERA)));
  else
    std::snprintf(text, sizeof text, "%.24s", PR_GetText(p, PR_NAME));
  return Screen_ReplyText(text);
}

void* DayAdvance() {
  if (UserChecksAsked()) return SeasonMenus_Consume();
  u8* entry = DayListEntry(static_cast<i32>(gSeasonDay.dayListCursor));
  SetSelectedEntry(entry);
  // A played game stays selected but opens no dialog and leaves the target date unchanged.
  if (!entry || ScheduleEntry_IsPlayed(entry)) return SeasonMenus_Consume();
  std::memcpy(gSeasonDay.targetDate, entry, sizeof gSeasonDay.targetDate);
  // The count takes in earlier unplayed games as well. With three of them before the chosen game
  // it is 4 and the second dialog is used; 1 means the chosen game is next.
  const i32 n = UnplayedUpToTarget(entry);
  if (n > 0) {
    Sound(6);
    if (n == 1) DMV_ShowDialog(SYM_Season_Day2a_Menu, SYM_dialog_choice, Season_DayChoiceCallbackA);
    else DMV_ShowDialog(SYM_Season_Day2b_Menu, SYM_dialog_choice, Season_DayChoiceCallbackB);
  }
  return SeasonMenus_Consume();
}

void* DayMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      ListView_SetDate(0, gSeasonDay.chosenDay);
      ListView_InitScrollBars(0);
      Shell_SetMenuSoundMask(kDaySounds);
      return nullptr;
    case SYM_endOfScreen:
      if (ListSlot* slot = ListView_GetSlot(0)) slot->kind = 0;
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // The left trigger goes back a day. On a change the saved cursor, the list's row and its
      // scroll position are reset together, because the new day may have fewer games and an old
      // row could point at none.
      if (MoveDate(gSeasonDay.chosenDay, m.kind == SYM_leftTrigger ? -kDay : kDay)) {
        ListView_SetDate(0, gSeasonDay.chosenDay);
        gSeasonDay.dayListCursor = 0;
        ListView_SetCursorRow(0, 0);
        ListView_SetScrollRow(0, 0);
        Sound(5);
      }
      return nullptr;
    case SYM_upButton:
    // Moving the row is not done here; this only copies the list's present row for DayAdvance to
    // use.
    case SYM_downButton: gSeasonDay.dayListCursor = static_cast<u32>(ListView_GetCursorRow(0)); return nullptr;
    case SYM_stringDataRequest:
      switch (m.object) {
        case SYM_AwayTeamName_Field: return DayTeamName(DaySelectedGame(), 0);
        case SYM_HomeTeamName_Field: return DayTeamName(DaySelectedGame(), 1);
        case SYM_AwayPlayerName_Field: return DayPitcherText(DaySelectedGame(), 0, false);
        case SYM_HomePlayerName_Field: return DayPitcherText(DaySelectedGame(), 1, false);
        case SYM_AwayPlayerStats_Field: return DayPitcherText(DaySelectedGame(), 0, true);
        case SYM_HomePlayerStats_Field: return DayPitcherText(DaySelectedGame(), 1, true);
        default: return nullptr;
      }
    case SYM_spriteInfoRequest: {
      if (m.object != SYM_AwayPlayerPicture_Rect && m.object != SYM_HomePlayerPicture_Rect) return nullptr;
      const PlayerRecord* p = ProbableStarter(DaySelectedGame(), m.object == SYM_HomePlayerPicture_Rect);
      if (p) Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), p);
      return nullptr;
    }
    case SYM_advanceButton:
    case SYM_actionButton: return DayAdvance();
    default: return nullptr;
  }
}

// ---- The simulation screen ----

void ApplyLeague() {
  // Both lists must show the same league. The choice sits in gSeasonDay and is shared with the
  // ballot, so a switch on one screen is still set when the other reads it.
  ListView_SetLeagueFilter(0, static_cast<i32>(gSeasonDay.allStarLeague));
  ListView_SetLeagueFilter(1, static_cast<i32>(gSeasonDay.allStarLeague));
}

i32 DivisionPage(const u8* team) {
  if (!team) return 0;
  // Pages 0 to 2 stand for the divisions W, C and any other letter. The screen has a page 3 too,
  // which is reached by stepping and not chosen here.
  return team[TR_DIVISION] == 'W' ? 0 : team[TR_DIVISION] == 'C' ? 1 : 2;
}

void* SimulationAdvance() {
  const u8* record = Record();
  const u8* selected = SelectedEntry();
  // A restart is offered only while the loop is idle, a game is selected and today still lies
  // before the target date.
  if (gSeasonDay.loopState != DAYLOOP_IDLE || !selected ||
      Calendar_DateKey(record + SEASON_TODAY) >= Calendar_DateKey(gSeasonDay.targetDate))
    return SeasonMenus_Consume();
  const bool allStarDay = Calendar_DayNumber(selected) == Season_GetAllStarDayNumber();
  // A finished game has a run on at least one side, so 0-0 counts as unplayed.
  const bool unplayed = selected[SCHEDULE_VISITOR_RUNS] < 1 && selected[SCHEDULE_HOME_RUNS] < 1;
  // The one case refused here is a selected game on the All-Star day that already has runs; on
  // other days the score does not matter.
  if (!allStarDay || unplayed) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Season_RestartSimCallback);
  return SeasonMenus_Consume();
}

void* SimulationMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: {
      const i32 team = Side0();
      const u8* t = TeamDB_GetTeam(team);
      for (i32 slot = 0; slot < 2; ++slot) {
        ListView_Open(slot, m.menu, 0);
        ListView_SetTeam(slot, team);
      }
      // The screen opens on the side-0 team's league and division. Without a team this gives
      // league 1, and DivisionPage gives page 0.
      gSeasonDay.allStarLeague = t && t[TR_LEAGUE] == 'N' ? 0 : 1;
      ApplyLeague();
      for (i32 slot = 0; slot < 2; ++slot) ListView_SetPage(slot, DivisionPage(t));
      // Must be set before the call below, which returns at once while it is 0.
      gSeasonDay.simContinue = 1;
      Shell_SetMenuSoundMask(kSimulationSounds);
      Season_SimulationFrameStep();
      return nullptr;
    }
    case SYM_startOfFrame: Season_SimulationFrameStep(); return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
      Sound(0);
      for (i32 slot = 0; slot < 2; ++slot) ListView_StepPage(slot, m.kind == SYM_rightButton ? 1 : -1, 0, 3);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // Masking with 1 keeps the result at 0 or 1 whatever was stored: 0 becomes 1 and 1 becomes
      // 0.
      gSeasonDay.allStarLeague = 1 - (gSeasonDay.allStarLeague & 1);
      ApplyLeague();
      return nullptr;
    case SYM_BackButton:
      if (gSeasonDay.loopState == DAYLOOP_IDLE) {
        Screen_GotoMenu(nullptr, SYM_PreviousPage);
      } else {
        DMV_ShowDialog(SYM_Simulation_Pause_Menu, SYM_dialog_choice, Season_SimPauseCallback);
        // The open dialog blocks the frames by itself, but without this the loop would run on as
        // soon as it closed. The loop's own state is left alone, so the simulation is paused, not
        // ended.
        gSeasonDay.simContinue = 0;
      }
      return SeasonMenus_Consume();
    case SYM_advanceButton: return SimulationAdvance();
    default: return nullptr;
  }
}

// ---- The All-Star ballot ----

void* AllStarMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      sBallotPending = true;
      DMV_ShowDialog(SYM_Franchise_Message_Dialog, SYM_dialog_vmu, Season_AllStarVoteProgress);
      return nullptr;
    case SYM_startOfScreen:
      // Later starts of the screen skip this block, so the list keeps the page the user had
      // reached.
      if (sBallotPending) {
        ListView_Open(0, m.menu, 0);
        ListView_SetPage(0, kAllStarFirstPage);
        ListView_InitScrollBars(0);
        sBallotPending = false;
      }
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
      ListView_StepPage(0, m.kind == SYM_rightButton ? 1 : -1, kAllStarFirstPage, kAllStarLastPage);
      Sound(5);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      gSeasonDay.allStarLeague = 1 - (gSeasonDay.allStarLeague & 1);
      ListView_SetLeagueFilter(0, static_cast<i32>(gSeasonDay.allStarLeague));
      // The other league's list has other players, so it is shown from its top.
      ListView_SetTopRow(0, 0);
      return nullptr;
    default: return nullptr;
  }
}

// The test runs' game log: once every game of the record is played, the
// clubs' fewest and most games, the All-Star game's runs and the league
// home-field flag ("season over games=10-10 allstar=3-5 homefield=0").
const u8* sTracedRecord = nullptr;
void TraceSeasonOver() {
  const u8* record = Record();
  // Cheap exits come first, because this runs after each tick while the loop below walks the whole
  // schedule. A record pointer that was already reported is not reported again.
  if (!record || record == sTracedRecord || !Host_TestGameLogPath()) return;
  const u8* allStar = nullptr;
  for (i32 k = 0; k < Season_EntryCount(record); ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    // One unplayed game ends the attempt without setting sTracedRecord, so a later tick tries
    // again.
    if (!ScheduleEntry_IsPlayed(e)) return;
    if (e[SCHEDULE_VISITOR_TEAM] >= kLeagueTeams) allStar = e;
  }
  sTracedRecord = record;
  i32 fewest = 1 << 30, most = 0;
  for (i32 team = 0; team < kLeagueTeams; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t) continue;
    const i32 games = static_cast<i16>(ReadLE16(t + TR_WINS)) + static_cast<i16>(ReadLE16(t + TR_LOSSES));
    fewest = games < fewest ? games : fewest;
    most = games > most ? games : most;
  }
  char line[96];
  std::snprintf(line, sizeof line, "season over games=%d-%d allstar=%d-%d homefield=%d", static_cast<int>(fewest),
                static_cast<int>(most), allStar ? allStar[SCHEDULE_VISITOR_RUNS] : -1,
                allStar ? allStar[SCHEDULE_HOME_RUNS] : -1, Season_NLHasHomeField());
  Host_TestGameLogLine(line);
}

}  // namespace

void Season_SimulationFrameStep() {
  // Both conditions are needed: simContinue is the request to run, and the dialog test holds the
  // loop while a question waits for its answer.
  if (!gSeasonDay.simContinue || !DMV_IsNoDialogOpen()) return;
  if (gSeasonDay.stopReason == DAYLOOP_STOP_NONE && gSeasonDay.loopState < DAYLOOP_ASK_AFTER_STRETCH) {
    DayLoop_Tick();
    TraceSeasonOver();
    // The record is fetched after the tick and tested here, since this function can be called
    // without passing through the menu handler.
    u8* record = Record();
    const u8* last = record ? Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SIMULATED_GAME)) : nullptr;
    // The lists are dated only while slot 0 holds the simulation screen. A run without that screen
    // skips this and just ticks.
    if (last && ListView_GetKind(0) == SYM_Franchise_Simulation_Menu) {
      u8 date[SEASON_DATE_SIZE];
      std::memcpy(date, last, sizeof date);
      // The copy is moved to 2359 so the lists are dated at the end of the last simulated game's
      // day, not at its starting time. The schedule entry itself is not changed.
      Calendar_SetTime(date, kLastMinute);
      ListView_SetDate(0, date);
      ListView_SetDate(1, date);
    }
    return;
  }
  // Cleared before the switch, not after it, so a restart requested inside DayLoop_Step is not
  // undone. It also keeps a dialog from being opened again on the next frame.
  gSeasonDay.simContinue = 0;
  switch (gSeasonDay.stopReason) {
    case DAYLOOP_STOP_INJURY:
      DMV_ShowDialog(SYM_Franchise_ManageInjury_Dialog, SYM_dialog_choice, Injury_ManageCallback);
      break;
    case DAYLOOP_STOP_USER_GAME:
      DMV_ShowDialog(SYM_Franchise_SimulateUserGame_Dialog, SYM_dialog_choice, Season_SimulateUserGameCallback);
      break;
    // Reached with no stop reason when the loop's state is at or past DAYLOOP_ASK_AFTER_STRETCH,
    // where ticking has ended and the loop itself decides what follows.
    case DAYLOOP_STOP_NONE: DayLoop_Step(); break;
    default: break;
  }
}

void* SeasonMenus_CalendarHandler(const ScreenMessage& message) {
  if (!Record()) return nullptr;
  switch (message.menu) {
    case SYM_Season_Schedule_Menu:
    case SYM_Franchise_Schedule_Menu: return CalendarMenu(message);
    case SYM_Season_Day_Menu:
    case SYM_Franchise_Day_Menu: return DayMenu(message);
    case SYM_Franchise_Simulation_Menu: return SimulationMenu(message);
    case SYM_Season_AllStar_Menu:
    case SYM_Franchise_AllStar_Menu: return AllStarMenu(message);
    default: return nullptr;
  }
}
