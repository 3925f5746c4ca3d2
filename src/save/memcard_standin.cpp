// Stand-in for the memory card's poll test until the card layer exists:
// it answers 0, as the card layer itself does.
#include "save/savegame.h"

int MemCard_PollNone() { return 0; }
