// The box score of the current game (`GameStats`) and its "Game Stats"
// listener.
#pragma once

#include "platform/types.h"

// Starts the box score of a game and registers the "Game Stats" listener.
void GStats_Init(i32 countToSeason, i32 active, i32 innings);
