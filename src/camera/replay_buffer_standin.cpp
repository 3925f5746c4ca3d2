// Stand-in for the replay recorder's buffer size until replays exist.
#include "camera/camera.h"

u32 Replay_GetBufferSize() { return 570272; }
