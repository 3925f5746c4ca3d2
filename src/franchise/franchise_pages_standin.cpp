// Stand-ins of what the franchise pages read of free agency and the staff's
// report until they exist: the totals and the report are what a test sets
// (0 and an empty text otherwise).
#include <cstdio>

#include "franchise/franchise_pages_standin.h"

namespace {
i32 sOffered = 0, sSpendable = 0;
char sReport[1024] = "";
}  // namespace

i32 FreeAgent_GetOfferedTotal() { return sOffered; }
i32 FreeAgent_GetUserSpendable(const PlayerRecord*) { return sSpendable; }
void Staff_WriteCoachReport(char* out, i32 capacity) {
  if (out && capacity > 0) std::snprintf(out, static_cast<size_t>(capacity), "%s", sReport);
}

void FreeAgent_StandInSetTotals(i32 offered, i32 spendable) {
  sOffered = offered;
  sSpendable = spendable;
}
void Staff_StandInSetCoachReport(const char* text) { std::snprintf(sReport, sizeof sReport, "%s", text ? text : ""); }
