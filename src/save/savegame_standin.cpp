#include "base/standin_log.h"
#include "save/savegame.h"

// Stand-in until the save and load flows exist: the changed mark is logged.
void SaveGame_MarkDirty() { StandIn_Log("SaveGame_MarkDirty"); }
