// Stand-in of the release costs until the season's releases exist: without
// a season nothing is a costly release and the cost is 0, unless a test
// names one player; the computer's release writes news 6, makes a free
// agent and clears the lineup marks.
#include "league/news.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "season/contract.h"

namespace {
const PlayerRecord* sCostly = nullptr;  // set by tests only
f32 sCost = 0.0f;
}  // namespace

void Contract_StandInSetCostly(const PlayerRecord* player, f32 cost) {
  sCostly = player;
  sCost = cost;
}

f32 Contract_ReleaseCost(const PlayerRecord* player) { return player != nullptr && player == sCostly ? sCost : 0.0f; }

i32 Contract_IsCostlyRelease(const PlayerRecord* player) {
  return player != nullptr && player == sCostly && Contract_ReleaseCost(player) >= 1.0f ? 1 : 0;
}

void Contract_ReleaseAndClearLineupMarks(PlayerRecord* player) {
  Franchise_AddNewsEntry(6, Franchise_GetCurrentDate(), player, PR_GetI8(player, PR_TEAM));
  StatsDB_SetPlayerTeam(player, -1, 1);
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(player, PR_PARTNER + 2 * v, -1);
    PR_SetI8(player, PR_PARTNER_SHARE + v, 0);
  }
}
