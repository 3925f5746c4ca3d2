// The pause menus' handler (entry 11 of the overlay's pause chain): the
// pause menus' items, the pages reached from them, the quit and save
// questions and the online pause clock.
#include <cstddef>
#include <cstdio>

#include "core/appdir.h"
#include "core/gameinit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_pause.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/online_pause.h"
#include "save/save_menus.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_ai.h"
#include "roster/lineup.h"
#include "season/sim.h"

namespace {

// The dropped notice of a ranked match uploads its records.
void DropConnection() {
  OnlineDlg_SetDroppedUpload(OnlineDlg_IsRanked());
  OnlineDlg_ConnectionDropped();
}

// Packs two 16-bit ids into one switch label, the kind in the high half: kind 0x12 with object
// 0x34 gives 0x00120034. The cast before the shift keeps the arithmetic unsigned.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr u32 PAUSE_SOUND_MASK = 0x23;
constexpr i32 ONLINE_MENU_DELAY = 10;
constexpr int DIALOG_ANSWER = 3;
constexpr int DIALOG_TEXT = 4;
constexpr std::size_t DIALOG_TEXT_BYTES = 256;

// A reply that ends the message here. Handlers return null instead when the movie or a later
// handler should still act on it.
void* Consume() { return Screen_ReplyInt(-1); }
bool Online() { return HUD_GameMode() == HUD_MODE_ONLINE; }

// Group A (with Substitutions) and group B of the pause menus.
bool IsGroupA(u16 menu) {
  // Only on these menus does the substitutions item open a page, and the quit item is still passed
  // on after its question opens. A menu in neither group goes to HUD_AnswerPausePage.
  return menu == SYM_Pause2_Menu || menu == SYM_Pause2_Replay_Menu || menu == SYM_Pause5_Menu ||
         menu == SYM_Ps2Network_Pause2_Menu || menu == SYM_Ps2Network_Pause2_Replay_Menu ||
         menu == SYM_XboxNetwork_Pause2_Menu || menu == SYM_XboxNetwork_Pause2_Replay_Menu;
}
bool IsGroupB(u16 menu) {
  return menu == SYM_Pause3_Menu || menu == SYM_Pause4_Menu || menu == SYM_Pause_ControllerPulled_Menu ||
         menu == SYM_Pause_Dual1 || menu == SYM_Dual_Pause2 || menu == SYM_Ps2Network_Pause3_Menu ||
         menu == SYM_Ps2Network_Pause4_Menu || menu == SYM_XboxNetwork_Pause3_Menu ||
         menu == SYM_XboxNetwork_Pause4_Menu || menu == SYM_Pause_XBOX_Online_Menu;
}

bool IsNavigation(u16 object) {
  return object == SYM_upButton || object == SYM_downButton || object == SYM_leftButton ||
         object == SYM_rightButton || object == SYM_advanceButton || object == SYM_actionButton ||
         object == SYM_BackButton;
}

bool SavingAllowed() {
  const u8 state = gGame.playState;
  // Both parts must hold: with two outs and the pitcher set a save is allowed, with the third out
  // made it is refused whatever the state.
  return gGame.outs < 3 &&
         (state == PLAYSTATE_BATTER_READY || state == PLAYSTATE_PITCH_SETUP || state == PLAYSTATE_PITCHER_SET);
}

void RefuseSave() { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, HUD_SaveDisabledAnswer); }

// Online and duel games get a question whose answer function knows only quit or stay. The other
// modes get the one that can also save or finish the game.
void AskQuit() {
  if (Online()) {
    DMV_ShowDialog(OnlineDlg_IsRanked() ? SYM_NoSave_QuitconfirmNetwork_Menu : SYM_NoSave_QuitconfirmNetworkUnRanked_Menu,
                   SYM_dialog_choice, HUD_QuitNoSaveAnswer);
  } else if (HUD_GameMode() == HUD_MODE_DUEL) {
    DMV_ShowDialog(SYM_NoSave_Quitconfirm_Menu, SYM_dialog_choice, HUD_QuitNoSaveAnswer);
  } else {
    DMV_ShowDialog(SYM_Quitconfirm_Menu, SYM_dialog_choice, HUD_QuitConfirmAnswer);
  }
}

void* OpenSubstitutions() {
  const i32 side = HUD_GetPauseSide();
  const GameSettings* settings = Shell_GetGameSettings();
  const i32 control =
      settings ? settings->word[side ? GAMESETTINGS_WORD_TEAM1_CONTROL : GAMESETTINGS_WORD_TEAM0_CONTROL] : 0;
  // Control word 1 is the value for which HUD_ChoosePauseFrame withholds the between-pitches menus
  // too. Absent settings read as 0 and let the page open.
  if (control == 1) return Consume();
  u16 menu = SYM_Substitutions3_Menu;
  // A batting side with a hitter on the bench gets one of two pages, depending on whether a runner
  // is on base. A fielding side, or one with an empty bench, keeps the third.
  if (side == HUD_GetBattingSide() && SubScreen_HasBenchHitter(side))
    menu = Player_HasRunnerOnBase() ? SYM_Substitutions_Menu : SYM_Substitutions2_Menu;
  Screen_GotoMenu(nullptr, menu);
  return Consume();
}

void* AnswerItem(u16 menu, i32 item) {
  // Presses are swallowed, not kept for later, until the delay has run out.
  if (gHudWords.pauseInputDelay > 0) return Consume();
  switch (item) {
    case SYM_Pause_ResumeBtn: HUD_ClosePauseMenu(); return Consume();
    case SYM_Pause_SaveBtn:
      // Null leaves the save to the movie's own action; a refusal must consume the press so that
      // the save page does not open behind the dialog.
      if (SavingAllowed()) return nullptr;
      RefuseSave();
      return Consume();
    case SYM_Pause_TeamOptionsBtn:
      // Offline the movie's own action opens the options hub.
      if (!Online()) return nullptr;
      Screen_GotoMenu(nullptr, gHudPause.onlineForcedPause ? SYM_OnlineUserOptions_Menu : SYM_Waiting_Menu);
      return Consume();
    case SYM_Pause_QuitBtn:
      AskQuit();
      return IsGroupA(menu) ? nullptr : Consume();
    case SYM_Pause_Subs_Btn: return IsGroupA(menu) ? OpenSubstitutions() : nullptr;
    default: return nullptr;  // the controller and replay pages are the movie's
  }
}

void StartPauseMenu(u16 menu) {
  // Replaces the longer delay that HUD_OpenPauseMenu gave, counted afresh from the menu's first
  // frame.
  if (Online()) gHudWords.pauseInputDelay = ONLINE_MENU_DELAY;
  HUD_TakeSaveAndQuitFlag(1);
  Shell_ResetControllerFade();
  Shell_SetMenuSoundMask(PAUSE_SOUND_MASK);
  if (menu != SYM_Pause_ControllerPulled_Menu) return;
  // One notice per start of the page, in the order lost link, warning, penalty. If a warning and a
  // penalty are both pending, the penalty stays pending until the page starts again. Each flag is
  // cleared as its dialog is raised, since a set flag keeps HUD_ChoosePauseFrame on this page.
  if (Online_IsLinkLost()) {
    if (OnlineDlg_IsDropPending())
      DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineDlg_DropAnswer);
    else
      DropConnection();
  } else if (gHudPause.warningPending) {
    gHudPause.warningPending = 0;
    OnlineDlg_SetControllerMessage(0);
    DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineDlg_HudMessage);
  } else if (gHudPause.penaltyPending) {
    gHudPause.penaltyPending = 0;
    DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, OnlineDlg_ForceQuit);
  }
}

void* AnswerPauseMenu(const ScreenMessage& m) {
  // This looks at the object and not the kind, so online these buttons' own messages stop here
  // before any case below sees them.
  if (Online() && !DMV_IsDialogOpen() && IsNavigation(m.object)) return Consume();
  switch (m.kind) {
    case SYM_startOfScreen: StartPauseMenu(m.menu); return nullptr;
    case SYM_startOfFrame:
      if (m.menu == SYM_Pause_ControllerPulled_Menu) HUD_StepConnectionWait();
      return nullptr;
    case SYM_BackButton:
      if (gHudWords.pauseInputDelay <= 0) HUD_ClosePauseMenu();
      return Consume();
    case SYM_advanceButton:
    case SYM_actionButton: return AnswerItem(m.menu, m.argument);
    default: return nullptr;
  }
}

}  // namespace

bool HUD_IsPauseMenu(u16 menu) { return IsGroupA(menu) || IsGroupB(menu); }

// ---- The connection wait of the pulled-controller page ----

namespace {
// countdown holds back the first look at the clock, budget limits the number of looks after it,
// and stamp is the tick the clock is compared with.
struct ConnectionWait {
  i32 state = 0;  // 0 idle, 1 counting, 2 done
  u32 stamp = 0;
  i32 countdown = 0;
  i32 budget = 0;
} sWait;
constexpr i32 WAIT_FRAMES = 15;
constexpr i32 WAIT_BUDGET = 110;
constexpr u32 WAIT_TICKS = 31;

// Only a connection known to be gone sets the lost flag again, which HUD_StepConnectionWait clears
// at each step. Both ways end in the dropped notice.
void GiveUp(bool lost) {
  sWait.state = 2;
  if (lost) Online_SetConnectionLost(1);
  Download_Reset();
  DropConnection();
}
}  // namespace

void HUD_StepConnectionWait() {
  if (!Online_IsLinkLost() || DMV_IsDialogOpen()) return;
  Online_SetConnectionLost(0);
  switch (sWait.state) {
    case 0:
      sWait.stamp = Online_GetTick();
      Online_StartWait();
      sWait.state = 1;
      sWait.countdown = WAIT_FRAMES;
      sWait.budget = WAIT_BUDGET;
      break;
    case 1:
      sWait.countdown -= 1;
      // The stamp moves one tick per call, so the difference below measures only how far the clock
      // has run ahead of the calls. Fifteen calls after a start at tick 1000 the stamp is 1015:
      // tick 1045 is 30 ahead and waits on, tick 1046 gives up.
      sWait.stamp += 1;
      if (sWait.countdown > 0) break;
      // The signed test covers a clock behind the stamp. Tick 1010 less stamp 1015 wraps to a huge
      // unsigned number that passes the first test, but reads as -5 in the second.
      if (Online_GetTick() - sWait.stamp >= WAIT_TICKS && static_cast<i32>(Online_GetTick() - sWait.stamp) >= 0) {
        GiveUp(false);
      } else if (Online_IsConnectionGone()) {
        GiveUp(true);
      } else if (--sWait.budget < 0) {
        GiveUp(false);
      }
      break;
    default:
      // The next call after giving up, once no dialog is open, only returns to idle. If the link
      // is still lost, the call after that starts a new wait.
      Download_Reset();
      sWait.state = 0;
      break;
  }
}
i32 HUD_GetConnectionWaitState() { return sWait.state; }
void HUD_ResetConnectionWait() { sWait = ConnectionWait{}; }

// ---- The handler ----

void* HUD_PauseMenuHandler(const ScreenMessage& m) {
  // Must come before the shared handlers, so that none of them acts on Back here.
  if (m.kind == SYM_BackButton && m.menu == SYM_LastPitch_Menu) return Consume();
  if (void* answer = Shell_ControllerMenuHandler(m)) return answer;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_filmLoopInfoRequest, SYM_Timer_Floop): return Online() && gGame.paused ? m.reply : nullptr;
    case Key(SYM_stringDataRequest, SYM_Timer_Field): {
      char text[32];
      HUD_FormatPauseTimer(text, sizeof text);
      return Screen_ReplyText(text);
    }
    default: break;
  }
  switch (m.menu) {
    case SYM_TypeWriter_Menu: return Keyboard_MenuHandler(m);
    case SYM_TeamSetup_Menu: return HUD_TeamSetupHandler(m);
    case SYM_InGame_Save_Menu: return SaveGame_MenuHandler(m);
    case SYM_BoxScore1_Menu: return BoxScore_MenuHandler(m);
    default: break;
  }
  if (HUD_IsPauseMenu(m.menu)) return AnswerPauseMenu(m);
  return HUD_AnswerPausePage(m);
}

// ---- The pause clock ----

void HUD_FormatPauseTimer(char* out, std::size_t size) {
  if (!out || size == 0) return;
  // Emptied first, so that each early return leaves a valid empty text.
  out[0] = 0;
  if (!Online() || !(Shell_IsSettingsMode() || gGame.paused)) return;
  const f32 left = HUD_GetPauseController() != Online_GetLocalSide() ? Sportsmanship_GetPauseTime(0)
                                                                       : Sportsmanship_GetPauseTime(1);
  // The fraction is dropped and a time below zero shows as zero. 125.9 s becomes 125, then 2
  // minutes and 5 seconds, written "2 : 05".
  i32 seconds = static_cast<i32>(left);
  if (seconds < 0) seconds = 0;
  const i32 minutes = seconds / 60;
  seconds %= 60;
  std::snprintf(out, size, seconds < 10 ? "%d : 0%d" : "%d : %d", minutes, seconds);
}

// ---- The dialogs' answers ----

int HUD_QuitConfirmAnswer(int event, int value, char*) {
  if (event != DIALOG_ANSWER) return 0;
  switch (value) {
    case 3:
      // The score state is taken from the game as it stands, so this runs before the return to the
      // shell is requested.
      Sim_FinishGame(0, Lineup_GetTeam(0), Lineup_GetTeam(1), gGame.inning, gGame.half, gGame.outs);
      GameInit_RequestGameToShell();
      break;
    case 2:
      // Asked again because this path does not pass through the save item and its check.
      if (SavingAllowed()) {
        gHud.saveAndQuit = 1;
        Screen_GotoMenu(nullptr, SYM_InGame_Save_Menu);
      } else {
        RefuseSave();
      }
      break;
    case 1: GameInit_RequestGameToShell(); break;
    default: break;
  }
  return 0;
}

int HUD_QuitNoSaveAnswer(int event, int value, char*) {
  if (event != DIALOG_ANSWER || value != 1) return 0;
  if (Online()) {
    // Online the game is not ended from here. The pause owner is settled first, then the penalty
    // is marked and its letter sent.
    if (gHudPause.onlineForcedPause) HUD_SetPauseController(Online_GetRemoteSide());
    OnlineDlg_SetPenaltyIsRemote(1);
    OnlineDlg_SendPenaltyLetter(3);
  } else {
    GameInit_RequestGameToShell();
  }
  return 0;
}

int HUD_SaveDisabledAnswer(int event, int, char* text) {
  if (event == DIALOG_TEXT && text)
    std::snprintf(text, DIALOG_TEXT_BYTES, "%s", "Saving is disabled between innings and when the ball is in play.");
  return 0;
}
