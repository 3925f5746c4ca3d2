// Stand-ins for the substitution screens' answers to the computer team
// decisions until they exist: no defensive replacement unless a test says
// so, no pending change made, no screen opened; every call is logged
// (the screen's first argument: 1 a player, 2 a pitcher, 3 both).
#include "base/standin_log.h"
#include "play/ai_team_neighbours.h"

namespace {
int sReplacementMade = 0;
}

int SubScreen_AiDefensiveReplacement(i32 side, PlayerRecord*) {
  StandIn_Log("SubScreen_AiDefensiveReplacement", side);
  return sReplacementMade;
}
void SubScreen_AiApplyPendingChanges(i32 battingSide, PlayerRecord* batter, PlayerRecord* pitcher) {
  StandIn_Log("SubScreen_AiApplyPendingChanges", battingSide, batter ? 1 : 0, pitcher ? 1 : 0);
}
void SubScreen_OpenFromPlay(Player* player, Player* pitcher, i32 cause, i32 side) {
  StandIn_Log("SubScreen_OpenFromPlay", (player ? 1 : 0) + (pitcher ? 2 : 0), cause, side);
}
void SubScreen_StandInSetDefensiveReplacement(int made) { sReplacementMade = made; }
