// Stand-in of the free-agency period as the off-season menus ask it, until
// the period exists: over unless a test says otherwise; its end only
// counted.
#include "franchise/career_menus_local.h"
#include "franchise/freeagent_period_standin.h"

namespace {
int sOver = 1;
int sEndCalls = 0;
}  // namespace

int FreeAgent_IsPeriodOver() { return sOver; }
void FreeAgent_EndPeriod() { ++sEndCalls; }
void FreeAgent_StandInSetPeriodOver(int over) { sOver = over; }
int FreeAgent_StandInGetEndCalls() { return sEndCalls; }
