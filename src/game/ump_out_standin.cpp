// Stand-in for the umpires' out signal until the umpires exist: logged
// with the runner's field slot and the kind (1 tag, 0 force).
#include "base/standin_log.h"
#include "game/coll_neighbours.h"
#include "game/onfield.h"

void Ump_SignalOut(Player* runner, i32 kind) { StandIn_Log("Ump_SignalOut", runner ? runner->fieldSlot : -1, kind); }
