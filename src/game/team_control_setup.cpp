// The sides' control changed during a game: the set-up's control flag and
// controller index go into each team's own record, then into the
// controllers' control words.
#include <cstring>

#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/team_setup.h"

void Team_ApplyControlSetup(GameOptions* setup) {
  if (!setup) return;
  GameTeam* teams[2] = {VisitorTeam, HomeTeam};
  for (i32 side = 0; side < 2; ++side) {
    const TeamControl* from = GameOptions_GetTeam(setup, side);
    TeamControl* to = teams[side] ? teams[side]->control : nullptr;
    if (!to || to == from) continue;
    to->bytes[TEAMCONTROL_CONTROL] = from->bytes[TEAMCONTROL_CONTROL];
    std::memcpy(to->bytes + TEAMCONTROL_CONTROLLER, from->bytes + TEAMCONTROL_CONTROLLER, 4);
  }
  Game_ApplyPadControl(gGame.options ? gGame.options : setup);
}
