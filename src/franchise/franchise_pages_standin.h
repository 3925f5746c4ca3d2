// What the franchise pages read of areas not built yet: the pending offers
// and spendable points of free agency. Each has a stand-in in its owner's folder.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The sum of the user's pending player offers (0 without free agency).
i32 FreeAgent_GetOfferedTotal();
// The budget points the user may still offer (the player's own standing
// offer counted back when given).
i32 FreeAgent_GetUserSpendable(const PlayerRecord* player);

// Test controls of the stand-ins (removed with them).
void FreeAgent_StandInSetTotals(i32 offered, i32 spendable);
