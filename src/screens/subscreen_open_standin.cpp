// Stand-in until the in-game substitution screens exist: opening the
// substitution state is logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void SubScreen_Open(i32 side, i32 argument, i32 a, i32 b) { StandIn_Log("SubScreen_Open", side, argument, a + b); }
