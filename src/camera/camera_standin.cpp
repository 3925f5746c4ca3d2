#include "camera/camera.h"
#include "core/appdir.h"

// Stand-ins until the replays and the Traxa views exist. A Traxa or
// last-pitch view (a called third strike swipes to it) is left at once,
// back to GAME, as the view's own exit would after its time.
void Replay_EnterMode(u8) {}
int ActionReplay_UpdateMode(u32, u8, f32) { return 1; }
int Replay_UpdateMode(u32, u8, f32) { return 1; }
void Replay_ExitMode(u8) {}
void Traxa_EnterMode(u8) {}
int Traxa_UpdateMode(u32, u8, f32) {
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  return 1;
}
void Traxa_ExitMode(u8) {}
