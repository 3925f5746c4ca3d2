// Stand-ins for what the catch choices and the base cover read of the
// intercept evaluation and the live-play roles until they exist: a
// fielder's intercept record is his planned intercept (both intercepts
// alike, the second usable when a miss is planned) unless a test gives
// one; no double play and no cut-off man unless a test says so.
#include "game/onfield.h"
#include "play/catch_cover_neighbours.h"
#include "play/fielder.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
struct RolesStandIn {
  bool given[FIELDSLOT_RIGHT_FIELD + 1] = {};
  PlayBaseIntercept record[FIELDSLOT_RIGHT_FIELD + 1] = {};
  int doublePlay = 0;
  Player* cutoff[4] = {};
};
RolesStandIn s;
}  // namespace

PlayBaseIntercept* PlayBase_GetIntercept(i32 slot) {
  if (slot < 0 || slot > FIELDSLOT_RIGHT_FIELD) return nullptr;
  PlayBaseIntercept* out = &s.record[slot];
  const Player* player = FieldSlot_GetPlayer(slot);
  if (s.given[slot] || !player) return out;
  *out = PlayBaseIntercept{};
  out->first.playFrames = out->second.playFrames = player->interceptBallFrames;
  out->first.runFrames = out->second.runFrames = player->interceptOwnFrames;
  out->first.point = Vec3{player->catchPoint[0], player->catchPoint[1], player->catchPoint[2]};
  out->second.point = Vec3{player->runToPoint[0], player->runToPoint[1], player->runToPoint[2]};
  out->secondUsable = player->fielder && player->fielder->missFlags[FIELDER_MISS_PLANNED] ? 1 : 0;
  return out;
}
int PlayBase_IsDoublePlayOn() { return s.doublePlay; }
Player* PlayBase_GetCutoffMan(i32 base) { return base >= 1 && base <= 4 ? s.cutoff[base - 1] : nullptr; }

void PlayBaseRoles_StandInReset() { s = RolesStandIn{}; }
void PlayBaseRoles_StandInSetIntercept(i32 slot, const PlayBaseIntercept& record) {
  if (slot < 0 || slot > FIELDSLOT_RIGHT_FIELD) return;
  s.given[slot] = true;
  s.record[slot] = record;
}
void PlayBaseRoles_StandInSetDoublePlay(int on) { s.doublePlay = on; }
void PlayBaseRoles_StandInSetCutoffMan(i32 base, Player* player) {
  if (base >= 1 && base <= 4) s.cutoff[base - 1] = player;
}
