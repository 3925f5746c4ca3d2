// Stand-in for the HUD camera's pass until the markers' camera exists: the
// overlay is drawn inside the main camera's update, after the scene's.
// The game-paused flag is the game block's paused word.
#include "game/gameblock.h"
#include "hud/hud_draw.h"
#include "render/frame.h"
#include "render/render.h"

void HUD_Draw(u32, u32, f32) {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (!Render_CameraBeginUpdate(holder)) return;
  HUD_Render(0);
  Render_CameraEndUpdate(holder);
}
int HUD_IsGamePaused() { return gGame.paused; }
