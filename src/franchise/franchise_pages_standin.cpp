// Stand-ins of what the franchise pages read of the coach offers and the staff's
// report until they exist: the totals and the report are what a test sets
// (0 and an empty text otherwise).
#include <cstdio>

#include "franchise/franchise_pages_standin.h"

namespace {
i32 sCoachOffered = 0;
char sReport[1024] = "";
}  // namespace

i32 FreeAgent_GetCoachOfferedTotal() { return sCoachOffered; }
void Staff_WriteCoachReport(char* out, i32 capacity) {
  if (out && capacity > 0) std::snprintf(out, static_cast<size_t>(capacity), "%s", sReport);
}

void FreeAgent_StandInSetCoachOfferedTotal(i32 coachOffered) { sCoachOffered = coachOffered; }
void Staff_StandInSetCoachReport(const char* text) { std::snprintf(sReport, sizeof sReport, "%s", text ? text : ""); }
