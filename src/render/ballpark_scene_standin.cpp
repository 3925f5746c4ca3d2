// Stand-ins for the rendering layer's services to the resource manager's
// load sets, until the renderer and the ballpark scene exist: lights keep
// the sets they are given, everything else does nothing.
#include <cstring>

#include "render/render.h"

namespace {

// The rig's three light sets as last copied; cleared at start-up.
LightSet sRigSets[LIGHT_RIG_SETS];
int sStadiumLightsUp = 0;

}  // namespace

void Light_InitLightSet(LightSet* set) {
  std::memset(set, 0, sizeof *set);
  // Opaque colours; the files give r, g, b only.
  set->mainColor[3] = set->bumpSpecularColor[3] = set->flatSpecularColor[3] = 255.0f;
  set->hemiTopColor[3] = set->hemiBottomColor[3] = set->fillColor[3] = 255.0f;
  set->mainDirection[2] = -1.0f;
  set->hemiAxis[2] = 1.0f;
  set->fillDirection[0] = 1.0f;
}

void Light_CopyLightSet(LightRig*, const LightSet* set, i32 index) {
  if (set && index >= 0 && index < LIGHT_RIG_SETS) sRigSets[index] = *set;
}

const LightSet* Light_StandInGetRigSet(i32 index) {
  return index >= 0 && index < LIGHT_RIG_SETS ? &sRigSets[index] : nullptr;
}

int StadiumLights_Init() {
  sStadiumLightsUp = 1;
  return 1;
}
void StadiumLights_Release() { sStadiumLightsUp = 0; }
int StadiumLights_IsSetUp() { return sStadiumLightsUp; }

void Render_FreeDeferredList(int) {}
