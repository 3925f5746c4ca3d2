// Stand-in for the dugout look until player appearance exists: logged, no
// look built.
#include "anim/bench.h"
#include "base/standin_log.h"

void Look_BuildBench(CharModel*, const Player*) { StandIn_Log("Look_BuildBench"); }
