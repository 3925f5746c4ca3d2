// Stand-ins for the umpires and base coaches, the sides' control, the
// players' batting and fielding control, until they exist. Every call is logged; no coach is created.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"

void Team_UpdateControl() { StandIn_Log("Team_UpdateControl"); }
void Player_UpdateBattingControl() { StandIn_Log("Player_UpdateBattingControl"); }
void Player_UpdateFieldingControl() { StandIn_Log("Player_UpdateFieldingControl"); }
void Player_UpdatePitchMeter() { StandIn_Log("Player_UpdatePitchMeter"); }
void Player_ContinueThrow() { StandIn_Log("Player_ContinueThrow"); }

void Ump_Create() { StandIn_Log("Ump_Create"); }
void Ump_UpdateAll() { StandIn_Log("Ump_UpdateAll"); }
i32 Ump_GetNumber(const CharBody*) { return -1; }
void BaseCoach_Create(GameTeam* team) { StandIn_Log("BaseCoach_Create", team->side); }


