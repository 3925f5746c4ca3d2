// Stand-ins for what the fielders ask of the base runners' occupancy and
// of the walk off the field until they exist: runners are counted from the
// runner records the runner stand-in keeps (active and not out); the lead
// runner is the first such in slots 12 down to 10, else the batter; the
// walk-off is logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder_neighbours.h"
#include "play/play.h"

namespace {
bool Live(const Player* p) { return p && BaseRunner_IsActive(p) && !BaseRunner_IsOut(p); }
}  // namespace

i32 BaseRunner_CountRunners() {
  i32 n = 0;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    n += Live(FieldSlot_GetPlayer(slot)) ? 1 : 0;
  return n;
}
int BaseRunner_AreBasesEmpty() { return BaseRunner_CountRunners() == 0 ? 1 : 0; }
i32 BaseRunner_CountLiveRunners() {
  i32 n = 0;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    n += Live(FieldSlot_GetPlayer(slot)) ? 1 : 0;
  return n;
}
Player* BaseRunner_FindLeadRunnerBefore(i32 beforeThird) {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_RUNNER_FIRST; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || BaseRunner_IsOut(p) || !BaseRunner_IsActive(p)) continue;
    const f32 progress = BaseRunner_GetProgress(p);
    if (progress < 4.0f && (!beforeThird || progress <= 3.0f)) return p;
  }
  return FieldSlot_GetPlayer(FIELDSLOT_BATTER);
}
void Player_LeaveField(Player*) { StandIn_Log("Player_LeaveField"); }
