// Resource-manager operations the in-game initialisation calls, until the
// resource manager's own header declares them (this header then goes).
#pragma once

#include "platform/types.h"

struct GameSettings;
struct ResourceManager;

// The game's load set: -> 1 when it has finished, 0 while it is loading
// (call again on the next update step).
int Resource_LoadGameSet(ResourceManager* resources, GameSettings* settings);
// Makes the dictionary of a slot the kit's current texture dictionary.
void Resource_SetCurrentTexDict(i32 slot);
