// Preparing the two in-game lineups for a game: from the in-game save when
// a saved game is resumed, else from the stored variants for the game's
// designated-hitter rule and the opposing starter's hand, with the day's
// starters from the rotations.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Weights of a batting slot 1-9: speed, batting rating, power rating, the
// rating at byte 197 and the one at byte 107 (counted four times).
struct BattingSlotWeights {
  i8 w[5];
};
extern const BattingSlotWeights LINEUP_BATTING_WEIGHTS[10];  // by slot; row 0 unused
// Batting slots in the order they are handed out.
extern const i32 LINEUP_FILL_ORDER[9];

void Lineup_PrepareForGame(i32 visitor, i32 home, int dh);
// Puts the side's starter of the day in slot 1; null when the team has no
// due starter and no spare pitcher.
PlayerRecord* Lineup_PickStartingPitcher(i32 side);
// Fills positions 2-9 (2-10 with DH) from the variant. -> 1.
int Lineup_FillPositions(i32 side, int dh, int opposingRight);
// Batting orders from the variant; the pitcher gets the first free order
// (none with DH). 0 when a position is empty or its stored order is not
// 1-9.
int Lineup_FillBattingOrder(i32 side, int dh, int opposingRight);
// Reorders the position players by the batting-slot weights.
void Lineup_AiBattingOrder(i32 side, int opposingRight, int dh);
// Sorts the current view by the major-roster byte (the team has no effect).
void Roster_SortByMajorLeague(i32 team);
