// Stand-in until the franchise's coaches exist: a manager gives no
// attitude bonus (logged with the coach's id, -1 for none).
#include "base/standin_log.h"
#include "franchise/staff.h"

i32 Coach_GetAttitudeBonus(const u8* coach) {
  constexpr u32 kCoachId = 24;
  StandIn_Log("Coach_GetAttitudeBonus", coach ? static_cast<i16>(ReadLE16(coach + kCoachId)) : -1);
  return 0;
}
