// Stand-in until the season's day flow exists: no season day is in
// progress, so a pre-game lineup screen always starts its game.
#include "season/season_day.h"

int Season_IsDayInProgress() { return 0; }
