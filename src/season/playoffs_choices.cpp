// The series schedule's play-or-simulate dialogs, the loops behind their
// choices, the result box, simulating the whole playoffs, and the small
// message boxes of the playoff menus.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "roster/roster_check.h"
#include "screens/teamselect.h"
#include "season/day_state.h"
#include "season/info_local.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/playoffs_menus.h"
#include "season/season.h"
#include "season/sim.h"

namespace {

// The dialogs' state: set when the schedule opens a choice, never saved.
i32 sSelectedRow = 0;  // the schedule row the choice works to (game row + 1)
i32 sResultMode = 1;   // 1 the last game, 3 the series
// The roster-fixing box: the team counter and the step flag.
i32 sFixTeam = 0;
bool sFixStep = false;

// The team select's caller record while a playoff game is set up.
u8 sTeamSelectWord[4] = {};

constexpr u32 kTextSize = 256;
constexpr i32 kLeagueTeams = 30;

void Text(char* text, const char* what) {
  if (text) std::snprintf(text, kTextSize, "%s", what);
}

bool Decided(const PlayoffSeries* s) {
  const i32 w = s->word[PLAYOFF_SERIES_WORD_WINNER];
  return w == 0 || w == 1;
}
i32 Played(const PlayoffSeries* s) { return s->word[PLAYOFF_SERIES_WORD_PLAYED]; }
// A game can still be played: open and short of its length.
bool Open(const PlayoffSeries* s) {
  return !Decided(s) && Played(s) < s->word[PLAYOFF_SERIES_WORD_LENGTH] && Played(s) < PLAYOFF_SERIES_GAMES;
}

// Simulates the current series' next game and sets up the one after.
void SimulateNext(PlayoffSeries* s) {
  Playoffs_SimulateSeriesGame();
  Playoffs_SetUpSeriesGame(s);
}
// Simulates while the games played stay below `limit` (every loop ends:
// each turn plays a game, and a decided or full series stops it).
void SimulateBelow(i32 limit) {
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  while (s && Open(s) && Played(s) < limit) SimulateNext(s);
}
void SimulateToWinner() { SimulateBelow(PLAYOFF_SERIES_GAMES); }

void StartTeamSelection(int scheduled) {
  TeamSelect_Begin(sTeamSelectWord, 0);
  Season_SetScheduledGameStart(scheduled);
  Screen_GotoMenu(nullptr, SYM_TeamSelect1_Menu);
}

void ShowResult(i32 mode) {
  sResultMode = mode;
  DMV_ShowDialog(SYM_Trny_SimulateCenter_Menu, SYM_dialog_choice, Playoffs_SimResultAnswer);
}

// The selected game by the quick simulation, with its box score; the box
// score's exit records it.
void SimulateWithBoxScore() {
  const u8* setup = Pregame_GetSettings();
  const i32 away = static_cast<i32>(ReadLE32(setup + PREGAME_OFFSET_AWAY_TEAM));
  const i32 home = static_cast<i32>(ReadLE32(setup + PREGAME_OFFSET_HOME_TEAM));
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(away, home);
  Sim_PlayGame(away, home);
  Shell_FinishGameResults();
  Screen_GotoMenu(nullptr, SYM_BoxScore2_Menu);
}

// The answers both choice boxes share.
void SimulateThrough() {
  SimulateBelow(sSelectedRow + 1);
  ShowResult(1);
}
void SimulateThenBoxScore() {
  SimulateBelow(sSelectedRow);
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (s && Open(s)) SimulateWithBoxScore();
  else ShowResult(1);
}
void SimulateSeries() {
  SimulateToWinner();
  ShowResult(3);
}

void OpenTrophyIfDue() {
  const i32 menu = Playoffs_GetTrophyMenu(SYM_PreviousPage);
  if (menu) Screen_GotoMenu(nullptr, menu);
}

// The result text: the last game (winner first; equal runs list side 1
// first) or the series.
void ResultText(char* text) {
  const PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!s || !text) return;
  char a[32], b[32];
  if (sResultMode == 3) {
    const i32 w = Decided(s) ? s->word[PLAYOFF_SERIES_WORD_WINNER] : 1;
    InfoText_TeamName(a, sizeof a, Playoffs_GetSeriesTeam(s, w));
    std::snprintf(text, kTextSize, "%s win series! %d games to %d", a, Playoffs_CountSeriesWins(s, w),
                  Playoffs_CountSeriesWins(s, 1 - w));
    return;
  }
  const i32 g = Played(s) - 1;
  if (g < 0) {
    Text(text, " ");
    return;
  }
  const i32 r0 = PlayoffsSeries_Runs(s, 0, g), r1 = PlayoffsSeries_Runs(s, 1, g);
  const i32 first = r0 > r1 ? 0 : 1;
  InfoText_TeamName(a, sizeof a, Playoffs_GetSeriesTeam(s, first));
  InfoText_TeamName(b, sizeof b, Playoffs_GetSeriesTeam(s, 1 - first));
  std::snprintf(text, kTextSize, "%s - %d, %s - %d", a, first ? r1 : r0, b, first ? r0 : r1);
}

}  // namespace

void Playoffs_SetSelectedRow(i32 row) { sSelectedRow = row < 0 ? 0 : row; }
i32 Playoffs_GetResultMode() { return sResultMode; }
void Playoffs_SetResultMode(i32 mode) { sResultMode = mode; }

int Playoffs_PlayOrSimAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: StartTeamSelection(0); break;
    case 1:
      SimulateBelow(sSelectedRow);
      StartTeamSelection(1);
      break;
    case 2: SimulateThrough(); break;
    case 3: SimulateThenBoxScore(); break;
    case 4: SimulateSeries(); break;
    case 5: Playoffs_SimulateAll(); break;
    default: break;
  }
  return 0;
}

int Playoffs_PreSimSeriesAnswer(int event, int value, char*) {
  if (event != 3) return 0;
  switch (value) {
    case 0: SimulateThrough(); break;
    case 1: SimulateThenBoxScore(); break;
    case 2: SimulateSeries(); break;
    case 3: Playoffs_SimulateAll(); break;
    default: break;
  }
  return 0;
}

int Playoffs_SimResultAnswer(int event, int, char* text) {
  if (event == 4) ResultText(text);
  if (event == 3) OpenTrophyIfDue();
  return 0;
}

int Playoffs_SimAllAnswer(int event, int value, char* text) {
  if (event == 4) Text(text, "Would you like to simulate the entire playoffs?");
  if (event == 3 && value > 0) Playoffs_SimulateAll();
  return 0;
}

void Playoffs_SimulateAll() {
  u8* record = Playoffs_GetRecord();
  if (!record) return;
  const i32 count = Playoffs_GetTeamCount();
  for (i32 k = count - 2; k >= 0; --k) {
    PlayoffSeries* s = Playoffs_GetSeries(k);
    if (!s) continue;
    PlayoffsRec_SetI32(record, PLAYOFFS_CURRENT, k);
    Playoffs_ResolveSeries(record, 0);
    if (!Open(s)) continue;
    Playoffs_SetUpSeriesGame(s);
    SimulateToWinner();
  }
  OpenTrophyIfDue();
}

int Playoffs_NinePitchersAnswer(int event, int value, char* text) {
  if (event == 4)
    Text(text,
         "You must have at least 9 pitchers on your roster to enter the pitching rotation screen.  Would you like "
         "the AI to balance your roster?");
  if (event == 3 && value == 1) {
    Roster_CheckAndFix(Playoffs_SeedTeam(Playoffs_GetCursorSeed()), 0);
    Screen_GotoMenu(nullptr, SYM_Trny_PitcherRotation_Menu);
  }
  return 0;
}

int Playoffs_FixRostersAnswer(int event, int, char* text) {
  switch (event) {
    case 0: sFixTeam = 0; break;
    case 4:
      if (sFixTeam < kLeagueTeams) {
        char name[32];
        InfoText_TeamName(name, sizeof name, sFixTeam);
        if (text) std::snprintf(text, kTextSize, "Fixing the %s's roster", name);
      } else {
        Text(text, " ");
      }
      sFixStep = true;
      break;
    case 2:
      if (sFixTeam >= kLeagueTeams) {
        DMV_CloseDialog();
      } else if (sFixStep) {
        Roster_CheckAndFix(sFixTeam, 0);
        sFixStep = false;
        ++sFixTeam;
      }
      break;
    default: break;
  }
  return 0;
}

int Playoffs_GamePlayedAnswer(int event, int, char* text) {
  if (event == 4) Text(text, "You have chosen a game that has already been played.");
  return 0;
}

int Playoffs_IfNecessaryAnswer(int event, int, char* text) {
  if (event == 4) Text(text, "This game will only be played if necessary.");
  return 0;
}
