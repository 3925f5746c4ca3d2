// Stand-in for the play estimates until the AI exists: nobody has a sure
// play unless a test says so.
#include "play/ai.h"

namespace {
// Set by tests only; never saved.
u8 sPlayingFielder = 0;
}  // namespace

u8 AI_GetPlayingFielderPosition(i32) { return sPlayingFielder; }
void AI_StandInSetPlayingFielderPosition(u8 position) { sPlayingFielder = position; }

// Stand-ins for the computer players' step, the pitching AI's pick-off and
// the batting AI's per-game state: logged only.
#include "base/standin_log.h"
#include "play/play.h"

void AI_UpdatePlay() { StandIn_Log("AI_UpdatePlay"); }
void PitchingAI_ClearPickoff() { StandIn_Log("PitchingAI_ClearPickoff"); }
void BattingAI_Init() { StandIn_Log("BattingAI_Init"); }
