// Stand-in for the line score's due-up rows until the in-game list pages
// exist: an empty text; logged.
#include "base/standin_log.h"
#include "screens/stattable.h"

void StatTable_DueUpRows(char* out, i32 capacity, i32 spot, i32 side) {
  if (out && capacity > 0) out[0] = 0;
  StandIn_Log("StatTable_DueUpRows", spot, side);
}
