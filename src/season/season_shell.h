// What the front end's shell asks of the season and the playoffs when a
// game ends and when it leaves a game mode.
#pragma once

#include "platform/types.h"

// The menu after a game of the season (played: the user played it).
i32 Season_AfterGameMenu(int played);
// After a playoff game, while its box score is present: the pitchers of
// record and the series statistics.
void Playoffs_RecordGameStats();
// Records the game just finished (played 1) into the current series -> the
// menu to open next.
i32 Playoffs_RecordGame(int played);
// Let go of the playoffs' and the season's blocks.
void Playoffs_Detach();
void Season_Detach();
