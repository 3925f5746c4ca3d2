// Stand-ins for what the play-base logic asks of the fielders until they
// exist: the default spots are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/playbase_standin.h"
#include "play/roles.h"

void Fielder_PlaceAtDefaultPositions() { StandIn_Log("Fielder_PlaceAtDefaultPositions"); }

void PlayBase_StandInReset() {}
