// Stand-ins for the quick simulation's play-by-play log until the season
// code exists: off unless a test turns it on; scorers are logged by id.
#include "core/standin_log.h"
#include "league/playerrecord.h"
#include "season/sim.h"

namespace {
// Set by tests only; never saved.
int sPlayByPlay = 0;
}  // namespace

int Sim_IsPlayByPlayActive() { return sPlayByPlay; }
void Sim_NoteRunScorer(const PlayerRecord* player) {
  StandIn_Log("Sim_NoteRunScorer", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
void Sim_StandInSetPlayByPlay(int active) { sPlayByPlay = active; }
