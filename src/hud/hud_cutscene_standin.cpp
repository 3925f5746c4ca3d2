// Stand-ins for what the cut-scene player reads of the duel, until it
// exists: the duel has no results yet (player 0 leads and pitches to
// player 1; no records; the turn before the first counts as the
// pitcher's).
#include "hud/hud.h"

i32 Duel_GetLeader() { return 0; }
i32 Duel_GetPitchingPlayer() { return 0; }
i32 Duel_GetHittingPlayer() { return 1; }
PlayerRecord* Duel_GetLeaderHitter() { return nullptr; }
PlayerRecord* Duel_GetLeaderPitcher() { return nullptr; }
int Duel_LastTurnPitcherWon() { return 1; }
