// Test controls of the base runners' neighbour stand-ins
// (runner_neighbours_standin.cpp; removed with them).
#pragma once

#include "platform/types.h"

struct PlayBaseRelayPlan;

void RunnerNeighbours_StandInReset();
void RunnerNeighbours_StandInSetRelayPlan(const PlayBaseRelayPlan& plan);
void RunnerNeighbours_StandInSetRoleClass(i32 role);
