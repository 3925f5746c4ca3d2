// Stand-in for what the base runners ask of the pitching AI until it
// exists: every pitcher has the role class a test sets (0 by default).
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/baserunner_standin.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
struct RunnerNeighbours {
  i32 roleClass = 0;
};
RunnerNeighbours s;
}  // namespace

i32 PitchingAI_GetPitcherRoleClass() { return s.roleClass; }

void RunnerNeighbours_StandInReset() { s = RunnerNeighbours{}; }
void RunnerNeighbours_StandInSetRoleClass(i32 role) { s.roleClass = role; }
