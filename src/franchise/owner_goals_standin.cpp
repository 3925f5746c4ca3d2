// Stand-in of the career's owner goals until they exist: the goals are the
// kinds a test sets (none otherwise), each goal record its kind byte.
#include "franchise/franchise_pages_standin.h"

namespace {
constexpr i32 kGoals = 5;
u8 sGoals[kGoals];
i32 sCount = 0;
}  // namespace

const u8* GMCareer_GetOwnerGoal(i32 index, const u8* excluded) {
  i32 seen = 0;
  for (i32 i = 0; i < sCount; ++i) {
    if (&sGoals[i] == excluded) continue;
    if (seen++ == index) return &sGoals[i];
  }
  return nullptr;
}

const char* OwnerGoal_GetTitle(const u8* goal) {
  static constexpr const char* kTitles[] = {"Make a Profit", "Spending Limit", "Acquire a Player", "Improve Team Rating"};
  return goal && *goal < 4 ? kTitles[*goal] : "";
}

void GMCareer_StandInSetOwnerGoals(const u8* kinds, i32 count) {
  sCount = 0;
  for (i32 i = 0; kinds && i < count && i < kGoals; ++i) sGoals[sCount++] = kinds[i];
}
