// Stand-in until the game cast exists: no simulated game is shown, so every
// batting index is the first.
#include "season/sim.h"

i32 Sim_GetCurrentBattingIndex() { return 0; }
i32 Sim_GetBattingIndexOfSide(i32) { return 0; }
