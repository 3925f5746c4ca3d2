#include "base/standin_log.h"
#include "save/savegame.h"

// Stand-ins until the in-game save exists: nothing to set up or clear;
// the changed mark is logged.
i32 SaveGame_InGameInit(i32 state, GameSettings*) {
  StandIn_Log("SaveGame_InGameInit", state);
  return 0;
}
void SaveGame_ClearChunks() { StandIn_Log("SaveGame_ClearChunks"); }
void SaveGame_MarkDirty() { StandIn_Log("SaveGame_MarkDirty"); }
