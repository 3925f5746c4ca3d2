#include "anim/anim.h"
#include "base/standin_log.h"

// Stand-ins until the animation system exists: the calls are only logged.
void Anim_GameInitStep() { StandIn_Log("Anim_GameInitStep"); }
void Anim_InitInGame(u32 heapSize, u32 bufferSize) {
  StandIn_Log("Anim_InitInGame", static_cast<i32>(heapSize), static_cast<i32>(bufferSize));
}
void Anim_ShutdownInGame() { StandIn_Log("Anim_ShutdownInGame"); }
