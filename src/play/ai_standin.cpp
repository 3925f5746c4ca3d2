// Stand-ins for the computer players' decisions and the pitcher until they
// exist: the cut-off base is none; the pitcher's update, the pitching AI's
// pick-off and per-batter calls (no mound visit), the batting AI's calls
// and the defensive replacements are logged.
#include "base/standin_log.h"
#include "play/ai.h"
#include "play/play.h"
#include "play/roles.h"

i32 AI_GetCutoffBase() { return 0; }
void AI_ClearCutoffBase() { StandIn_Log("AI_ClearCutoffBase"); }
void PitchingAI_ClearPickoff() { StandIn_Log("PitchingAI_ClearPickoff"); }
void BattingAI_Init() { StandIn_Log("BattingAI_Init"); }
void BattingAI_OnNewBatter(i32 side, i32 battingIndex) { StandIn_Log("BattingAI_OnNewBatter", side, battingIndex); }
void PitchingAI_ResetBatter() { StandIn_Log("PitchingAI_ResetBatter"); }
int PitchingAI_ShouldVisitMound(GameTeam*) {
  StandIn_Log("PitchingAI_ShouldVisitMound");
  return 0;
}
void AI_MakeDefensiveReplacements() { StandIn_Log("AI_MakeDefensiveReplacements"); }
void Pitcher_Update(Player*) { StandIn_Log("Pitcher_Update"); }
