// Test controls of the stand-ins of neighbours.h (removed with them).
#pragma once

#include "platform/types.h"

// Points the stand-in answers at caller-owned records (null: none).
void Season_StandinSet(u8* seasonRecord, i32 side0Team, i32 side1Team);
void Playoffs_StandinSet(u8* playoffsRecord, int playoffMode, i32 seriesIndex, u32 seededTeamMask);
void Bullpen_StandinSetWarmingUp(i32 playerId);
i32 Info_StandinGetHistoryEntryIndex();
int RosterEdit_StandinGetChanged();
