// What the franchise pages read of areas not built yet: the pending coach
// offers, the staff's coach report. Each has a stand-in in its owner's folder.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The sum of the user's pending coach offers (0 without coach hiring).
i32 FreeAgent_GetCoachOfferedTotal();
// The coach report of the user's staff (roster, lineup and trade advice),
// a terminated text in out.
void Staff_WriteCoachReport(char* out, i32 capacity);

// Test controls of the stand-ins (removed with them).
void FreeAgent_StandInSetCoachOfferedTotal(i32 coachOffered);
void Staff_StandInSetCoachReport(const char* text);
