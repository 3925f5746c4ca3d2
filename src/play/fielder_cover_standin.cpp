// Stand-ins for the play-base logic's throw calls until they exist: no
// pull back to a cut-off man (logged), no cut-off man takes a throw.
#include "base/standin_log.h"
#include "play/fielder_throw_neighbours.h"

void PlayBase_AimAtCutoff(Player*, Vec3*) { StandIn_Log("PlayBase_AimAtCutoff"); }
int PlayBase_CutoffTakesThrow(Player*) { return 0; }
