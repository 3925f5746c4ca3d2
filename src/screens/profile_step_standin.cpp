// Stand-in of the profile stepping until the user records file exists: the
// stored users are those the record lookup answers for.
#include "screens/profile.h"

namespace {
constexpr i32 LAST_PROFILE = 10;
}

i32 Profile_StepUser(i32 user, i32 delta, i32 allowComputer) {
  const i32 low = allowComputer ? -1 : 0;
  const i32 span = LAST_PROFILE - low + 1;
  i32 index = user;
  for (i32 tries = 0; tries < span; ++tries) {
    index += delta >= 0 ? 1 : -1;
    if (index < low) index = LAST_PROFILE;
    if (index > LAST_PROFILE) index = low;
    if (index <= 0 || Profile_GetUser(index)) return index;
  }
  return user;
}
