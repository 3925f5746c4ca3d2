// Stand-in of the free-agency period as the office pages ask it, until
// free agency exists: open only while a test says so.
#include "franchise/freeagency_period_standin.h"

int FreeAgent_IsPeriodOpen();

namespace {
int sOpen = 0;
}  // namespace

int FreeAgent_IsPeriodOpen() { return sOpen; }
void FreeAgent_StandInSetPeriodOpen(int open) { sOpen = open; }
