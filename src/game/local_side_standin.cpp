// Stand-in until the controllers' local player is known to the game: a
// team is the local user's when its side is the online layer's local side.
#include "game/onfield.h"
#include "online/online.h"

int Team_IsLocalUserSide(const GameTeam* team) { return team && team->side == Online_GetLocalSide() ? 1 : 0; }
