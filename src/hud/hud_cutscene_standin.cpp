// Stand-ins for what the cut-scene player reads of the HUD and the duel,
// until they exist: no confidence has moved (the cut-scenes' choice and
// the overlay's confidence panels wait for it together), and the duel has
// no results yet (player 0 leads and pitches to
// player 1; no records; the turn before the first counts as the
// pitcher's).
#include "hud/hud.h"

int HUD_PitcherConfidenceShift() { return 0; }

i32 Duel_GetLeader() { return 0; }
i32 Duel_GetPitchingPlayer() { return 0; }
i32 Duel_GetHittingPlayer() { return 1; }
PlayerRecord* Duel_GetLeaderHitter() { return nullptr; }
PlayerRecord* Duel_GetLeaderPitcher() { return nullptr; }
int Duel_LastTurnPitcherWon() { return 1; }
