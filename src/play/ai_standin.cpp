// Stand-ins for the play estimates and the computer players until the AI
// exists: nobody has a sure play unless a test says so; the per-step
// update, the pitching AI's pick-off and the batting AI's per-game state
// are logged only.
#include "base/standin_log.h"
#include "play/ai.h"
#include "play/play.h"

namespace {
// Set by tests only; never saved.
u8 sPlayingFielder = 0;
}  // namespace

u8 AI_GetPlayingFielderPosition(i32) { return sPlayingFielder; }
void AI_StandInSetPlayingFielderPosition(u8 position) { sPlayingFielder = position; }

void AI_UpdatePlay() { StandIn_Log("AI_UpdatePlay"); }
void PitchingAI_ClearPickoff() { StandIn_Log("PitchingAI_ClearPickoff"); }
void BattingAI_Init() { StandIn_Log("BattingAI_Init"); }
