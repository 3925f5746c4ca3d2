// The input step of the PAUSE mode and of the views outside live play, the
// delay before pause input is taken, and the controllers that are pulled
// out during a game (offline by side, online in the challenger's order).
#include <cstddef>
#include <cstdio>

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "hud/hud_shell.h"
#include "input/pad.h"
#include "online/online.h"
#include "online/online_pause.h"
#include "render/render.h"
#include "screens/screen_handlers.h"
#include "sound/sound.h"

namespace {

// Counted in calls of the input step, not in seconds. The call that first sees the dialog gone
// sets 10 and takes one off at once, so the controller checks run again on the tenth call,
// counting that one.
constexpr i32 DIALOG_DELAY = 10;
constexpr i32 PORT_COUNT = 4;

bool Online() { return HUD_GameMode() == HUD_MODE_ONLINE; }

// A port without a slot counts as not played by a person, so its missing pad never pauses the
// game.
bool PersonPlays(i32 slot) {
  const PadSlot* pad = Pad_GetSlot(slot);
  return pad && pad->shared[PADSLOT_WORD_CONTROL - 1] == 0;
}

void PauseForRemoved(i32 controller) {
  // Set before HUD_OpenPauseMenu, because HUD_ChoosePauseFrame reads this flag to pick the
  // pulled-controller page. The mode is also saved first, while it is still the one that
  // HUD_ClosePauseMenu must return to.
  gHud.controllerRemoved = 1;
  gHud.removedPort = controller;
  HUD_SetSavedMode(AppDir_GetMode(&gAppDirector));
  HUD_OpenPauseMenu(controller, 0);
}

// The start of every input slot outside live play: sound and the movie
// with its menu input.
void AdvanceCommon(f32 dt) {
  Audio_Update(dt);
  Audio_ResetEventClock();
  Screen_ProcessMenuInput(nullptr);
  Screen_Update(dt);
}

void CheckOnline(f32 dt) {
  OnlineDlg_CheckControllerRemoved();
  Sportsmanship_Step(dt);
}

}  // namespace

void HUD_CheckControllers() {
  // The delay may run below zero; each call from then on makes the check. Opening a pause sets it
  // again, which puts off the next check.
  gHudWords.pauseInputDelay -= 1;
  if (gHudWords.pauseInputDelay >= 1) return;
  if (!Online()) {
    const u8* pregame = Pregame_GetSettings();
    for (u32 offset : {PREGAME_OFFSET_AWAY_CONTROLLER, PREGAME_OFFSET_HOME_CONTROLLER}) {
      const i32 controller = static_cast<i32>(ReadLE32(pregame + offset));
      // The range test comes first, so a setting outside 0-3 never reaches the pad calls. The
      // return after a hit keeps it to one pause per call, the away side's before the home side's.
      if (controller >= 0 && controller < PORT_COUNT && PersonPlays(controller) && !Pad_IsConnected(controller)) {
        PauseForRemoved(controller);
        return;
      }
    }
    return;
  }
  if (HUD_GetOnlinePhase() != 0 || Online_IsConnectionLost()) return;
  const i32 local = Online_GetLocalSide();
  const i32 remote = Online_GetRemoteSide();
  const i32 first = Online_IsChallenger() ? local : remote;
  // Both consoles look at the challenger's side first. With the challenger on side 0, his console
  // has local 0 and the other has remote 0, so both build {0, 1}.
  const i32 candidates[2] = {first, first == local ? remote : local};
  for (int i = 0; i < 2; ++i) {
    if (gHud.controllerRemoved || Pad_IsConnected(candidates[i])) continue;
    PauseForRemoved(candidates[i]);
    if (i == 0) gHudPause.localSide = 1;
    return;
  }
}

void HUD_ModeInputStep(f32 dt) {
  AdvanceCommon(dt);
  if (Online())
    CheckOnline(dt);
  else
    HUD_CheckControllers();
}

void HUD_PauseInput(f32 dt) {
  AdvanceCommon(dt);
  // The flag remembers the open dialog so that its closing is noticed once. The new delay also
  // makes AnswerItem ignore pause items for those calls, so a press meant for the dialog does not
  // pick one.
  if (DMV_IsDialogOpen()) {
    gHudPause.dialogOpen = 1;
  } else if (gHudPause.dialogOpen) {
    gHudPause.dialogOpen = 0;
    gHudWords.pauseInputDelay = DIALOG_DELAY;
  }
  gHudWords.pauseInputDelay -= 1;
  if (gHudWords.pauseInputDelay < 1) {
    // Offline only a single owner is checked: PAUSE_ANY_CONTROLLER is 4 and fails the range test,
    // as it names no port. reconnectPromptShown keeps the dialog from being opened again on each
    // step.
    if (Online()) {
      CheckOnline(dt);
    } else if (!gHud.reconnectPromptShown && !gHudWords.controllerCheckSuppressed &&
               gHud.pauseController < PORT_COUNT && !Pad_IsConnected(gHud.pauseController)) {
      FlashObjectRef ref;
      if (Flash_FindObjectById(&ref, SYM_helpmenu)) {
        HUD_ShowControllerRemovedDialog();
        gHud.removedPort = gHud.pauseController;
        gHud.controllerRemoved = 1;
        gHud.reconnectPromptShown = 1;
        Screen_QueueMenu(nullptr, 0);
      } else {
        HUD_EnterPauseFrame(SYM_Pause_ControllerPulled_Menu);
      }
    }
  }
  HUD_SetResumedFromSave(0);
  if (Online()) {
    Online_RecordStep();
    // The handled flag opens this pause once per loss, not on every step. HUD_ChoosePauseFrame
    // finds the connection lost and picks the pulled-controller page.
    if (Online_IsConnectionLost() && !gHudWords.connectionLostHandled) {
      HUD_OpenPauseMenu(Online_GetLocalSide(), 0);
      gHudWords.connectionLostHandled = 1;
    }
  }
  // The game's steps stand still; the test log follows the pause's menus.
  HUD_TestLogStep();
}

int Pause_UpdateMode(u32, u8, f32 dt) {
  HUD_PauseInput(dt);
  return 1;
}

// ---- The reconnect prompt ----

int HUD_ShowControllerRemovedDialog() {
  return DMV_ShowDialog(SYM_InGame_ContRemoved_Dialog, SYM_dialog_vmu, HUD_ReconnectAnswer);
}

int HUD_ReconnectAnswer(int event, int, char* text) {
  constexpr int EVENT_ANSWER = 3;
  constexpr int EVENT_TEXT = 4;  // a 256-byte buffer
  constexpr int EVENT_POLL = 6;  // every start of frame while the box exists
  constexpr std::size_t TEXT_BYTES = 256;
  switch (event) {
    case EVENT_TEXT:
      // Ports count from 0 here and from 1 in the text: removedPort 0 reads as port 1.
      if (text)
        std::snprintf(text, TEXT_BYTES,
                      "Please reconnect the DUALSHOCK>2 analog controller to controller port %d.", gHud.removedPort + 1);
      return 1;
    case EVENT_POLL:
      if (Pad_IsConnected(gHud.removedPort)) DMV_CloseDialog();
      return 0;
    case EVENT_ANSWER:
      if (!Online()) {
        const u16 menu = Screen_GetCurrentMenu();
        if (menu == SYM_PreGameSub_Menu || menu == SYM_PreGameSub2_Menu) {
          SubScreen_SetPregamePads();
        } else {
          Screen_SetControllingPad(nullptr, 0);
          Screen_SetControllingPad(nullptr, HUD_ScreenPadOf(gHud.pauseController));
        }
      } else {
        Screen_SetControllingPad(nullptr, 0);
        Screen_SetControllingPad(nullptr, gHud.removedPort + 1);
        // Read later by the pause menu: it decides where the team options item leads and who owns
        // the pause when the user quits.
        gHudPause.onlineForcedPause = 1;
      }
      // While this flag is set HUD_ChoosePauseFrame gives only the pulled-controller page, and the
      // online scan skips both sides.
      gHud.controllerRemoved = 0;
      gHudPause.secondRemoval = 0;
      return 0;
    default:
      return 0;
  }
}
