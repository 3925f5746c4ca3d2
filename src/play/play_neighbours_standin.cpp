// Stand-ins for what the play estimates ask of the computer's decisions
// until they exist: the choices are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/batter_neighbours.h"
#include "play/roles.h"

void AI_ChooseThrowTarget() { StandIn_Log("AI_ChooseThrowTarget"); }
void AI_PreparePitchDecisions() { StandIn_Log("AI_PreparePitchDecisions"); }

