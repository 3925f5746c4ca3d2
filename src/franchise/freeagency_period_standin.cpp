// Stand-in of the free-agency period until free agency exists: a period is
// open between its begin and its end, and nothing else happens in it.
#include "platform/types.h"

void FreeAgent_BeginPeriod();
void FreeAgent_EndPeriod();
int FreeAgent_IsPeriodOpen();

namespace {
int sOpen = 0;
}  // namespace

void FreeAgent_BeginPeriod() { sOpen = 1; }
void FreeAgent_EndPeriod() { sOpen = 0; }
int FreeAgent_IsPeriodOpen() { return sOpen; }
