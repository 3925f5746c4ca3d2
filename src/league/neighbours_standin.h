// Test controls of the stand-ins of neighbours.h (removed with them).
#pragma once

#include "platform/types.h"

// The playoffs' answers: playoff mode, the current series (read while a
// playoff record is current) and the seeded teams.
void Playoffs_StandinSet(int playoffMode, i32 seriesIndex, u32 seededTeamMask);
// Answers of the roster and payroll stand-ins.
void Roster_StandinSetValidMask(u32 mask);
void Payroll_StandinSet(i32 payroll, i32 contractYears);
