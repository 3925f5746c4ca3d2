// Stand-ins for the replay camera scripts until they exist: no script, so
// every action replay ends as soon as it begins.
#include "camera/replay_script.h"

const u32* ReplayCam_GetScript(i32, i32* wordCount) {
  if (wordCount) *wordCount = 0;
  return nullptr;
}
i32 ActionReplay_RunCameraScript(ReplayScriptState*) { return 0; }
i32 ActionReplay_RunScript() { return 0; }
void ActionReplay_GetCapturedPosition(Vec3* out, i8) { *out = Vec3{0.0f, 0.0f, 0.0f}; }
