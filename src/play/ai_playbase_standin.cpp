// Stand-in for what the computer team decisions ask of the catch choices
// until they exist: the computer's catch choice is logged (no choice made).
#include "base/standin_log.h"
#include "play/ai_team_neighbours.h"

void PlayBase_ChooseComputerCatch() { StandIn_Log("PlayBase_ChooseComputerCatch"); }
