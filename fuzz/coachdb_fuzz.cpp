// Fuzz target of the coach table: the input is taken as "COACHDB.stats";
// what loads is then queried, sorted both ways and read through every
// effect reader. A refused table leaves no coaches; nothing is read outside
// the coach block (the sanitizers watch).
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "franchise/staff.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const int loaded = CoachDB_LoadFromMemory(data, static_cast<u32>(size));
  const i32 n = Staff_GetCoachCount();
  Check(loaded ? n >= 0 && n <= 253 : n == 0);
  for (i32 team = -1; team <= 30; ++team)
    for (i32 role = 0; role < STAFF_ROLE_COUNT; ++role) {
      const u8* c = Staff_GetTeamCoach(team, role);
      Check(!c || (team >= 0 && team < 30 && c[COACH_TEAM] == static_cast<u8>(team)));
    }
  for (u16 field : {372, 373, 374, 375, 376, 377, 378, 379, 380}) {
    Staff_SortByField(field);
    Staff_SortByFieldAscending(field);
  }
  const StatQuery q[] = {{373, 'H'}, {374, -1}, {0, 0}};
  i32 matches = 0;
  for (const u8* c = Staff_NextMatch(nullptr, q, 0); c; c = Staff_NextMatch(c, q, 0)) Check(++matches <= n);
  for (i32 i = 0; i < n; ++i) {
    const u8* c = Staff_GetCoach(i);
    i32 sum = Staff_GetSalaryDemand(c) + Staff_GetYearsDemand(c) + Staff_GetValue(c);
    sum += static_cast<i32>(Staff_GetManagerEffectFactor(c) * 100.0f + Staff_GetYearlyFactor(c) * 100.0f);
    for (i32 k = 1; k <= 4; ++k)
      sum += Staff_GetManagerTarget(c, k) + Staff_GetBattingTarget(c, k) + Staff_GetPitchingTarget(c, k) +
             Staff_GetScoutTarget(c, k);
    for (i32 role = 0; role < STAFF_ROLE_COUNT; ++role) {
      const StaffCategoryFn* cur = Staff_GetCurrentCategories(role);
      const StaffCategoryFn* tgt = Staff_GetTargetCategories(role);
      for (i32 k = 0; k < STAFF_CATEGORY_SLOTS && cur[k]; ++k) sum += cur[k](c);
      for (i32 k = 0; k < STAFF_CATEGORY_SLOTS && tgt[k]; ++k) sum += tgt[k](c);
    }
    Check(Staff_GetYearsDemand(c) >= 1 && Staff_GetYearsDemand(c) <= 5 && Staff_GetSalaryDemand(c) >= 1);
    (void)sum;
  }
  Staff_FindReplacementManager(Staff_GetCoach(0));
  CoachDB_Clear();
  return 0;
}
