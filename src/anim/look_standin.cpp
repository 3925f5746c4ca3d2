// Stand-ins for player appearance, until the look system exists: looks are
// not built; uniforms and texture locks are logged; no look callbacks.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/onfield_neighbours.h"

const char* Look_GetDefaultPartSet() { return "halcdef"; }
void Look_RestoreUniformTextures() {}
void Look_ApplyPlayer(CharModel*, const Player*) {}
void Look_Build(CharModel*, i32, i32) {}
void Look_HookSkinAtomics(KitClump*) {}
void Look_LoadTeamUniforms(i32 team0, i32 uniform0, i32 team1, i32) {
  StandIn_Log("Look_LoadTeamUniforms", team0, uniform0, team1);
}
void Look_LockPlayerTextures() { StandIn_Log("Look_LockPlayerTextures"); }
