// Stand-ins for the season and simulation operations that the rating
// accessors, derived statistics and box score call, until their owners
// exist. Without a test setting them: no variant, no estimates.
#include "league/neighbours.h"
#include "league/neighbours_stats_standin.h"
#include "league/neighbours_standin.h"

#include "league/teamdb.h"

namespace {

// The stand-ins' state: set by tests only, never saved.
struct StatsNeighbours {
  i32 variantDH, variantRHP;
  f32 estimate[6];
};
StatsNeighbours s = {0, 0, {}};

}  // namespace

void Stats_StandinResetNeighbours() {
  s = StatsNeighbours{0, 0, {}};
}
void Season_StandinSetLineupVariant(i32 dh, i32 rhp) {
  s.variantDH = dh;
  s.variantRHP = rhp;
}
void Sim_StandinSetEstimate(i32 kind, f32 rate) {
  if (kind >= 0 && kind < 6) s.estimate[kind] = rate;
}

i32 Season_GetGamesPerTeam() {
  const u8* season = Season_GetRecord();
  return season ? static_cast<i32>(ReadLE32(season + 8)) : 0;
}
f32 Season_GetTeamSeasonFraction(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  const i32 perTeam = Season_GetGamesPerTeam();
  if (!t || perTeam <= 0) return 0.0f;
  return static_cast<f32>(static_cast<i16>(ReadLE16(t + TR_GAMES))) / static_cast<f32>(perTeam);
}
i32 Season_GetLineupVariantDH() { return s.variantDH; }
i32 Season_GetLineupVariantRHP() { return s.variantRHP; }

f32 Sim_EstimateRate(const PlayerRecord*, i32 kind) { return kind >= 0 && kind < 6 ? s.estimate[kind] : 0.0f; }
