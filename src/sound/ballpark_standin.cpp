// Stand-ins for the ballpark's sound until the crowd reaction and the
// organ and announcer exist: the crowd's start starts the idle bed, as the
// real one does first; the organ's levels are kept; the rest is logged.
#include "base/standin_log.h"
#include "sound/ballpark.h"
#include "sound/music.h"

namespace {
f32 sLevels[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void Crowd_Start() {
  StandIn_Log("Crowd_Start");
  Music_StartTrackSet(MUSIC_SET_CROWD, 0);
}
void Crowd_Stop() { StandIn_Log("Crowd_Stop"); }
void Crowd_Update(f32) {}
void OrganPA_Load() { StandIn_Log("OrganPA_Load"); }
void OrganPA_Close() { StandIn_Log("OrganPA_Close"); }
void OrganPA_Update(f32) {}
void OrganPA_SetLevel(i32 voice, f32 level) {
  if (voice >= 1 && voice <= 4) sLevels[voice] = level;
}
f32 OrganPA_GetLevel(i32 voice) { return voice >= 1 && voice <= 4 ? sLevels[voice] : 0.0f; }
