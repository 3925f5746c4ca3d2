#include "base/standin_log.h"
#include "render/render.h"

// Stand-ins until the renderer and the ballpark scene exist: every load
// step is done at once; the calls are only logged.
struct LightRig {
  i32 lightCount;
};
LightRig gLightRig = {0};

void LightRig_Prepare(LightRig*) { StandIn_Log("LightRig_Prepare"); }
void LightRig_DestroyLights(LightRig*) { StandIn_Log("LightRig_DestroyLights"); }
void Light_CreateSceneLights(LightRig*, GameSettings*) { StandIn_Log("Light_CreateSceneLights"); }
