// Test controls of the stand-ins of neighbours_stats_standin.cpp (removed
// with them).
#pragma once

#include "platform/types.h"

// Fixed estimates of the quick simulation by kind 0-5 (default 0).
void Sim_StandinSetEstimate(i32 kind, f32 rate);
void Stats_StandinResetNeighbours();
