// Stand-ins for the achievement records until the trophy room's records
// exist: the box score's single-game marks are logged.
#include "screens/profile.h"

#include "base/standin_log.h"
#include "league/playerrecord.h"

namespace {
i32 IdOf(const PlayerRecord* player) { return player ? PR_GetI16(player, PR_PLAYER_ID) : -1; }
}  // namespace

void UserRec_RecordPlayerAward(i32 kind, i32 place, const PlayerRecord* player, i32 check) {
  StandIn_Log("UserRec_RecordPlayerAward", kind, place * 2 + (check ? 1 : 0), IdOf(player));
}
void UserRec_RecordPlayerMark(i32 kind, i32 place, const PlayerRecord* player, i32 check) {
  StandIn_Log("UserRec_RecordPlayerMark", kind, place * 2 + (check ? 1 : 0), IdOf(player));
}
