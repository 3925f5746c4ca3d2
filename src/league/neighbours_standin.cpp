// Stand-ins for the front end, screens, season, roster, game and AI-table
// operations the league database calls, until their owners exist. They
// answer as a program with nothing set up: not in playoff mode, tables
// missing.
#include "league/neighbours.h"
#include "league/neighbours_standin.h"

#include <cstring>

namespace {

// The stand-ins' state: set by tests only, never saved.
int sPlayoffMode = 0;
i32 sSeriesIndex = -1;
u32 sSeededMask = 0;

}  // namespace

void Playoffs_StandinSet(int playoffMode, i32 seriesIndex, u32 seededTeamMask) {
  sPlayoffMode = playoffMode;
  sSeriesIndex = seriesIndex;
  sSeededMask = seededTeamMask;
}

int Playoffs_IsPlayoffMode() { return sPlayoffMode; }
i32 Playoffs_GetCurrentSeriesIndex() { return Playoffs_GetRecord() ? sSeriesIndex : 0; }
int Playoffs_IsTeamInPlayoffs(i32 team) { return team >= 0 && team < 32 && ((sSeededMask >> team) & 1u); }
