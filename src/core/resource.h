// The resource manager `sResources`: texture dictionaries, model and
// animation slots, the portrait cache and the named-model table, loaded in
// sets per phase of the program.
#pragma once

#include "platform/types.h"

struct ResourceManager;

ResourceManager* Main_GetResources();
// -> 1 (never fails).
int Resource_Init(ResourceManager* resources);
void Resource_UnloadInGameSet(ResourceManager* resources);
void Resource_UnloadAttractSet(ResourceManager* resources);
void Resource_UnloadGameSet(ResourceManager* resources);
