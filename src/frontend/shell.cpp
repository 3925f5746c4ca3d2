// The shell's modes: SHELLDMV_ATTRACT opens the "ATTRACT" screen set with
// the front end's dispatcher as its host, whose start marker switches to
// SHELLDMV, where the menus run until a game starts. The render slot of
// the front end's modes is here too.
#include "frontend/shell.h"

#include <cstring>

#include "camera/camera.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "core/testhooks.h"
#include "frontend/dmv_host.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_menus.h"
#include "frontend/shell_scene.h"
#include "game/game.h"
#include "hud/hud.h"
#include "platform/kit/kit.h"
#include "render/frame.h"
#include "render/gamerender.h"
#include "render/render.h"
#include "resource/resource.h"
#include "screens/editpreview.h"
#include "sound/music.h"
#include "sound/sound.h"

namespace {

// The first attract start keeps the music the title started.
int sFirstAttractStart = 1;

constexpr u32 kSettingsByteAttract = 40;  // GameSettings byte cleared on entering attract
constexpr i32 kMusicSetBase = 2;          // the front-end music: background music + 2
constexpr f32 kCameraNear = 1.0f, kCameraFar = 150.0f;  // ft: the studio's clips

const ScreenSet kAttractScreens = {"ATTRACT", Shell_MenuEventDispatcher, RESOURCE_MOVIE_ATTRACT, 0};

}  // namespace

void Shell_StartAttract() {
  Screen_Shutdown();
  Main_HeapReport("DMV", 512);
  EditPlayer_PreviewInit();
  Main_HeapReport("DMV", 516);
  DMV_LoadScreenSet(&kAttractScreens);
  if (!sFirstAttractStart) {
    Music_StopTrackSets();
    Music_StartTrackSet(static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_MUSIC)) + kMusicSetBase, 0);
  }
  sFirstAttractStart = 0;
  Main_HeapReport("DMV", 531);
}

void Shell_EnterAttract(u8) {
  Main_HeapReport("DMV", 3118);
  u8* settings = reinterpret_cast<u8*>(Shell_GetGameSettings()->word);
  settings[kSettingsByteAttract] = 0;
  Shell_StartAttract();
  GameCam_Init(kCameraNear, kCameraFar);
  Shell_CreateBackgroundScene();
  Shell_SetBackgroundSceneOn(1);
  GameCam_SetMode(GAMECAM_STUDIO_TOUR);
  Main_HeapReport("DMV", 3166);
  HUD_SetReturnedFromGame(0);
}

int Shell_Update(f32 dt) {
  if (Shell_TakeStartMarker() && AppDir_GetMode(&gAppDirector) == APPDIR_MODE_SHELLDMV_ATTRACT)
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SHELLDMV);
  if (DMV_IsScreenReady()) Audio_Update(dt);
  Screen_ProcessMenuInput(nullptr);
  Screen_Update(dt);
  TestHooks_ShellFrame();
  GameCam_Update();
  return 1;
}

void Shell_Exit(u8) {
  Shell_DestroyBackgroundScene();
  Screen_Shutdown();
  EditPlayer_PreviewShutdown();
  Music_StopTrackSets();
}

// Black first; behind the menus the ballpark background while it is on,
// else the trophy room when its screen is up; then the screen inside the
// main camera's update, and the flip.
void Shell_Render(u32, u32, u8, f32) {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (Screen_GetCurrent()) {
    if (KitCamera* camera = Render_GetHolderCamera(holder)) {
      static constexpr u8 kBlack[4] = {0, 0, 0, 0};
      Kit_CameraClear(camera, kBlack, 3);  // image and depth
    }
    if (Shell_IsBackgroundSceneOn())
      ShellScene_RenderFrame();
    else if (Shell_IsTrophyRoomOn())
      TrophyRoom_RenderFrame();
  }
  if (Render_CameraBeginUpdate(holder)) {
    Screen_Render(0);
    Render_CameraEndUpdate(holder);
  }
  Render_FlipOnVBlank(holder);
}
