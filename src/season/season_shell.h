// What the front end's shell asks of the season and the playoffs when a
// game ends and when it leaves a game mode.
#pragma once

#include "platform/types.h"

// The menu after a game of the season or the playoffs (played: the user
// played it).
i32 Season_AfterGameMenu(int played);
i32 Playoffs_AfterGameMenu(int played);
// Records the result of the game just finished in the playoffs.
void Playoffs_RecordGame();
// Let go of the playoffs' and the season's blocks.
void Playoffs_Detach();
void Season_Detach();
