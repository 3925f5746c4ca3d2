#include "anim/animdata.h"
#include "anim/animtables.h"

// Stand-in for the motion module's name look-up until the motion and action
// tables' operations exist: the name column of the generated table.
const char* Motion_GetName(i32 motionId) {
  u32 id = static_cast<u32>(motionId) & 0xEFFFu;
  return id < static_cast<u32>(MOTION_COUNT) ? MOTION_RECORDS[id].name : "";
}
