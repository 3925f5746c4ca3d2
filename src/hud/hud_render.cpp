// The overlay's picture: the movie's draw list of this frame, then the
// on-field markers while a menu of live play is up; the HUD camera's pass
// that draws it in the in-game picture.
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_panels.h"
#include "platform/kit/kit.h"

void HUD_Render(i32 argument) {
  Screen_Render(argument);
  const u16 menu = Screen_GetCurrentMenu();
  if (menu == SYM_HUD_MenuL || menu == SYM_HUD_MenuR || menu == SYM_HUD_PitchCam || menu == SYM_HUD_DuelR ||
      menu == SYM_HUD_DuelL)
    HUD_DrawFieldMarkers();
}

void HUD_RenderWithHudCamera() {
  KitCamera* camera = HUD_GetCamera();
  if (!camera || !Kit_CameraBeginUpdate(camera)) return;
  HUD_Render(0);
  Kit_CameraEndUpdate(camera);
}

int HUD_IsGamePaused() { return gGame.paused; }
