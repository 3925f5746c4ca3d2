// Test controls of the base runners' neighbour stand-ins
// (runner_neighbours_standin.cpp; removed with them).
#pragma once

#include "platform/types.h"

void RunnerNeighbours_StandInReset();
void RunnerNeighbours_StandInSetRoleClass(i32 role);
