// Stand-in for what the cut-scene player reads of the HUD, until it
// exists: no confidence has moved.
#include "hud/hud.h"

int HUD_PitcherConfidenceShift() { return 0; }
