// Stand-in for what the cut-scene player reads of the HUD, until it
// exists: no confidence has moved (the cut-scenes' choice and the
// overlay's confidence panels wait for it together).
#include "hud/hud.h"

int HUD_PitcherConfidenceShift() { return 0; }
