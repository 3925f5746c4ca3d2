// Stand-ins until player development exists: the usable-player check
// answers from the injury days alone, and the injury prompt is logged.
#include <cstdio>

#include "base/standin_log.h"
#include "frontend/frontend.h"
#include "roster/injury.h"

i32 Injury_CheckPlayerUsable(const PlayerRecord* player) {
  if (!player || PR_GetI8(player, PR_INJURY_DAYS) <= 0) return 0;
  char text[96];
  std::snprintf(text, sizeof text, "%.24s is injured and may not be put in the game.", PR_GetText(player, PR_NAME));
  DMV_ShowCustomTextDialog(text);
  return 1;
}

void Franchise_SelfManageInjury_Dialog(const PlayerRecord* player) {
  StandIn_Log("Franchise_SelfManageInjury_Dialog", player ? PR_GetI16(player, PR_PLAYER_ID) : -1);
}
