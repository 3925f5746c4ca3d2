// What the franchise pages read of areas not built yet: the pending offers
// and spendable points of free agency, the staff's coach report. Each has a stand-in in its owner's folder.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The sum of the user's pending player offers (0 without free agency).
i32 FreeAgent_GetOfferedTotal();
// The budget points the user may still offer (the player's own standing
// offer counted back when given).
i32 FreeAgent_GetUserSpendable(const PlayerRecord* player);
// The coach report of the user's staff (roster, lineup and trade advice),
// a terminated text in out.
void Staff_WriteCoachReport(char* out, i32 capacity);

// Test controls of the stand-ins (removed with them).
void FreeAgent_StandInSetTotals(i32 offered, i32 spendable);
void Staff_StandInSetCoachReport(const char* text);
