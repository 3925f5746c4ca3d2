#include <cstring>

#include "base/standin_log.h"
#include "save/savegame.h"
#include "save/stickyram.h"

// Stand-ins until the in-game save exists: nothing to set up or clear;
// the changed mark is logged.
i32 SaveGame_InGameInit(i32 state, GameSettings*) {
  StandIn_Log("SaveGame_InGameInit", state);
  return 0;
}
void SaveGame_ClearChunks() { StandIn_Log("SaveGame_ClearChunks"); }
void SaveGame_MarkDirty() { StandIn_Log("SaveGame_MarkDirty"); }
// The buffer's place and chunk sizes are fixed in the image's layout; the
// chunks' writers do not exist yet, so it is only cleared (logged).
void SaveGame_InitInGameBuffer() {
  StandIn_Log("SaveGame_InitInGameBuffer");
  std::memset(StickyRam_GetInGameSaveBuffer(), 0, StickyRam_GetBlockSize(StickyRamBlock::IN_GAME_SAVE));
}
