// Stand-ins for the front end, screens, season, roster, game and AI-table
// operations the league database calls, until their owners exist. They
// answer as a program with nothing set up: no season, no playoffs,
// tables missing.
#include "league/neighbours.h"
#include "league/neighbours_standin.h"

#include <cstring>


namespace {

// The stand-ins' state: set by tests only, never saved.
u8* sSeason = nullptr;
i32 sSideTeam[2] = {0, 1};
u8* sPlayoffs = nullptr;
int sPlayoffMode = 0;
i32 sSeriesIndex = -1;
u32 sSeededMask = 0;

}  // namespace

void Season_StandinSet(u8* seasonRecord, i32 side0Team, i32 side1Team) {
  sSeason = seasonRecord;
  sSideTeam[0] = side0Team;
  sSideTeam[1] = side1Team;
}
void Playoffs_StandinSet(u8* playoffsRecord, int playoffMode, i32 seriesIndex, u32 seededTeamMask) {
  sPlayoffs = playoffsRecord;
  sPlayoffMode = playoffMode;
  sSeriesIndex = seriesIndex;
  sSeededMask = seededTeamMask;
}

u8* Season_GetRecord() { return sSeason; }
i32 Season_GetSideTeam(i32 side) { return sSideTeam[side & 1]; }
void Season_SetSideTeam(i32 side, i32 team) { sSideTeam[side & 1] = team; }
u8* Playoffs_GetRecord() { return sPlayoffs; }
int Playoffs_IsPlayoffMode() { return sPlayoffMode; }
i32 Playoffs_GetCurrentSeriesIndex() { return sPlayoffs ? sSeriesIndex : 0; }
int Playoffs_IsTeamInPlayoffs(i32 team) { return team >= 0 && team < 32 && ((sSeededMask >> team) & 1u); }
