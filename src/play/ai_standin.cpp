// Stand-ins for the play estimates and the computer players until the AI
// exists: nobody has a sure play unless a test says so; the per-step
// update advances the ball path's current sample; it, the pitching AI's
// pick-off and the batting AI's per-game state are logged.
#include "base/standin_log.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "play/ai.h"
#include "play/play.h"

namespace {
// Set by tests only; never saved.
u8 sPlayingFielder = 0;
}  // namespace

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
void BattingAI_Init() { StandIn_Log("BattingAI_Init"); }
