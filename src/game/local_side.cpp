// Whose team is it: a team is the local user's when its side is the side of
// the local controller (online the controller that claimed the match's
// screen; offline controller 0).
#include "frontend/pregame.h"
#include "game/onfield.h"
#include "online/online.h"

int Team_IsLocalUserSide(const GameTeam* team) {
  return team && team->side == Shell_GetSideOfPad(Online_GetLocalSide()) ? 1 : 0;
}
