// Stand-ins for what the play-base logic asks of the fielders until they
// exist: a positioning mode goes into the fielder part (the previous
// nonzero mode kept); the default spots are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/playbase_standin.h"
#include "play/roles.h"

void Fielder_SetAlignment(Player* player, i32 mode) {
  StandIn_Log("Fielder_SetAlignment", mode);
  if (!player || !player->fielder) return;
  PlayerFielder* f = player->fielder;
  if (f->mode != 0) f->previousMode = f->mode;
  f->mode = static_cast<u8>(mode);
}
void Fielder_PlaceAtDefaultPositions() { StandIn_Log("Fielder_PlaceAtDefaultPositions"); }

void PlayBase_StandInReset() {}
