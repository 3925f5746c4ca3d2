// Stand-in for the HUD's substitution panel until the HUD exists: the pair
// of the computer's substitution is logged by player id (-1 for none).
#include "base/standin_log.h"
#include "hud/hud.h"
#include "league/playerrecord.h"

void HUD_SetSubstitutionPlayers(const PlayerRecord* outgoing, const PlayerRecord* incoming) {
  StandIn_Log("HUD_SetSubstitutionPlayers", outgoing ? PR_GetI16(outgoing, PR_PLAYER_ID) : -1,
              incoming ? PR_GetI16(incoming, PR_PLAYER_ID) : -1);
}
