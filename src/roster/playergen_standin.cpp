// Stand-in until player generation exists: the player is left as he is
// (logged with his id).
#include "base/standin_log.h"
#include "league/playerrecord.h"
#include "roster/playergen.h"

void PlayerGen_NewPlayer(PlayerRecord* player, int minorLeague, int nameFlag) {
  StandIn_Log("PlayerGen_NewPlayer", player ? PR_GetI16(player, PR_PLAYER_ID) : -1, minorLeague, nameFlag);
}
