// Stand-in for the season's rest days until they exist: nobody rests.
#include "base/standin_log.h"
#include "season/season_lineup.h"

namespace {
// Set by tests only; never saved.
int sRestAnswer = 0;
void (*sRestHook)(i32, int, int, i32) = nullptr;
}  // namespace

void Lineup_StandInSetRestDays(int answer, void (*hook)(i32, int, int, i32)) {
  sRestAnswer = answer;
  sRestHook = hook;
}

int Lineup_PlanRestDays(i32 team, int rightHanded, int dh, i32 side) {
  StandIn_Log("Lineup_PlanRestDays", team, side);
  if (sRestHook) sRestHook(team, rightHanded, dh, side);
  return sRestAnswer;
}
