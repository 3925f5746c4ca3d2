// Stand-in until the pre-game lineup screen exists: setting its pads is
// logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void SubScreen_SetPregamePads() { StandIn_Log("SubScreen_SetPregamePads"); }
