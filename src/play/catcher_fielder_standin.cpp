// Stand-ins for the fielder record's movement layer and the catches that
// the catcher and the walk-off call, until they exist: a task goes into
// the fielder part; actions and motions play on his character (mirrored
// when he throws left, at 1.0); standing clears the move and the catch;
// the catch matcher finds what a test tells it (nothing by default); the
// other calls are logged and do nothing.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/catcher_neighbours.h"
#include "game/onfield.h"
#include "play/catcher_standin.h"
#include "play/roles.h"

namespace {
// The catcher's table of pitch-receiving motions (program data; the
// measured fields zero); the matcher's answer. Set by tests only.
constexpr i32 CATCH_TABLE_CATCHER_PITCHES = 14;
CatchMotionEntry sPitchTable[17];
CatchMatch sMatch{};
}  // namespace

void Fielder_SetTask(Player* player, u8 task) {
  StandIn_Log("Fielder_SetTask", task);
  if (player && player->fielder) player->fielder->task = task;
}
i32 Fielder_PlayAction(Player* player, i32 action) {
  StandIn_Log("Fielder_PlayAction", action);
  if (!player || !player->character || !player->fielder) return 0;
  return Char_PlayAction(player->character, action, static_cast<i32>(player->fielder->throwsLeft), 1.0f);
}
i32 Fielder_PlayMotion(Player* player, i32 motion) {
  StandIn_Log("Fielder_PlayMotion", motion);
  if (!player || !player->character || !player->fielder) return 0;
  return Char_PlayMotion(player->character, motion, static_cast<i32>(player->fielder->throwsLeft), 1.0f);
}
void Fielder_Stand(Player* player) {
  StandIn_Log("Fielder_Stand");
  if (!player || !player->fielder) return;
  player->fielder->task = 5;
  player->fielder->committed = 0;
  player->fielder->throwReady = 0;
}
i32 Fielder_GetDirectionClass(const Player*, const f32*) { return 0; }
i32 Fielder_PlayFirstStepMotion(Player*, i32 directionClass) {
  StandIn_Log("Fielder_PlayFirstStepMotion", directionClass);
  return 0;
}

// Only the catcher's pitch table is known here.
CatchMotionEntry* Fielder_GetCatchTable(i32 table, i32* count) {
  if (table != CATCH_TABLE_CATCHER_PITCHES) {
    if (count) *count = 0;
    return nullptr;
  }
  for (i16 i = 0; i < 17; ++i) sPitchTable[i].motion = static_cast<i16>(551 + i);
  if (count) *count = 17;
  return sPitchTable;
}
void Fielder_MatchCatchMotionFixedFacing(Player*, const CatchMotionEntry*, CatchMatch* result, i32 count, f32 radius) {
  StandIn_Log("Fielder_MatchCatchMotionFixedFacing", count, static_cast<i32>(radius * 10.0f));
  if (result) *result = sMatch;
}
void Fielder_PlayCatchRecovery(Player*) { StandIn_Log("Fielder_PlayCatchRecovery"); }
void Fielder_UpdateAfterCatch(Player*) { StandIn_Log("Fielder_UpdateAfterCatch"); }
void Fielder_UpdateAtWall(Player*) { StandIn_Log("Fielder_UpdateAtWall"); }

void Fielder_StandInSetCatchMatch(i32 motion, i32 frames) {
  sMatch = CatchMatch{};
  sMatch.found = motion != 0;
  sMatch.motion = static_cast<i16>(motion);
  sMatch.frames = frames;
  sMatch.speed = 1.0f;
}
