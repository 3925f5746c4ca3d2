// Stand-ins for the organ and announcer until they exist: the levels are
// kept; the rest is logged.
#include "base/standin_log.h"
#include "sound/ballpark.h"

namespace {
f32 sLevels[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void OrganPA_Load() { StandIn_Log("OrganPA_Load"); }
void OrganPA_Close() { StandIn_Log("OrganPA_Close"); }
void OrganPA_Update(f32) {}
void OrganPA_PlayVisitorTune() { StandIn_Log("OrganPA_PlayVisitorTune"); }
void OrganPA_SetLevel(i32 voice, f32 level) {
  if (voice >= 1 && voice <= 4) sLevels[voice] = level;
}
f32 OrganPA_GetLevel(i32 voice) { return voice >= 1 && voice <= 4 ? sLevels[voice] : 0.0f; }
