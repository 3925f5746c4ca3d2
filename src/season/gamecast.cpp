// The game cast's steps, buttons and dialogs.
#include "season/gamecast.h"

#include <cstdio>

#include "base/event.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_menus.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/situation.h"
#include "season/sim.h"
#include "season/sim_records.h"

namespace {

// The cast's words: static, reset when a cast starts; never saved.
GameCastState sCast{};

constexpr i32 kAutoPlayFrames = 45;
// The pitching coach speaks up from this pitch count on, once for each side.
constexpr i32 kCoachPitches = 121;
constexpr i32 kCastSound = 6;
constexpr i32 kTextBytes = 256;  // a dialog's text buffer
constexpr u8 kModeQuorril = 7;
constexpr u8 kModeSituation = 2;
// Event 4 asks for the dialog's text. The yes/no callbacks act on event 3 when its value is 1.
constexpr i32 kEventOpen = 3, kEventText = 4;

u8* Pregame() { return Pregame_GetSettings(); }
i32 PregameWord(u32 at) { return static_cast<i32>(ReadLE32(Pregame() + at)); }

bool IsCastMenu(u16 menu) {
  return menu == SYM_Franchise_SlowSim_Menu || menu == SYM_Franchise_Quorril1_Menu ||
         menu == SYM_Franchise_Quorril2_Menu || menu == SYM_Franchise_Quorril3_Menu;
}
// The two views on which the buttons step the game, switch automatic play and scroll the log; on
// the other two the action button opens substitutions.
bool IsPlayMenu(u16 menu) { return menu == SYM_Franchise_SlowSim_Menu || menu == SYM_Franchise_Quorril1_Menu; }

void* Handled() { return Screen_ReplyInt(-1); }
void Sound() { Shell_PlayMenuEffect(kCastSound); }

i32 Runs(i32 side) { return GStats_GetTeamRuns(side); }

// Puts the game at the top of the first with nobody on base. Once play-by-play is running, the
// handler does not call this again, so coming back to the first view keeps the game.
void Start() {
  SimData* d = Sim_GetData();
  if (!d) return;
  Sim_Begin(PregameWord(PREGAME_OFFSET_AWAY_TEAM), PregameWord(PREGAME_OFFSET_HOME_TEAM), 1, 1);
  // Resuming clears the cast's own marks.
  sCast = GameCastState{};
  d->inning = 1;
  d->half = 0;
  d->outs = 0;
  d->newBatter = 1;
  SimLog_Reset();
  Sim_StartPlayByPlay();
  for (PlayerRecord*& b : d->bases) b = nullptr;
  Sim_SendEvent(EVT_HALF_INNING, 0, 1);
}

// Half 0 is the top and 1 the bottom, so the inning rises after a bottom half: the bottom of the
// 3rd becomes the top of the 4th. The log line and the event follow the update because they carry
// the new half.
void ChangeHalf(SimData* d) {
  if (d->half == 1) {
    d->inning += 1;
    d->half = 0;
  } else {
    d->half = 1;
  }
  d->outs = 0;
  d->newBatter = 1;
  SimLog_Add(d->half == 0 ? SIMLOG_TOP_OF_INNING : SIMLOG_BOTTOM_OF_INNING, nullptr, nullptr, 0);
  for (PlayerRecord*& b : d->bases) b = nullptr;
  Sim_SendEvent(EVT_HALF_INNING, static_cast<u32>(d->half), static_cast<u32>(d->inning));
}

// With 9 innings set, a home lead ends the game after three outs in the top of the 9th, and at
// once in the bottom. A visitors' lead needs three outs in the bottom. A tie goes on, and the same
// rules hold for the 10th and later.
bool GameEnded(const SimData* d) {
  const i32 innings = PregameWord(PREGAME_OFFSET_INNINGS);
  if (d->inning < innings) return false;
  const i32 away = Runs(0), home = Runs(1);
  if (d->half == 0) return home > away && d->outs >= 3;
  return home > away || (away > home && d->outs >= 3);
}

void OpenSubstitutions(u16 menu) {
  SimData* d = Sim_GetData();
  if (!d) return;
  // The batting side equals the half: visitors (0) in the top, home (1) in the bottom. The second
  // Quorril view serves that side, the other view the fielders.
  const i32 side = menu == SYM_Franchise_Quorril2_Menu ? d->half : d->half ^ 1;
  SubScreen_Open(side, Shell_GetGameSettings()->word[GAMESETTINGS_WORD_DH], 1, 0);
  const i32 row = ListView_GetCursorRow(0);
  static constexpr u16 kOffence[2] = {SYM_OffensiveSub1_Menu, SYM_OffensiveSub2_Menu};
  static constexpr u16 kDefence[2] = {SYM_BullPen3_Menu, SYM_DefensiveSub_Menu};
  const u16* rows = menu == SYM_Franchise_Quorril2_Menu ? kOffence : kDefence;
  // Rows other than 0 and 1 have no entry in the tables and lead to the box score.
  Screen_GotoMenu(nullptr, row == 0 || row == 1 ? rows[row] : SYM_BoxScore2_Menu);
}

void* Button(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_actionButton:
      sCast.autoPlay = 0;
      if (IsPlayMenu(m.menu)) Sim_GameCastStep();
      else OpenSubstitutions(m.menu);
      Sound();
      return Handled();
    case SYM_XButton:
      if (!IsPlayMenu(m.menu)) return nullptr;
      // Stopping does not reset the frame counter: stopped at 30, automatic play steps 15 frames
      // after it is switched on again.
      sCast.autoPlay = !sCast.autoPlay;
      Sound();
      return Handled();
    case SYM_upButton:
      if (!IsPlayMenu(m.menu)) return nullptr;
      sCast.autoPlay = 0;
      // Scrolling back ends at position 3: from 4 it still moves, from 3 it stays without a sound.
      if (SimLog_GetDisplayPosition() >= 4) {
        SimLog_SetDisplayPosition(SimLog_GetDisplayPosition() - 1);
        Sound();
      }
      return Handled();
    case SYM_downButton:
      if (!IsPlayMenu(m.menu)) return nullptr;
      sCast.autoPlay = 0;
      if (SimLog_GetDisplayPosition() < SimLog_GetCount()) {
        SimLog_SetDisplayPosition(SimLog_GetDisplayPosition() + 1);
        Sound();
      }
      return Handled();
    case SYM_BackButton:
      sCast.autoPlay = 0;
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Sim_SimToEndAnswer);
      return Handled();
    case SYM_advanceButton:
      sCast.autoPlay = 0;
      // A finished game gets a notice instead of the offer to join.
      if (sCast.gameOver) DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Sim_GameOverAnswer);
      else DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Sim_JoinGameAnswer);
      return Handled();
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      sCast.autoPlay = 0;
      Screen_GotoMenu(nullptr, Sim_GameCastNextView(m.menu, m.kind == SYM_rightTrigger ? 1 : -1));
      return nullptr;
    default: break;
  }
  return nullptr;
}

}  // namespace

GameCastState* Sim_GetGameCastState() { return &sCast; }

int Sim_IsUserSide(i32 side) {
  // A controller word of -1 means that no user plays the side.
  return PregameWord(side == 0 ? PREGAME_OFFSET_AWAY_CONTROLLER : PREGAME_OFFSET_HOME_CONTROLLER) != -1;
}

// Walks the ring of four views and skips the substitution views of computer sides. With the user
// as visitors in the top half, going right from the third view passes over the fourth, since the
// home side is the computer's, and lands on the first.
u16 Sim_GameCastNextView(u16 menu, i32 direction) {
  static constexpr u16 kRing[4] = {SYM_Franchise_SlowSim_Menu, SYM_Franchise_Quorril1_Menu,
                                   SYM_Franchise_Quorril2_Menu, SYM_Franchise_Quorril3_Menu};
  const SimData* d = Sim_GetData();
  const i32 batting = d ? d->half & 1 : 0;
  i32 at = 0;
  for (i32 k = 0; k < 4; ++k)
    if (kRing[k] == menu) at = k;
  for (i32 n = 0; n < 4; ++n) {
    // Adding 4 keeps the remainder from going negative: from 0 to the left gives 3. Views 0 and 1
    // have no condition, so the walk finds one within its four turns.
    at = (at + direction + 4) % 4;
    if (at == 2 && !Sim_IsUserSide(batting)) continue;
    if (at == 3 && !Sim_IsUserSide(batting ^ 1)) continue;
    return kRing[at];
  }
  return kRing[0];
}

// Does one thing per call, in this order: final score, change of half, coach's warning, plate
// appearance. The order lets the last play and the third out stay on screen until the next step.
void Sim_GameCastStep() {
  SimData* d = Sim_GetData();
  if (!d) return;
  sCast.newPlay = 1;
  if (sCast.gameOver) {
    sCast.autoPlay = 0;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Sim_FinalScoreAnswer);
    return;
  }
  if (d->outs >= 3) {
    ChangeHalf(d);
    return;
  }
  const i32 fielding = (d->half & 1) ^ 1;
  // The mark is set before the dialog opens, so the next step goes on with the plate appearance
  // even if the pitcher stays in.
  if (!sCast.coachWarned[fielding] && GStats_GetPitcherPitchCount() >= kCoachPitches && Sim_IsUserSide(fielding)) {
    sCast.coachWarned[fielding] = 1;
    sCast.autoPlay = 0;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Sim_PitchingCoachAnswer);
    return;
  }
  i32 over = 0;
  Sim_PlayPlateAppearance(d->half & 1, d->inning, &d->outs, &d->newBatter, &over);
  // The end is just noted here; the final score box comes with the next step.
  if (over || GameEnded(d)) sCast.gameOver = 1;
}

void Sim_EndGameCast() {
  // A scripted run's game log gets the cast's final line.
  if (Host_TestGameLogPath()) {
    const SimData* d = Sim_GetData();
    char line[64];
    std::snprintf(line, sizeof line, "cast final innings=%d runs=%d-%d", d ? d->inning : 0, Runs(0), Runs(1));
    Host_TestGameLogLine(line);
  }
  // The game-over event goes out first, while play-by-play is still on, and the results are
  // finished before the box score opens.
  Sim_SendEvent(EVT_GAME_OVER, 0, 0);
  Event_Init();
  Sim_StopPlayByPlay();
  Shell_FinishGameResults();
  Screen_GotoMenu(nullptr, SYM_BoxScore2_Menu);
}

void Sim_FormatFinalScore(char* out, i32 capacity) {
  const SimData* d = Sim_GetData();
  if (!out || capacity <= 0) return;
  const i32 away = Runs(0), home = Runs(1);
  // The winner's runs are printed first: visitors 2, home 4 reads "4 to 2". Without simulation
  // data the names are empty and the innings 0.
  const i32 winner = home > away ? 1 : 0;
  const u8* w = d ? d->side[winner].teamRecord : nullptr;
  const u8* l = d ? d->side[winner ^ 1].teamRecord : nullptr;
  // The winner's index alone picks the verb: "defeats" from 33 up, "defeat" below.
  const char* format = w && static_cast<i8>(w[TR_INDEX]) >= 33 ? "In %d innings, the %s defeats the %s, %d to %d"
                                                                  : "In %d innings, the %s defeat the %s, %d to %d";
  char winnerName[17] = {}, loserName[17] = {};
  if (w) std::snprintf(winnerName, sizeof winnerName, "%.16s", reinterpret_cast<const char*>(w + TR_NAME));
  if (l) std::snprintf(loserName, sizeof loserName, "%.16s", reinterpret_cast<const char*>(l + TR_NAME));
  std::snprintf(out, static_cast<size_t>(capacity), format, d ? d->inning : 0, winnerName, loserName,
                winner ? home : away, winner ? away : home);
}

int Sim_SimToEndAnswer(int event, int value, char* text) {
  if (event == kEventText && text) std::snprintf(text, kTextBytes, "%s", "Would you like to sim to the end of this game?");
  if (event != kEventOpen || value != 1) return 0;
  SimData* d = Sim_GetData();
  if (!d) return 0;
  // The simulation goes on from the inning, half and outs reached so far, not from the start.
  Sim_FinishGame(1, d->side[0].team, d->side[1].team, d->inning, d->half, d->outs);
  Shell_FinishGameResults();
  Screen_GotoMenu(nullptr, SYM_BoxScore2_Menu);
  return 0;
}

int Sim_GameOverAnswer(int event, int, char* text) {
  if (event == kEventText && text) std::snprintf(text, kTextBytes, "%s", "You can not join a game that is over.");
  return 0;
}

int Sim_FinalScoreAnswer(int event, int, char* text) {
  if (event == kEventText && text) Sim_FormatFinalScore(text, kTextBytes);
  // The value is not looked at, so any answer ends the cast.
  if (event == kEventOpen) Sim_EndGameCast();
  return 0;
}

int Sim_PitchingCoachAnswer(int event, int, char* text) {
  if (event == kEventText && text)
    std::snprintf(text, kTextBytes, "%s",
                  "Your pitching coach suggests bringing in a new pitcher.  Your starting pitcher is getting "
                  "exhausted.");
  return 0;
}

int Sim_JoinGameAnswer(int event, int value, char* text) {
  if (event == kEventText && text) std::snprintf(text, kTextBytes, "%s", "Would you like to join the game in progress?");
  if (event != kEventOpen || value != 1) return 0;
  const SimData* d = Sim_GetData();
  if (!d) return 0;
  if (Host_TestGameLogPath()) {
    char line[96];
    std::snprintf(line, sizeof line, "cast join inning=%d half=%d outs=%d runs=%d-%d", d->inning, d->half, d->outs,
                  Runs(0), Runs(1));
    Host_TestGameLogLine(line);
  }
  // The mode is switched before the situation begins; modes other than 7 stay as they are.
  if (Pregame()[PREGAME_OFFSET_GAME_MODE] == kModeQuorril) Pregame()[PREGAME_OFFSET_GAME_MODE] = kModeSituation;
  // Bases 1 to 3 are passed as occupied or empty, not as runners, and the next batter of index 1
  // goes before that of index 0.
  Situation_Begin(d->bases[1] ? 1 : 0, d->bases[2] ? 1 : 0, d->bases[3] ? 1 : 0, d->inning, d->half, d->outs,
                  d->nextBatter[1], d->nextBatter[0], 1, 0, 0, 0, 0, 0);
  return 0;
}

void* Sim_GameCastHandler(const ScreenMessage& m) {
  if (!IsCastMenu(m.menu)) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 1);
      Shell_SetMenuSoundMask(4);
      WriteLE32(Pregame() + PREGAME_OFFSET_SITUATION, 0);
      Screen_ResetMenuStack();
      return nullptr;
    case SYM_firstOfScreen:
      if (m.menu == SYM_Franchise_SlowSim_Menu && !Sim_IsPlayByPlayActive()) Start();
      return nullptr;
    case SYM_startOfFrame:
      // The counter advances only while automatic play is on, so a play comes every 45 frames.
      if (sCast.autoPlay && ++sCast.autoCounter >= kAutoPlayFrames) {
        sCast.autoCounter = 0;
        Sim_GameCastStep();
      }
      return nullptr;
    case SYM_stringDataRequest: return Sim_GameCastText(m);
    case SYM_intDataRequest: return Sim_GameCastNumber(m);
    case SYM_spriteInfoRequest: return Sim_GameCastPicture(m);
    default: return Button(m);
  }
}
