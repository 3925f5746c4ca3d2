// Stand-ins for fielder positioning and base cover until they exist: the
// mode step of a fielder not playing the ball runs his task (he stands
// unless told to move); the cover situations are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder.h"
#include "play/play.h"

void Fielder_UpdateByMode(Player* player) {
  StandIn_Log("Fielder_UpdateByMode");
  if (player && player->character && player->character->actionState == FIELDER_STATE_ACTIVE) Fielder_RunTask(player);
}
void Fielder_RunCoverSituation(Player*) { StandIn_Log("Fielder_RunCoverSituation"); }
