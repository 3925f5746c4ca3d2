// Stand-ins for what the play-base logic asks of the fielders, the batter
// and the runners until they exist: a positioning mode goes into the
// fielder part (the previous nonzero mode kept); a runner's lead level is
// what a test sets.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/playbase_standin.h"
#include "play/roles.h"

namespace {
struct Kept {
  const Player* player;
  i32 value;
};
// Set by the calls and by tests; never saved.
struct PlayBaseStandIn {
  Kept leads[13];
};
PlayBaseStandIn s;

i32 Lookup(const Kept (&table)[13], const Player* player) {
  for (const Kept& k : table)
    if (k.player && k.player == player) return k.value;
  return 0;
}
void Store(Kept (&table)[13], const Player* player, i32 value) {
  for (Kept& k : table) {
    if (k.player == player || !k.player) {
      k = Kept{player, value};
      return;
    }
  }
}
}  // namespace

void Fielder_SetAlignment(Player* player, i32 mode) {
  StandIn_Log("Fielder_SetAlignment", mode);
  if (!player || !player->fielder) return;
  PlayerFielder* f = player->fielder;
  if (f->mode != 0) f->previousMode = f->mode;
  f->mode = static_cast<u8>(mode);
}
i32 BaseRunner_GetLeadLevel(const Player* runner, i32) { return Lookup(s.leads, runner); }

void BaseRunner_StandInSetLeadLevel(const Player* runner, i32 level) { Store(s.leads, runner, level); }
void PlayBase_StandInReset() { s = PlayBaseStandIn{}; }
