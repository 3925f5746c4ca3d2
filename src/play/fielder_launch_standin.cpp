// Stand-in for the fielders' launch class until the catching code exists:
// it writes the play record's launch class as the real one does, and logs
// the call.
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "play/play.h"

namespace {
constexpr f32 LOW_LAUNCH = 0.30543262f;   // 17.5 degrees
constexpr f32 HIGH_LAUNCH = 0.6981317f;   // 40 degrees
}  // namespace

void Fielder_SetLaunchClass(f32 elevation) {
  StandIn_Log("Fielder_SetLaunchClass");
  if (elevation < 0.0f) {
    gPlayState.launchClass = 1;
  } else if (elevation < LOW_LAUNCH) {
    gPlayState.launchClass = 2;
  } else if (elevation < HIGH_LAUNCH) {
    gPlayState.launchClass = 3;
  } else {
    gPlayState.launchClass = 4;
  }
}
