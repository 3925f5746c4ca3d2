// Stand-in for the stadium lights' flare and smear pass until it exists:
// nothing is drawn.
#include "render/gamerender.h"

void StadiumLights_DrawFlares(i32) {}
