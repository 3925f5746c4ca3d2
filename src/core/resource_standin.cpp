#include "core/resource.h"

// Stand-in until the resource manager exists: nothing is loaded.
struct ResourceManager {
  int initialised;
};
static ResourceManager sResources;

ResourceManager* Main_GetResources() { return &sResources; }
int Resource_Init(ResourceManager* resources) {
  resources->initialised = 1;
  return 1;
}
void Resource_UnloadInGameSet(ResourceManager*) {}
void Resource_UnloadAttractSet(ResourceManager*) {}
void Resource_UnloadGameSet(ResourceManager*) {}
