// Stand-in for the substitution screens' computer decisions until they
// exist: no pitching change is made; both calls are logged.
#include "base/standin_log.h"
#include "game/onfield_neighbours.h"

int SubScreen_AiConsiderPitchingChange(i32 side) {
  StandIn_Log("SubScreen_AiConsiderPitchingChange", side);
  return 0;
}
void SubScreen_AiCheckSubstitutions(i32 side, i32 battingIndex, i32 flag) {
  StandIn_Log("SubScreen_AiCheckSubstitutions", side, battingIndex, flag);
}
