// Stand-in for the computer's cut-off plan until it exists: no cut-off is
// allowed unless a test says so.
#include "game/coll_neighbours.h"

namespace {
int sCutoffAllowed = 0;
}

int AI_IsCutoffAllowed() { return sCutoffAllowed; }
void AI_StandInSetCutoffAllowed(int allowed) { sCutoffAllowed = allowed; }
