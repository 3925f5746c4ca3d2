// Stand-ins for what the play-base logic asks of the fielders, the batter
// and the runners until they exist: a positioning mode goes into the
// fielder part (the previous nonzero mode kept); the default spots are
// logged; the batter's rating against the pitcher and a runner's lead
// level are what a test sets.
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
  f32 rating[3];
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
void Fielder_PlaceAtDefaultPositions() { StandIn_Log("Fielder_PlaceAtDefaultPositions"); }
f32 Batter_GetRatingVsPitcher(i32 offset) { return offset == 0 ? s.rating[0] : offset == 4 ? s.rating[1] : s.rating[2]; }
i32 BaseRunner_GetLeadLevel(const Player* runner, i32) { return Lookup(s.leads, runner); }

void BaseRunner_StandInSetLeadLevel(const Player* runner, i32 level) { Store(s.leads, runner, level); }
void Batter_StandInSetRatingVsPitcher(i32 offset, f32 rating) {
  s.rating[offset == 0 ? 0 : offset == 4 ? 1 : 2] = rating;
}
void PlayBase_StandInReset() { s = PlayBaseStandIn{}; }
