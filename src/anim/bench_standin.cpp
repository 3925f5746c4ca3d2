// Stand-in for the dugout benches until they exist: no background slots;
// the calls are logged.
#include "anim/anim.h"
#include "base/standin_log.h"

void Char_PrepareSlots() { StandIn_Log("Char_PrepareSlots"); }
void Char_SetupFieldSlots(GameTeam*, GameTeam*, i32 flag) { StandIn_Log("Char_SetupFieldSlots", flag); }
CharBody* Char_GetBackgroundSlot(i32) { return nullptr; }
