// Stand-in for the ballpark's foul-ball call until the ballpark's calls
// exist: logged with its arguments.
#include "base/standin_log.h"
#include "render/render.h"

void Stadium_CallFoulBall(i32 postEvent, i32 landingKind, i32 umpireCall) {
  StandIn_Log("Stadium_CallFoulBall", postEvent, landingKind, umpireCall);
}
