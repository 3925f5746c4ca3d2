// Stand-in for the roster operations of the player editor and the
// roster-editing screens until roster management and player development
// exist: promotion and the send-down set the roster
// byte, and the injured-count tests count the club's disabled-list
// players.
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "roster/injury.h"
#include "roster/roster_edit.h"

namespace {

// Players of the club on the disabled list, pitchers or position players.
i32 CountDisabled(i32 club, bool pitchers) {
  const StatsView* view = StatsDB_GetLeagueView();
  if (view == nullptr || view->header == nullptr) return 0;
  const u32 count = StatsDB_GetViewCount(view);
  const auto* records = reinterpret_cast<const PlayerRecord*>(view->header + STATS_FILE_HEADER_SIZE);
  i32 injured = 0;
  for (u32 i = 0; i < count; ++i) {
    const PlayerRecord* p = &records[i];
    if (PR_GetI8(p, PR_TEAM) != club || PR_GetI8(p, PR_DL_DAYS) <= 0) continue;
    if (PR_IsPitcher(p) == pitchers) ++injured;
  }
  return injured;
}

}  // namespace

void Roster_PromotePlayer(PlayerRecord* player, i32) {
  PR_SetI8(player, PR_MAJOR_ROSTER, 1);
  if (PR_GetI16(player, PR_SALARY) == 0) {
    PR_SetI16(player, PR_SALARY, 1);
    PR_SetI8(player, PR_CONTRACT_YEARS, 3);
  }
  PR_SetI8(player, PR_DL_DAYS, 0);
}

void Roster_DemotePlayer(PlayerRecord* player, i32, i32) {
  PR_SetI8(player, PR_MAJOR_ROSTER, 0);
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(player, PR_PARTNER + 2 * v, -1);
    PR_SetI8(player, PR_PARTNER_SHARE + v, 0);
  }
  PR_SetI8(player, PR_DL_DAYS, 0);
}

void Roster_TogglePromotion(PlayerRecord* player) {
  if (PR_GetI8(player, PR_MAJOR_ROSTER) > 0 && PR_GetI8(player, PR_DL_DAYS) == 0) {
    Roster_DemotePlayer(player, 0, 1);
  } else {
    Roster_PromotePlayer(player, 0);
  }
}

i32 Roster_HasFewInjuredHitters(i32 club) { return CountDisabled(club, false) < ROSTER_MAX_INJURED ? 1 : 0; }
i32 Roster_HasFewInjuredPitchers(i32 club) { return CountDisabled(club, true) < ROSTER_MAX_INJURED ? 1 : 0; }

// No injury table is loaded yet: one kind.
i32 Injury_GetKindCount() { return 1; }
