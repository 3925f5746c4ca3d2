// Stand-in until the releases exist: the charge, the news and free agency;
// no count in the general manager's career record.
#include "franchise/payroll.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "season/release_player_standin.h"

void Roster_ReleasePlayer(PlayerRecord* player, f32 cost) {
  if (!player) return;
  const i32 team = PR_GetI8(player, PR_TEAM);
  if (Payroll_IsActive()) Payroll_AddTeamCash(team, -cost);
  Franchise_AddNewsEntry(6, Franchise_GetCurrentDate(), player, team);
  StatsDB_SetPlayerTeam(player, -1, 1);
}
