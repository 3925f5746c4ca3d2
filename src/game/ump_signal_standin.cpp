// Stand-ins for the umpires' safe signal and the base coaches' hold
// signal until they exist; both are logged. No umpire character is made.
#include "base/standin_log.h"
#include "game/coll_neighbours.h"

void Ump_SignalAtBase(i32 base) { StandIn_Log("Ump_SignalAtBase", base); }
void BaseCoach_SignalHold(i32 box) { StandIn_Log("BaseCoach_SignalHold", box); }
CharBody* Ump_GetCharacter(i32) { return nullptr; }
