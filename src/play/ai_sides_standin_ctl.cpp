// Stand-ins for the computer's per-step decisions of the batting and the
// fielding side until they exist. Both are logged; the fielding side runs
// the computer pitcher's step (play state 10 after its first step from
// 0.5 s on, state 11 from 1.0 s on) so that a computer side still pitches.
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "play/pitching_ai.h"

void AI_UpdateComputerSide() { StandIn_Log("AI_UpdateComputerSide"); }

void AI_UpdateFieldingSide() {
  StandIn_Log("AI_UpdateFieldingSide");
  if (gGame.playState == PLAYSTATE_PITCH_SETUP && gGame.framesInState > 0 && gGame.timeInState >= 0.5f)
    PitchingAI_Update();
  if (gGame.playState == PLAYSTATE_PITCHER_SET && gGame.timeInState >= 1.0f) PitchingAI_Update();
}
