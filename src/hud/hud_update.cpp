// The HUD's per-step update: the overlay movie's frame, the resume check,
// the film loops that follow the play states, the tips panel and the
// online end of the game.
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_shell.h"
#include "online/online.h"
#include "sound/sfx.h"

namespace {

constexpr i32 TROPHY_SOUND = 38;
constexpr i32 TROPHY_WAIT_STEPS = 30;

bool PlayStateIs(u8 a, u8 b) { return gGame.playState == a || gGame.playState == b; }

}  // namespace

void HUD_ResumeCheck() {
  if (!HUD_IsResumedFromSave() || !HUD_IsPageResumePending()) return;
  HUD_SetPageResumePending(0);
  gHudWords.controllerCheckSuppressed = 1;
  gHud.controllerRemoved = 0;
  gHud.reconnectPromptShown = 0;
  if (!HUD_EnterPauseFrame(SYM_Loading_ChooseSide_Menu)) Screen_QueueMenu(nullptr, SYM_Loading_ChooseSide_Menu);
}

void HUD_Update(u8 mode, f32 dt) {
  // The overlay's frame runs every step, drawn or not: its film loops move
  // only through the requests of the frame's walk.
  Screen_Update(dt);
  if (Screen_GetCurrentMenu() == SYM_Loading_Menu) return;
  HUD_ResumeCheck();
  HUD_CheckControllers();
  HUD_UpdateSteps(mode);
  HUD_UpdateOnlineEnd(dt);
  if (HUD_GameMode() == HUD_MODE_ONLINE) {
    if (Online_IsConnectionLost() && !gHudWords.connectionLostHandled) {
      HUD_OpenPauseMenu(Online_GetLocalSide(), 0);
      gHudWords.connectionLostHandled = 1;
    }
  }
  HUD_TestLogStep();
}

void HUD_UpdateSteps(u8 mode) {
  gHud.stepsSincePanel += 1;

  // The meter's label follows once the pitcher starts the meter.
  if (gHudWords.meterLabelPending && FilmLoop_GetRequest(7) == 35 && FieldingTeam &&
      Team_GetControlState(FieldingTeam)->meterHeld != 0.0f) {
    FilmLoop_RequestState(18, 51);
    gHudWords.meterLabelPending = 0;
  }
  if (FilmLoop_GetState(10) != 0) FilmLoop_Restart(10);

  HUD_AdvanceTicker();

  if (!HUD_IsDisplayVisible(5)) FilmLoop_RequestState(1, 0);

  // The bullpen's message rides on the play once the pitcher is set.
  if (HUD_IsDisplayVisible(13)) {
    if (!gHud.bullpenLoop && PlayStateIs(PLAYSTATE_PITCH_SETUP, PLAYSTATE_PITCHER_SET)) {
      FilmLoop_RequestState(12, 29);
      gHud.bullpenLoop = 1;
    }
  } else {
    FilmLoop_RequestState(12, 0);
  }

  if (HUD_IsDisplayVisible(11)) {
    if (PlayStateIs(PLAYSTATE_PITCH_SETUP, PLAYSTATE_PITCHER_SET)) FilmLoop_RequestState(15, 32);
    if (gGame.playState == PLAYSTATE_DELIVERY) FilmLoop_RequestState(15, 0);
  } else {
    FilmLoop_RequestState(15, 0);
  }

  if (gHud.trophyPending && gGame.framesInState >= TROPHY_WAIT_STEPS &&
      PlayStateIs(PLAYSTATE_PITCH_SETUP, PLAYSTATE_PITCHER_SET)) {
    gHud.trophyPending = 0;
    FilmLoop_RequestState(30, 54);
    HUD_StartDisplay(18);
    Sfx_SetVolume(Sfx_Play(TROPHY_SOUND, 0, nullptr, 2), 0, 1.0f);
  } else if (!HUD_IsDisplayVisible(18)) {
    FilmLoop_RequestState(30, 0);
  }

  if (!HUD_IsDisplayVisible(7)) FilmLoop_RequestState(9, 0);
  if (!HUD_IsDisplayVisible(1) || mode == APPDIR_MODE_LASTPITCH || mode == APPDIR_MODE_TRAXA) HUD_FadeBanner();
  if (gGame.playState == PLAYSTATE_PITCH_SETUP) gHud.swingText[0] = 0;

  HUD_UpdateTips();
  HUD_UpdateTestPanel();

  if (!HUD_IsDisplayVisible(15) || gGame.playState == PLAYSTATE_PITCH_SETUP) FilmLoop_RequestState(22, 0);
  if (!HUD_IsDisplayVisible(16) || gGame.playState == PLAYSTATE_PITCH_SETUP) FilmLoop_RequestState(23, 0);
}
