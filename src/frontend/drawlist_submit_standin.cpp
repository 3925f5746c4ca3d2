// Stand-in for the movie pass's submission of draw lists: nothing is
// recorded or drawn yet.
#include "frontend/drawlist.h"

void DrawList_Submit(FlashDrawList*, const FlashMatrix&, const f32*, const f32*) {}
