// Stand-in for a side's pitching record until the motion tables exist: the
// set-up is logged; no repertoire, so the selected kind is 0.
#include "base/standin_log.h"
#include "game/onfield_neighbours.h"

void Motion_SetupPitchData(GameTeam*) { StandIn_Log("Motion_SetupPitchData"); }
i32 Motion_GetSelectedPitchKind(const PitchingRecord*) { return 0; }
