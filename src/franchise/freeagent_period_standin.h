// Test control of the free-agency period's stand-in (removed with it).
#pragma once

// What FreeAgent_IsPeriodOver answers (1 at start); FreeAgent_EndPeriod
// calls counted.
void FreeAgent_StandInSetPeriodOver(int over);
int FreeAgent_StandInGetEndCalls();
