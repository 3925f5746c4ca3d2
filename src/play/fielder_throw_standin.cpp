// Stand-ins for the throws until they exist: a throw is logged; a fielder
// in the throwing state goes back to standing when his motion ends.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder.h"

void Fielder_UpdateThrowing(Player* player) {
  StandIn_Log("Fielder_UpdateThrowing");
  CharBody* b = player ? player->character : nullptr;
  if (b && Char_IsAnimDone(b)) Char_SetState(b, FIELDER_STATE_ACTIVE);
}
void Fielder_ThrowToBase(Player*, i32 base, i32 relayAim) { StandIn_Log("Fielder_ThrowToBase", base, relayAim); }
