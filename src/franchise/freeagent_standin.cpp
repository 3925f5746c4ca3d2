// Stand-in of the clubs' free-agent signings until free agency exists: no
// club chooses anybody unless a test names one; a signing sets the team and
// roster bytes, a salary and years of at least 1, clears the lineup fields
// and writes news 4.
#include "franchise/freeagent.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"

namespace {
PlayerRecord* sChoice = nullptr;  // set by tests only
}  // namespace

void FreeAgent_StandInSetChoice(PlayerRecord* player) { sChoice = player; }

PlayerRecord* FreeAgent_ChooseForTeam(i32, i32) {
  return sChoice != nullptr && PR_GetI8(sChoice, PR_TEAM) == -1 ? sChoice : nullptr;
}

void FreeAgent_SignPlayer(PlayerRecord* player, i32 team, i32 major) {
  StatsDB_SetPlayerTeam(player, team, 1);
  PR_SetI8(player, PR_MAJOR_ROSTER, major ? 1 : 0);
  if (PR_GetI16(player, PR_SALARY) < 1) PR_SetI16(player, PR_SALARY, 1);
  if (PR_GetI8(player, PR_CONTRACT_YEARS) < 1) PR_SetI8(player, PR_CONTRACT_YEARS, 1);
  static const u32 LINEUP_BYTES[] = {PR_POS_NODH_VS_L, PR_POS_DH_VS_L, PR_POS_NODH_VS_R, PR_POS_DH_VS_R,
                                     PR_ORDER_NODH_VS_L, PR_ORDER_DH_VS_L, PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_R};
  for (u32 at : LINEUP_BYTES) PR_SetI8(player, at, 0);
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(player, PR_PARTNER + 2 * v, -1);
    PR_SetI8(player, PR_PARTNER_SHARE + v, 0);
  }
  PR_SetI8(player, PR_ROTATION_SLOT, 0);
  Franchise_AddNewsEntry(4, Franchise_GetCurrentDate(), player, team);
}
