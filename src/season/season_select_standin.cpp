// Stand-in until the season's schedule and franchise years exist: the
// All-Star game is always the first year's (ballpark 7), and nobody chose
// to watch a game unless a test says so.
#include "season/season_select.h"

namespace {
constexpr i32 kFirstYearAllStarBallpark = 7;
int sWatch = 0;  // set by tests; never saved
}  // namespace

i32 Season_GetAllStarBallpark(i32) { return kFirstYearAllStarBallpark; }

int Season_IsWatchGame() { return sWatch; }

void Season_StandInSetWatchGame(int watch) { sWatch = watch; }
