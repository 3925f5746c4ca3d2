// Test controls of the stand-ins of neighbours_stats_standin.cpp (removed
// with them).
#pragma once

#include "platform/types.h"

void Season_StandinSetLineupVariant(i32 dh, i32 rhp);
// Fixed estimates of the quick simulation by kind 0-5 (default 0).
void Sim_StandinSetEstimate(i32 kind, f32 rate);
void Info_StandinSetCareerCardFlag(i32 flag);
// Career-card rows handed out for one player id (copied; 28-byte batting
// and 24-byte pitching rows); count 0 empties the cache's source.
void CareerCard_StandinSetRows(i32 playerId, const u8* batting, i32 battingCount, const u8* pitching,
                               i32 pitchingCount);
// Loads counted since the last set.
i32 CareerCard_StandinGetLoadCount();
void Stats_StandinResetNeighbours();
