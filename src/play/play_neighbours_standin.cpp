// Stand-ins for what the batter and the play estimates ask of the
// fielders' throws and cover, the play-base logic and the computer's
// decisions until they exist: throws fly at 100 ft/s with a 30-frame
// motion; a base is covered at once unless a test says otherwise; nobody
// is a cut-off man; the planners and choices are logged.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/batter_neighbours.h"
#include "play/roles.h"

f32 Fielder_GetThrowSpeed(Player*, i32, i32, f32 scale) { return 100.0f * scale; }
u16 Fielder_ChooseThrowMotion(Player*, const Vec3&) { return 1; }
i32 Fielder_GetMotionFrames(i32 motion) { return motion ? 30 : 0; }
namespace {
i32 sCoverFrames[4];  // set by tests only; never saved
}  // namespace
i32 Fielder_GetBaseCoverFrames(i32 base) { return base >= 1 && base <= 4 ? sCoverFrames[base - 1] : 0; }
void Fielder_StandInSetCoverFrames(i32 base, i32 frames) {
  if (base >= 1 && base <= 4) sCoverFrames[base - 1] = frames;
}

void PlayBase_PlanIntercepts() { StandIn_Log("PlayBase_PlanIntercepts"); }
void PlayBase_RechooseBallFielder() { StandIn_Log("PlayBase_RechooseBallFielder"); }
void PlayBase_ReplanAssignments() { StandIn_Log("PlayBase_ReplanAssignments"); }
Player* PlayBase_GetCutoffFor(i32) { return nullptr; }
void AI_ChooseThrowTarget() { StandIn_Log("AI_ChooseThrowTarget"); }
void AI_PreparePitchDecisions() { StandIn_Log("AI_PreparePitchDecisions"); }

