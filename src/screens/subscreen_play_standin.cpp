// Stand-in for the substitution screen opened from play until the screens
// exist: no screen is opened; the call is logged (the first argument: 1 a
// player, 2 a pitcher, 3 both).
#include "base/standin_log.h"
#include "play/ai_team_neighbours.h"

void SubScreen_OpenFromPlay(Player* player, Player* pitcher, i32 cause, i32 side) {
  StandIn_Log("SubScreen_OpenFromPlay", (player ? 1 : 0) + (pitcher ? 2 : 0), cause, side);
}
