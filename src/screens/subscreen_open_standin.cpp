// Stand-ins until the in-game substitution screens exist: opening the
// substitution state and setting the pre-game lineup screen's pads are
// logged; the bullpen screens' share of the state is opened for the side.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_bullpen.h"

void SubScreen_Open(i32 side, i32 argument, i32 a, i32 b) {
  StandIn_Log("SubScreen_Open", side, argument, a + b);
  if (side == 0 || side == 1) SubScreen_BullpenOpen(side, argument, b);
}
void SubScreen_SetPregamePads() { StandIn_Log("SubScreen_SetPregamePads"); }
