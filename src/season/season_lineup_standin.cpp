// Stand-ins for the season's rest days, options and day loop until the
// season exists: options off, every team computer-run, nobody rests; the
// day loop's calls are logged.
#include "base/standin_log.h"
#include "season/season_lineup.h"

namespace {
// Set by tests only; never saved.
int sDepthChartSubs = 0;
int sLineupManagement = 0;
i32 sUserTeam = -1;
int sRestAnswer = 0;
void (*sRestHook)(i32, int, int, i32) = nullptr;
}  // namespace

void Season_StandInSetLineupOptions(int depthChartSubs, int lineupManagement) {
  sDepthChartSubs = depthChartSubs;
  sLineupManagement = lineupManagement;
}
void Season_StandInSetUserTeam(i32 team) { sUserTeam = team; }
void Lineup_StandInSetRestDays(int answer, void (*hook)(i32, int, int, i32)) {
  sRestAnswer = answer;
  sRestHook = hook;
}

int Lineup_PlanRestDays(i32 team, int rightHanded, int dh, i32 side) {
  StandIn_Log("Lineup_PlanRestDays", team, side);
  if (sRestHook) sRestHook(team, rightHanded, dh, side);
  return sRestAnswer;
}
int Season_IsDepthChartSubsOn() { return sDepthChartSubs; }
int Season_IsLineupManagementOn() { return sLineupManagement; }
i32 Season_GetUserSlotOfTeam(i32 team) { return team >= 0 && team == sUserTeam ? 0 : -1; }
void Season_SetSimContinue(i32 value) { StandIn_Log("Season_SetSimContinue", value); }
void Season_PauseDayLoop() { StandIn_Log("Season_PauseDayLoop"); }
