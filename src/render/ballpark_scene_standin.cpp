// Stand-ins for the rendering layer's services to the resource manager's
// load sets, until the renderer and the ballpark scene exist: lights keep
// the sets they are given, everything else does nothing.
#include <cstring>

#include "render/render.h"

namespace {

int sStadiumLightsUp = 0;

}  // namespace

int StadiumLights_Init() {
  sStadiumLightsUp = 1;
  return 1;
}
void StadiumLights_Release() { sStadiumLightsUp = 0; }
int StadiumLights_IsSetUp() { return sStadiumLightsUp; }

