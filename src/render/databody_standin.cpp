#include "base/standin_log.h"
#include "render/render.h"

// Stand-ins until the renderer and the ballpark scene exist: every load
// step is done at once; the calls are only logged.
i32 Ren_Load(i32 state, GameSettings*) {
  StandIn_Log("Ren_Load", state);
  return 0;
}
void Ren_Unload() { StandIn_Log("Ren_Unload"); }
void AnimTex_SetupGame() { StandIn_Log("AnimTex_SetupGame"); }
void Particle_ResetState() { StandIn_Log("Particle_ResetState"); }
void DynObj_RegisterListener() { StandIn_Log("DynObj_RegisterListener"); }
