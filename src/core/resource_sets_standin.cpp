// STAND-INS until the load sets exist (the in-game, attract, game, trophy
// and selectable-head sets and the ballpark set): the game set is loaded at
// once and the releases do nothing because nothing is loaded yet. Logged,
// so the order of a game's release can be checked.
#include "core/resource.h"
#include "core/resource_local.h"
#include "core/standin_log.h"

int Resource_LoadGameSet(ResourceManager*, GameSettings*) {
  StandIn_Log("Resource_LoadGameSet");
  return 1;
}
void Resource_UnloadInGameSet(ResourceManager*) { StandIn_Log("Resource_UnloadInGameSet"); }
void Resource_UnloadAttractSet(ResourceManager*) { StandIn_Log("Resource_UnloadAttractSet"); }
void Resource_UnloadGameSet(ResourceManager*) { StandIn_Log("Resource_UnloadGameSet"); }
