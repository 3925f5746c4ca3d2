// Stand-in of the coach table's lookup by id until the coaching staff
// exists: no coach is found.
#include "franchise/staff.h"

u8* Staff_FindCoachById(i32) { return nullptr; }
