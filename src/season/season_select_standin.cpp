// Stand-in until the season's schedule and franchise years exist: the
// All-Star game is always the first year's (ballpark 7).
#include "season/season_select.h"

namespace {
constexpr i32 kFirstYearAllStarBallpark = 7;
}  // namespace

i32 Season_GetAllStarBallpark(i32) { return kFirstYearAllStarBallpark; }
