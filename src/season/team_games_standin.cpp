// Stand-in until the season's own answer exists: whether a club has played
// this season, from its wins and losses.
#include "league/teamdb.h"
#include "season/season.h"

int Season_TeamHasNoGames(i32 team) {
  const u8* t = team >= 0 && team < 30 ? TeamDB_GetTeam(team) : nullptr;
  if (!t) return 1;
  return static_cast<i16>(ReadLE16(t + TR_WINS)) + static_cast<i16>(ReadLE16(t + TR_LOSSES)) == 0;
}
