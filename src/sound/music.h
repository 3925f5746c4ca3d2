// The music and crowd stream sets, as the front end starts them.
#pragma once

#include "platform/types.h"

// Starts stream set 0-8 on a player.
void Music_StartTrackSet(i32 set, i32 player);
