// Stand-ins until the in-game substitution screens exist: opening the
// substitution state and setting the pre-game lineup screen's pads are
// logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void SubScreen_Open(i32 side, i32 argument, i32 a, i32 b) { StandIn_Log("SubScreen_Open", side, argument, a + b); }
void SubScreen_SetPregamePads() { StandIn_Log("SubScreen_SetPregamePads"); }
