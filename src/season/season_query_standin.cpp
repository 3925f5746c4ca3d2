// Stand-ins for the quick simulation's play-by-play log and the playoffs'
// shown series until the season code exists: off unless a test turns it
// on; scorers are logged by id; not in the playoffs, no series shown.
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "season/sim.h"

namespace {
// Set by tests only; never saved.
int sPlayByPlay = 0;
int sPlayoffsActive = 0;
u8* sShownSeries = nullptr;
}  // namespace

int Sim_IsPlayByPlayActive() { return sPlayByPlay; }
void Sim_NoteRunScorer(const PlayerRecord* player) {
  StandIn_Log("Sim_NoteRunScorer", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
void Sim_StandInSetPlayByPlay(int active) { sPlayByPlay = active; }

int Playoffs_IsActive() { return sPlayoffsActive; }
u8* Playoffs_GetShownSeries() { return sShownSeries; }
void Playoffs_StandInSetShown(int active, u8* series) {
  sPlayoffsActive = active;
  sShownSeries = series;
}
