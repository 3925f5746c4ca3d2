// Stand-ins for the bats' draw and the bone write-back after the draw batch
// until the bats are drawn: nothing is drawn, nothing written.
#include "render/gamerender.h"

void Bat_DrawSwingTrail(BatObject*) {}
void Bat_SetBonePositions(BatObject*) {}
