// Stand-ins for what the fielding lines build with the situation masks
// until those lines exist: the last out's base and the last throw's action
// answer what a test set (0 otherwise, without a log line, since the
// follow-ups read them per event); the out record is logged.
#include "base/standin_log.h"
#include "commentary/comment_standin.h"
#include "commentary/masks.h"
#include "game/onfield.h"

u8 Comment_LastOutBaseMask() { return static_cast<u8>(CommentStandIn_GetAnswer("Comment_LastOutBaseMask")); }
u8 Comment_LastThrowActionMask() {
  return static_cast<u8>(CommentStandIn_GetAnswer("Comment_LastThrowActionMask"));
}
void Comment_MakeOutRecord(Player* player, Player* holder, i32 base) {
  StandIn_Log("Comment_MakeOutRecord", player ? player->lineupPosition : -1, holder ? holder->lineupPosition : -1,
              base);
}
