#include "camera/camera.h"

// Stand-ins until the replays exist.
void Replay_EnterMode(u8) {}
int ActionReplay_UpdateMode(u32, u8, f32) { return 1; }
int Replay_UpdateMode(u32, u8, f32) { return 1; }
void Replay_ExitMode(u8) {}
