// Stand-in for the ball's height class relative to a character until the
// collision pass exists: during play state 17 the class a test sets (0
// none at the start), 0 in any other play state.
#include "anim/motion.h"
#include "game/ball_height_standin.h"
#include "game/gameblock.h"

namespace {
i32 sClass = 0;  // set by tests; never saved
}  // namespace

i32 Ball_GetHeightClass(const CharBody*, i32) {
  return gGame.playState == PLAYSTATE_BALL_IN_FLIGHT ? sClass : 0;
}
void Ball_StandInSetHeightClass(i32 heightClass) { sClass = heightClass; }
