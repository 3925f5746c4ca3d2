// Stand-ins for what the base runners ask of the base cover, the fielders, the plate umpire, the game camera, the
// team control and the pitching AI until those exist. The covering fielder
// is the one whose positioning mode is the base's cover mode; the catcher
// never blocks the plate, nobody dives and no foul ball goes into the
// stands unless a test says so; the umpire's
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
  int catcherBlocks = 0;
  int foulIntoStands = 0;
  i32 roleClass = 0;
};
RunnerNeighbours s;
}  // namespace

int FielderCover_IsCatcherBlockingPlate() { return s.catcherBlocks; }
void Ump_SignalWalk() { StandIn_Log("Ump_SignalWalk"); }
void Ump_StepAside() { StandIn_Log("Ump_StepAside"); }
int GameCam_IsFoulIntoStands() { return s.foulIntoStands; }
void Team_SetRunnerGo(Player* player) {
  StandIn_Log("Team_SetRunnerGo");
  if (player && player->runner) player->runner->humanRunner = 1;
}
i32 PitchingAI_GetPitcherRoleClass() { return s.roleClass; }

void RunnerNeighbours_StandInReset() { s = RunnerNeighbours{}; }
void RunnerNeighbours_StandInSetCatcherBlocks(int blocks) { s.catcherBlocks = blocks; }
void RunnerNeighbours_StandInSetRoleClass(i32 role) { s.roleClass = role; }
