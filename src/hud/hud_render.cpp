// The overlay's picture: the movie's draw list of this frame, then the
// on-field markers while a menu of live play is up.
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "hud/hud_draw.h"
#include "hud/hud_panels.h"

void HUD_Render(i32 argument) {
  Screen_Render(argument);
  const u16 menu = Screen_GetCurrentMenu();
  if (menu == SYM_HUD_MenuL || menu == SYM_HUD_MenuR || menu == SYM_HUD_PitchCam || menu == SYM_HUD_DuelR ||
      menu == SYM_HUD_DuelL)
    HUD_DrawFieldMarkers();
}
