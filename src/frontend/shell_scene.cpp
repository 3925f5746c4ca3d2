// The ballpark scene behind the front end's menus, and the flags the
// shell's render slot reads to choose what it draws behind the movie.
#include "frontend/shell_scene.h"

#include "core/skeleton.h"
#include "frontend/pregame.h"
#include "render/render.h"

namespace {

constexpr f32 kFieldOfView = 45.0f * 3.14159265f / 180.0f;

struct BackgroundScene {
  int exists;
  int on;
  View view;
  MatStack stack;
};

BackgroundScene sScene{};
int sTrophyRoomOn = 0;

}  // namespace

void Shell_CreateBackgroundScene() {
  Shell_DestroyBackgroundScene();
  GameSettings* settings = Shell_GetGameSettings();
  // The loader's steps take no time of their own: run them through.
  for (i32 state = Ren_Load(0, settings); state != 0;) state = Ren_Load(state, settings);
  Light_CreateSceneLights(&gLightRig, settings);
  View_Create(&sScene.view, kFieldOfView);
  MatStack_Create(&sScene.stack, Main_GetCamera(), &sScene.view);
  Render_UseMainCamera();
  sScene.exists = 1;
  sScene.on = 1;
}

void Shell_DestroyBackgroundScene() {
  if (!sScene.exists) return;
  Ren_Unload();
  MatStack_Release(&sScene.stack);
  Light_DestroySceneLights(&gLightRig);
  sScene = BackgroundScene{};
}

int Shell_IsBackgroundSceneCreated() { return sScene.exists; }
void Shell_SetBackgroundSceneOn(int on) { sScene.on = on; }
int Shell_IsBackgroundSceneOn() { return sScene.on; }

void Shell_SetTrophyRoomOn(int on) { sTrophyRoomOn = on; }
int Shell_IsTrophyRoomOn() { return sTrophyRoomOn; }
