// Stand-in until the season record keeps its user slots: no team has a
// user profile unless a test names one.
#include "season/season_users.h"

namespace {
// Set by tests; never saved.
i32 sTeam = -1;
i32 sProfile = -1;
}  // namespace

i32 Season_GetTeamUserProfile(i32 team) { return team >= 0 && team == sTeam ? sProfile : -1; }

void Season_StandInSetTeamUserProfile(i32 team, i32 profile) {
  sTeam = team;
  sProfile = profile;
}
