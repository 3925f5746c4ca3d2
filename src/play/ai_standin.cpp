// Stand-ins for the play estimates, the computer players and the pitcher
// until they exist: nobody has a sure play unless a test says so; the
// per-step update advances the ball path's current sample; it, the
// pitcher's update, the pitching AI's pick-off and per-batter calls (no
// mound visit) and the defensive replacements are logged.
#include "base/standin_log.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "play/ai.h"
#include "play/play.h"
#include "play/roles.h"

namespace {
// Set by tests only; never saved.
u8 sPlayingFielder = 0;
}  // namespace

i32 AI_GetCutoffBase() { return 0; }
void AI_ClearCutoffBase() { StandIn_Log("AI_ClearCutoffBase"); }
u8 AI_GetPlayingFielderPosition(i32) { return sPlayingFielder; }
void AI_StandInSetPlayingFielderPosition(u8 position) { sPlayingFielder = position; }

// Of the per-step update only the advance of the ball path's current
// sample, in the states where the real ball follows the path.
void AI_UpdatePlay() {
  StandIn_Log("AI_UpdatePlay");
  switch (gGame.playState) {
    case PLAYSTATE_RELEASED:
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR:
    case PLAYSTATE_FOUL:
    case PLAYSTATE_BALL_HELD:
    case PLAYSTATE_THROW:
    case PLAYSTATE_BALL_LOOSE:
      gBallPath.current += 1;
      break;
    default:
      break;
  }
}
void PitchingAI_ClearPickoff() { StandIn_Log("PitchingAI_ClearPickoff"); }
void PitchingAI_ResetBatter() { StandIn_Log("PitchingAI_ResetBatter"); }
int PitchingAI_ShouldVisitMound(GameTeam*) {
  StandIn_Log("PitchingAI_ShouldVisitMound");
  return 0;
}
void AI_MakeDefensiveReplacements() { StandIn_Log("AI_MakeDefensiveReplacements"); }
void Pitcher_Update(Player*) { StandIn_Log("Pitcher_Update"); }
