// Stand-ins for what the base runners ask of the play-base logic's relay
// plan, the plate umpire, the game camera, the team control and the
// pitching AI until those exist. No foul ball goes into the stands unless
// a test says so; there is no relay man; the umpire's
// gestures are logged; a runner sent by a human is marked; every pitcher
// has the role class a test sets (0 by default).
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/baserunner_standin.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
struct RunnerNeighbours {
  int foulIntoStands = 0;
  i32 roleClass = 0;
  PlayBaseRelayPlan plan{-1, {0.0f, 0.0f, 0.0f}, AI_FAR_FRAMES, AI_FAR_FRAMES};
};
RunnerNeighbours s;
}  // namespace

const PlayBaseRelayPlan* PlayBase_GetRelayPlan() { return &s.plan; }
void Ump_SignalWalk() { StandIn_Log("Ump_SignalWalk"); }
void Ump_StepAside() { StandIn_Log("Ump_StepAside"); }
int GameCam_IsFoulIntoStands() { return s.foulIntoStands; }
void Team_SetRunnerGo(Player* player) {
  StandIn_Log("Team_SetRunnerGo");
  if (player && player->runner) player->runner->humanRunner = 1;
}
i32 PitchingAI_GetPitcherRoleClass() { return s.roleClass; }

void RunnerNeighbours_StandInReset() { s = RunnerNeighbours{}; }
void RunnerNeighbours_StandInSetRelayPlan(const PlayBaseRelayPlan& plan) { s.plan = plan; }
void RunnerNeighbours_StandInSetRoleClass(i32 role) { s.roleClass = role; }
