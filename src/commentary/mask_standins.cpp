// Stand-in for the out record the tag-out listener builds until its maker
// exists: the record is logged.
#include "base/standin_log.h"
#include "commentary/masks.h"
#include "game/onfield.h"

void Comment_MakeOutRecord(Player* player, Player* holder, i32 base) {
  StandIn_Log("Comment_MakeOutRecord", player ? player->lineupPosition : -1, holder ? holder->lineupPosition : -1,
              base);
}
