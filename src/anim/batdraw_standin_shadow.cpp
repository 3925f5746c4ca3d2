// Stand-in for the bat's draw and its restore after the draw batch until the
// bats draw themselves: the calls are logged and draw nothing.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "render/shadow_neighbours.h"

void Bat_DrawSwingTrail(BatObject* bat) { StandIn_Log("Bat_DrawSwingTrail", bat ? bat->drawSkin : -1); }
void Bat_SetBonePositions(BatObject* bat) { StandIn_Log("Bat_SetBonePositions", bat ? bat->drawSkin : -1); }
