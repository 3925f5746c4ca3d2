// Test control of the free-agency period's stand-in for the office pages
// (removed with it; a test then opens and ends a real period).
#pragma once

// What FreeAgent_IsPeriodOpen answers (0 at start).
void FreeAgent_StandInSetPeriodOpen(int open);
