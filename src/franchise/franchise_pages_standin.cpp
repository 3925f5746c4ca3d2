// Stand-ins of what the franchise pages read of free agency until it
// exists: the totals are what a test sets (0 otherwise).
#include "franchise/franchise_pages_standin.h"

namespace {
i32 sOffered = 0, sSpendable = 0;
}  // namespace

i32 FreeAgent_GetOfferedTotal() { return sOffered; }
i32 FreeAgent_GetUserSpendable(const PlayerRecord*) { return sSpendable; }

void FreeAgent_StandInSetTotals(i32 offered, i32 spendable) {
  sOffered = offered;
  sSpendable = spendable;
}
