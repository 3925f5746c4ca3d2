// Checks of stored lineups, rotations and the roster minimum; the prompts
// that hand a failed check to the computer; the replacement of a player
// hurt in a simulated game.
#include "roster/lineup_checks.h"

#include <cstring>

#include "base/str_format.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_neighbours.h"
#include "roster/lineup_variant.h"
#include "roster/roster_local.h"
#include "season/season_lineup.h"

namespace {

// Judges stored lineups, rotations and roster size by counting database matches, and puts a dialog
// to the user whose yes hands the repair to the computer. Checks and prompts meet in one
// remembered team number: a failing lineup or rotation check stores it, and the prompt text and
// the automatic repair read it later. A prompt should therefore be answered before a check fails
// for another team. The roster minimum checks leave that number alone. The injury replacement
// stands apart and works on the in-game lineup.
i32 sLastInvalidTeam = -1;  // run-time only, never saved

constexpr int DIALOG_ANSWER = 3;
constexpr int DIALOG_FILL_TEXT = 4;

const char* const LINEUP_TEXT = "%s:  Your lineup needs adjustment.  Would you like the AI to automatically do this for you?";
const char* const LINEUP_BEFORE_TEXT =
    "%s:  Your lineup needs adjustment before proceeding.  Would you like the AI to automatically do this for you?";
const char* const ROTATION_TEXT =
    "%s:  Your pitching rotation needs adjustment.  Would you like the AI to automatically do this for you?";
const char* const ROTATION_BEFORE_TEXT =
    "%s:  Your pitching rotation needs adjustment before proceeding.  Would you like the AI to automatically do "
    "this for you?";

// Lets a check record the team and report failure in one return statement. A later success does
// not clear the number.
i32 Invalid(i32 team) {
  sLastInvalidTeam = team;
  return 0;
}

i32 CountMatches(const StatQuery* q) { return StatsDB_CountMatches(nullptr, q, 0); }

bool IsFranchise() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && pregame[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_FRANCHISE;
}

void GotoMenu(u16 menu) { Screen_GotoMenu(nullptr, menu); }

// The team name of the last invalid team: 16 characters that may lack a
// terminator, copied with one.
void FillText(char* text, const char* format) {
  char name[17] = {};
  // When the lookup gives null the name stays empty and the text starts with the colon.
  if (const u8* t = TeamDB_GetTeam(sLastInvalidTeam)) std::memcpy(name, t + TR_NAME, 16);
  Str_Format(text, LINEUP_PROMPT_TEXT_SIZE, format, static_cast<const char*>(name));
}

void StopSimulation() {
  Season_SetSimContinue(0);
  Season_PauseDayLoop();
}

void ScheduleMenu() { GotoMenu(IsFranchise() ? SYM_Franchise_Schedule_Menu : SYM_Season_Schedule_Menu); }

// The no of the leave-menu prompts: the user still leaves, with the lineup or rotation as it is.
void LeaveMenuNo() {
  if (!IsFranchise()) {
    GotoMenu(SYM_Season_GenManager_Menu);
    return;
  }
  const bool fromSimulation = Screen_GetMenuStackEntry(-4) == SYM_Franchise_Simulation_Menu;
  GotoMenu(fromSimulation ? SYM_Franchise_GenManager_Menu : u16{SYM_PreviousPage});
}

// The team is read when the user answers, not when the prompt opens.
void AutoLineups() { RosterAI_AutoLineups(sLastInvalidTeam, 1); }
void AutoRotation() { RosterAI_AutoRotation(sLastInvalidTeam); }

// One prompt: its text, and what yes and no do.
int Prompt(int event, int value, char* text, const char* format, void (*yes)(), void (*no)()) {
  // The dialog calls the same function to get its text and to deliver the answer. Other events,
  // and answers other than 0 and 1, do nothing, and a null action makes that answer a no-op here.
  if (event == DIALOG_FILL_TEXT && text) FillText(text, format);
  if (event == DIALOG_ANSWER) {
    if (value == 1 && yes) yes();
    if (value == 0 && no) no();
  }
  return 0;
}

}  // namespace

// Passes when each position from 2 to 9, or to 10 with the DH, has exactly one active, healthy
// holder and no two share a batting order. Without the DH eight players use eight of the nine
// orders, which leaves one for the pitcher. This check alone does not record the team.
int Lineup_IsVariantValid(i32 team, int dh, int rightHanded) {
  const LineupVariantFields& f = LineupVariant_Fields(dh, rightHanded);
  bool used[10] = {};
  const i32 last = dh ? LINEUP_POSITION_DH : LINEUP_POSITION_RIGHT_FIELD;
  for (i32 p = LINEUP_POSITION_CATCHER; p <= last; ++p) {
    const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0}, {StatField_Id(f.positionField), p},
                           {QUERY_END, 0}};
    // Zero matches means a gap or a hurt holder, two mean a double assignment. Past this line the
    // first match below is the only one.
    if (CountMatches(q) != 1) return 0;
    const i32 order = PR_GetI8(Roster_FirstMatch(q), f.battingOrder);
    // The range test must come first, since an order of 12 would index past the ten flags.
    if (order < 1 || order > 9 || used[order]) return 0;
    used[order] = true;
  }
  return 1;
}

int Lineup_IsValid(i32 team) {
  // All four variants must pass, whichever one the next game uses; the first failure ends the
  // check.
  static const int ORDER[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};  // {DH, right-handed}
  for (const auto& v : ORDER)
    if (!Lineup_IsVariantValid(team, v[0], v[1])) return Invalid(team);
  return 1;
}

int Roster_IsRotationValid(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  // A missing team record gives size 0, so the loop does not run and the check passes. With size 4
  // only slots 1 to 4 are asked for, and a holder of slot 5 is ignored.
  const i32 size = t ? static_cast<i8>(t[TR_ROTATION_SIZE]) : 0;
  for (i32 slot = 1; slot <= size; ++slot) {
    const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_POSITION, 1}, {Q_ROTATION, slot}, {QUERY_END, 0}};
    if (CountMatches(q) != 1) return Invalid(team);
  }
  return 1;
}

int Roster_HasEnoughBatters(i32 team) {
  // Position 1 is the pitcher, so this counts everybody else; nine cover the eight fielders and a
  // DH.
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
  return CountMatches(q) >= 9;
}

int Roster_HasMinimumPlayers(i32 team) {
  const StatQuery starters[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0}, {Q_ROLE, 1}, {Q_SIDE, 0},
                                {QUERY_END, 0}};
  return Roster_HasEnoughBatters(team) && CountMatches(starters) >= 3;
}

i32 Lineup_GetLastInvalidTeam() { return sLastInvalidTeam; }

void Lineup_ReplaceInjuredPlayer(i32 side, i32 position) {
  // The old player must be read before the slot is overwritten, because the log needs both. With
  // no candidate the slot becomes empty and the log pairs the old player with nobody.
  PlayerRecord* old = Lineup_GetPlayerFromPosition(side, position);
  PlayerRecord* replacement = Roster_FindBestForPosition(Lineup_GetTeam(side), position, 1);
  Lineup_SetPlayerAtPosition(side, position, replacement);
  Lineup_LogSubstitution(side, old, replacement);
}

int Prompt_FixLineupDuringSim(int event, int value, char* text) {
  return Prompt(event, value, text, LINEUP_TEXT, AutoLineups, StopSimulation);
}
int Prompt_FixLineupBeforeSchedule(int event, int value, char* text) {
  return Prompt(event, value, text, LINEUP_BEFORE_TEXT, [] { AutoLineups(), ScheduleMenu(); }, nullptr);
}
int Prompt_FixLineupBeforeLadder(int event, int value, char* text) {
  return Prompt(event, value, text, LINEUP_BEFORE_TEXT, [] { AutoLineups(), GotoMenu(SYM_Trny_Ladder3_Menu); }, nullptr);
}
int Prompt_FixLineupLeaveMenu(int event, int value, char* text) {
  return Prompt(event, value, text, LINEUP_TEXT, [] { AutoLineups(), GotoMenu(SYM_PreviousPage); }, LeaveMenuNo);
}
// Both answers return to the previous page; they differ only in whether the lineups are rebuilt
// first.
int Prompt_FixLineupAndBack(int event, int value, char* text) {
  return Prompt(event, value, text, LINEUP_TEXT, [] { AutoLineups(), GotoMenu(SYM_PreviousPage); },
                [] { GotoMenu(SYM_PreviousPage); });
}
// The rotation prompts mirror the lineup ones, with the rotation repair run before any menu
// change.
int Prompt_FixRotationDuringSim(int event, int value, char* text) {
  return Prompt(event, value, text, ROTATION_TEXT, AutoRotation, StopSimulation);
}
int Prompt_FixRotationBeforeSchedule(int event, int value, char* text) {
  return Prompt(event, value, text, ROTATION_BEFORE_TEXT, [] { AutoRotation(), ScheduleMenu(); }, nullptr);
}
int Prompt_FixRotationBeforeLadder(int event, int value, char* text) {
  return Prompt(event, value, text, ROTATION_BEFORE_TEXT, [] { AutoRotation(), GotoMenu(SYM_Trny_Ladder3_Menu); },
                nullptr);
}
int Prompt_FixRotationLeaveMenu(int event, int value, char* text) {
  return Prompt(event, value, text, ROTATION_TEXT, [] { AutoRotation(), GotoMenu(SYM_PreviousPage); }, LeaveMenuNo);
}
