// Stand-in for the cut-scene player's current scene number until the
// player exists: scenes start and end at once, so none is ever current.
#include "camera/camera.h"

i32 Cutscene_GetCurrentNumber() { return 0; }
