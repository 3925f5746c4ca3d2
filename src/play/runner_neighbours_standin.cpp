// Stand-ins for what the base runners ask of the base cover, the play-base
// logic's relay plan, the fielders, the game camera and the pitching AI
// until those exist. The covering fielder is the one whose positioning mode
// is the base's cover mode; the catcher never blocks the plate, nobody
// dives and no foul ball goes into the stands unless a test says so; there
// is no relay man; every pitcher has the role class a test sets (0 by
// default).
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
  PlayBaseRelayPlan plan{-1, {0.0f, 0.0f, 0.0f}, AI_FAR_FRAMES, AI_FAR_FRAMES};
};
RunnerNeighbours s;
}  // namespace

int FielderCover_IsCatcherBlockingPlate() { return s.catcherBlocks; }
const PlayBaseRelayPlan* PlayBase_GetRelayPlan() { return &s.plan; }
int GameCam_IsFoulIntoStands() { return s.foulIntoStands; }
i32 PitchingAI_GetPitcherRoleClass() { return s.roleClass; }

void RunnerNeighbours_StandInReset() { s = RunnerNeighbours{}; }
void RunnerNeighbours_StandInSetCatcherBlocks(int blocks) { s.catcherBlocks = blocks; }
void RunnerNeighbours_StandInSetRelayPlan(const PlayBaseRelayPlan& plan) { s.plan = plan; }
void RunnerNeighbours_StandInSetRoleClass(i32 role) { s.roleClass = role; }
