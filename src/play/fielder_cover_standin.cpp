// Stand-ins for the cover logic and the play-base logic's throw calls until
// they exist: nobody covers a base unless a test gives a cover time; the
// covering fielder is the one in the base's cover mode; a throw aims at the
// base point (never wild) and a receiver takes it where he stands; no pivot
// throw, no pull back to a cut-off man, no cut-off takes a throw; the
// situation handlers and the dive-or-jump choice are logged.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/coll.h"
#include "game/onfield.h"
#include "play/fielder.h"
#include "play/fielder_throw_neighbours.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
struct CoverStandIn {
  f32 coverTime[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
};
CoverStandIn s;
}  // namespace

f32 FielderCover_GetCoverTime(i32 base) { return base >= 1 && base <= 4 ? s.coverTime[base - 1] : -1.0f; }
Player* FielderCover_GetCoveringFielder(i32 base) {
  if (base < 1 || base > 4) return nullptr;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (p && p->fielder && p->fielder->mode == 4 + base) return p;
  }
  return nullptr;
}
void FielderCover_GetAimPoint(i32 base, Vec3* out, i32* wild) {
  const i32 b = base >= 1 && base <= 4 ? base : 1;
  *out = Vec3{kCollBases[b][0], kCollBases[b][1], 3.0f};
  if (wild) *wild = 0;
}
void FielderCover_GetReceiverPosition(Player* receiver, Vec3* out) {
  const f32* at = receiver && receiver->character ? receiver->character->position : nullptr;
  *out = at ? Vec3{at[0], at[1], at[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
u16 FielderCover_GetPivotThrowMotion(Player*, const Vec3&) { return 0; }
void FielderCover_CheckCover(Player*) { StandIn_Log("FielderCover_CheckCover"); }
void FielderCover_RunSituation(Player* fielder) {
  StandIn_Log("FielderCover_RunSituation", fielder && fielder->fielder ? fielder->fielder->coverSituation : -1);
}
void PlayBase_DecideDiveOrJump(Player*) { StandIn_Log("PlayBase_DecideDiveOrJump"); }

void FielderCover_StandInSetCoverTime(i32 base, f32 seconds) {
  if (base >= 1 && base <= 4) s.coverTime[base - 1] = seconds;
}
void FielderCover_StandInReset() { s = CoverStandIn{}; }
