// Stand-ins for what the batter and the play estimates ask of the base
// runners, the play-base logic and the
// computer's decisions until they exist. Runners run at speed factor 1 and
// are active while not out; the batter-runner is live once his runner part
// has a run target; nobody is a cut-off man; the planners and choices
// are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/batter_neighbours.h"
#include "play/roles.h"

void BaseRunner_ResetPart(Player* player, i32 withDestination) {
  StandIn_Log("BaseRunner_ResetPart", withDestination);
  if (!player || !player->runner) return;
  PlayerBaserunner* r = player->runner;
  if (withDestination) r->destinationBase = 0;
  r->runTarget = 0;
  r->forcedBase = 0;
}
void BaseRunner_StartBatterRunning(Player*) { StandIn_Log("BaseRunner_StartBatterRunning"); }
f32 BaseRunner_GetRunningSpeed(Player*) { return 1.0f; }
int BaseRunner_IsBatterRunnerLive() {
  const Player* p = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  return p && p->runner && p->runner->runTarget ? 1 : 0;
}
int BaseRunner_IsActiveRunner(Player* runner) { return runner && runner->runner && !runner->runner->out ? 1 : 0; }

void PlayBase_PlanIntercepts() { StandIn_Log("PlayBase_PlanIntercepts"); }
void PlayBase_RechooseBallFielder() { StandIn_Log("PlayBase_RechooseBallFielder"); }
void PlayBase_ReplanAssignments() { StandIn_Log("PlayBase_ReplanAssignments"); }
Player* PlayBase_GetCutoffFor(i32) { return nullptr; }
void AI_ChooseThrowTarget() { StandIn_Log("AI_ChooseThrowTarget"); }
void AI_PreparePitchDecisions() { StandIn_Log("AI_PreparePitchDecisions"); }

