// Stand-in until the season and playoff game menus offer to watch a game:
// nobody chose to watch one unless a test says so.
#include "season/season_select.h"

namespace {
int sWatch = 0;  // set by tests; never saved
}  // namespace

int Season_IsWatchGame() { return sWatch; }

void Season_StandInSetWatchGame(int watch) { sWatch = watch; }
