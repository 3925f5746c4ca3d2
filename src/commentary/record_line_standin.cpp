// Stand-in: the batter's record and milestone lines are not built yet; no
// record line is ever due.
#include "commentary/selectors.h"

i32 Comment_GetBatterRecordLine(i32, i32, i32) { return -1; }
