#include "core/gameinit_resource_standins.h"
#include "core/standin_log.h"

// Stand-ins until the resource manager loads the game set: it is loaded at
// once and there are no dictionaries. Logged only.
int Resource_LoadGameSet(ResourceManager*, GameSettings*) {
  StandIn_Log("Resource_LoadGameSet");
  return 1;
}
void Resource_SetCurrentTexDict(i32 slot) { StandIn_Log("Resource_SetCurrentTexDict", slot); }
