// Stand-ins for the front end's trophy-room and background-scene flags
// until the screens that set them exist: plain flags, 0 at start.
#include "frontend/shell_scene.h"

namespace {
int sTrophyRoomOn = 0;
int sBackgroundSceneOn = 0;
}  // namespace

void Shell_SetTrophyRoomOn(int on) { sTrophyRoomOn = on; }
int Shell_IsTrophyRoomOn() { return sTrophyRoomOn; }
void Shell_SetBackgroundSceneOn(int on) { sBackgroundSceneOn = on; }
int Shell_IsBackgroundSceneOn() { return sBackgroundSceneOn; }
