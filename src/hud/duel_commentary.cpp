// What Ziv Azuz's commentary reads of the duel, by the names it asks with:
// the turn's two players, the scores and home runs, the best score.
#include "hud/duel.h"

// The turn's hitter: the player whose turn it is and whose home runs count.
i32 Duel_GetTurnPlayer() { return Duel_GetHittingPlayer(); }
// The turn's other player, on the mound.
i32 Duel_GetTurnSide() { return Duel_GetPitchingPlayer(); }
i32 Duel_GetPlayerScore(i32 player) { return Duel_GetScore(player); }
i32 Duel_GetHomeRunCount(i32 player) { return Duel_GetHomeRuns(player); }
// Scores are whole points: the leader's score is the best.
i32 Duel_GetBestScore() { return Duel_GetLeadingScore(); }
