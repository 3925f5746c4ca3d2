// The pause of a game: entering the PAUSE mode on the pause frame the play
// state calls for, the controller that owns the pause menu, the close that
// returns to the saved mode and menu, the start of play after the loading
// screen and the pitching change a user must make.
#include "base/event.h"
#include "camera/camera.h"
#include "camera/replay.h"
#include "core/appdir.h"
#include "core/gameinit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "hud/hud_shell.h"
#include "input/pad.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "online/online.h"
#include "roster/lineup.h"
#include "save/savegame.h"
#include "screens/screen_handlers.h"

HudPauseWords gHudPause;

namespace {

constexpr i32 ONLINE_INPUT_DELAY = 30;
constexpr i32 INPUT_DELAY = 10;
constexpr i32 CONTROL_WORD_NO_PAUSE_PAGE = 1;  // the side's team-select control word
constexpr i32 POSITION_PITCHER = 1;

bool Online() { return HUD_GameMode() == HUD_MODE_ONLINE; }
bool Duel() { return HUD_GameKind() == HUD_KIND_DUEL; }

// Words 3 and 4 of a controller slot (1-based word numbers of PadSlot).
u32& PadWord(PadSlot* slot, int word) { return slot->shared[word - 1]; }

bool BetweenPitches(u8 state) {
  return state == PLAYSTATE_RESET || state == PLAYSTATE_PITCH_SETUP || state == PLAYSTATE_PITCHER_SET;
}

i32 SideControlWord(i32 side) {
  const GameSettings* settings = Shell_GetGameSettings();
  if (!settings) return 0;
  return settings->word[side ? GAMESETTINGS_WORD_TEAM1_CONTROL : GAMESETTINGS_WORD_TEAM0_CONTROL];
}

}  // namespace

// ---- Ownership ----

i32 HUD_ScreenPadOf(i32 controller) { return controller + 1; }

i32 HUD_SetPauseController(i32 controller) {
  gHud.pauseController = controller;
  gHud.pauseSide = static_cast<i8>(Shell_GetSideOfPad(controller));
  Screen_SetControllingPad(nullptr, 0);
  Screen_SetControllingPad(nullptr, HUD_ScreenPadOf(controller));
  return controller;
}
i32 HUD_GetPauseController() { return gHud.pauseController; }
i32 HUD_GetPauseSide() { return gHud.pauseSide; }

void HUD_SetSavedMode(u8 mode) { gHudWords.savedMode = mode; }
void HUD_SetSavedMenu(u16 menu) { gHudWords.savedMenu = menu; }
u8 HUD_GetSavedMode() { return gHudWords.savedMode; }
u16 HUD_GetSavedMenu() { return gHudWords.savedMenu; }

// ---- Entering the pause ----

u16 HUD_ChoosePauseFrame() {
  const bool online = Online();
  if (online && Pad_GetSlot(Online_GetLocalSide()) &&
      Pad_GetSlot(Online_GetLocalSide())->current.pressed[PAD_BUTTON_START])
    gHudPause.localSide = 1;
  if (gHud.controllerRemoved || (online && Online_IsConnectionLost()) || gHudPause.warningPending ||
      gHudPause.penaltyPending)
    return SYM_Pause_ControllerPulled_Menu;
  const bool replay = Replay_IsAvailable() != 0;
  if (Duel()) return replay ? SYM_Pause_Dual1 : SYM_Dual_Pause2;
  if (BetweenPitches(gGame.playState) && SideControlWord(gHud.pauseSide) != CONTROL_WORD_NO_PAUSE_PAGE) {
    if (replay) return online ? SYM_Ps2Network_Pause2_Replay_Menu : SYM_Pause2_Replay_Menu;
    return online ? SYM_Ps2Network_Pause2_Menu : SYM_Pause2_Menu;
  }
  if (replay) return online ? SYM_Ps2Network_Pause4_Menu : SYM_Pause4_Menu;
  return online ? SYM_Ps2Network_Pause3_Menu : SYM_Pause3_Menu;
}

int HUD_EnterPauseFrame(u16 menu) {
  HUD_StopTicker();
  gHudWords.savedMenu = Screen_GetCurrentMenu();
  Screen_GotoMenu(nullptr, menu);  // queued by the screen while a transition runs
  gGame.paused = 1;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_PAUSE);
  return 1;
}

int HUD_OpenPauseMenu(i32 controller, i32 spectator) {
  gHudPause.dialogOpen = 0;
  HUD_StopTicker();
  HUD_SetPauseController(controller);
  if (HUD_GameMode() == HUD_MODE_DEMO) return GameInit_RequestGameToShell();
  const u16 menu = spectator && !Duel() ? SYM_Pause3_Menu : HUD_ChoosePauseFrame();
  const int entered = HUD_EnterPauseFrame(menu);
  if (entered) {
    gHudWords.pauseInputDelay = Online() ? ONLINE_INPUT_DELAY : INPUT_DELAY;
    gHud.replayAsked = 0;
  }
  return entered;
}

// ---- Leaving the pause ----

int HUD_ClosePauseMenu() {
  for (int slot = 0; slot < 4; ++slot)
    if (PadSlot* pad = Pad_GetSlot(slot)) PadWord(pad, PADSLOT_WORD_CONTROL) = PadWord(pad, PADSLOT_WORD_CONTROL_COPY);
  Game_SetTeamInputHold(1);
  const u8 state = gGame.requestedPlayState ? gGame.requestedPlayState : gGame.playState;
  if (Game_GetLastModeWord() != 0 && (state == PLAYSTATE_NONE || state == PLAYSTATE_NEXT_BATTER || state > PLAYSTATE_RESET))
    Game_RequestReadyForPitch();
  Screen_ResetMenuStack();
  u16 menu = gHudWords.savedMenu;
  if (menu == 0) menu = SYM_HUD_Menu;
  if (menu == SYM_QuickKey_Menu || menu == SYM_PitcherStatus_Menu || menu == SYM_Lineups_Menu ||
      menu == SYM_Pause_ControllerPulled_Menu) {
    menu = SYM_HUD_Menu;
    gHudWords.savedMode = APPDIR_MODE_GAME;
  }
  if (gHudWords.savedMode == APPDIR_MODE_GAME) HUD_SetPauseController(PAUSE_ANY_CONTROLLER);
  gGame.paused = gHudWords.savedMode == APPDIR_MODE_PAUSE ? 1 : 0;
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2 &&
      AppDir_GetRequestedMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2)
    AppDir_RequestMode(&gAppDirector, gHudWords.savedMode);
  Screen_GotoMenu(nullptr, menu);
  gHudWords.savedMode = APPDIR_MODE_GAME;
  gHudWords.savedMenu = 0;
  Event_Post(EVT_PAUSE_CLOSED, 0, 0);
  gHud.closePauseRequest = 0;
  gHud.pausePage = 0;
  SaveGame_MarkDirty();
  gHudPause.localSide = 0;
  gHudWords.pauseInputDelay = INPUT_DELAY;
  return 1;
}

int HUD_CloseIfRequested() {
  if (!gHud.closePauseRequest) return 0;
  gHud.closePauseRequest = 0;
  HUD_ClosePauseMenu();
  return 1;
}

// ---- The start of play and the forced pitching change ----

void HUD_BeginGame() {
  Screen_SetHostHandler(HUD_HostHandler);
  if (!Duel()) GStats_EnsurePlayerLines();
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
  Game_RequestPlayState(PLAYSTATE_HALF_START);
  Cutscene_SetPending(1);  // the opening
  Event_Post(EVT_GAMEINIT_DONE, 0, 0);
}

void HUD_OpenForcedPitchingChange() {
  if (Duel() || !FieldingTeam || !FieldingTeam->control) return;
  if (FieldingTeam->control->bytes[TEAMCONTROL_CONTROL] != 0) return;
  const i32 side = gHud.fieldingSide;
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, POSITION_PITCHER);
  if (!pitcher || PR_IsPitcher(pitcher)) return;
  SubScreen_Open(side, Shell_GetGameSettings() ? Shell_GetGameSettings()->word[GAMESETTINGS_WORD_MENU] : 0, 0, 0);
  const bool activeBullpen = ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN) != 0;
  if (HUD_EnterPauseFrame(activeBullpen ? SYM_BullPen_Menu : SYM_BullPen3_Menu)) {
    const GameSettings* settings = Shell_GetGameSettings();
    if (settings) HUD_SetPauseController(settings->word[side ? GAMESETTINGS_WORD_TEAM1_PAD : GAMESETTINGS_WORD_TEAM0_PAD]);
  }
}

// ---- The resumed-from-save word ----
// Set by the in-game save loader once a saved game is restored and cleared
// by the front end and the pause's input step; kept apart from the HUD
// record, which every game's initialisation clears. Never saved.
namespace {
int sResumedFromSave = 0;
}  // namespace

void HUD_SetResumedFromSave(int flag) { sResumedFromSave = flag; }
int HUD_IsResumedFromSave() { return sResumedFromSave; }
