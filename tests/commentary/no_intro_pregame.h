// The speech tests' game set-up: an online game, which has no pre-game
// introduction, so only the test's own lines are heard after the audio
// set-up. Called after the sound fixture has cleared the pregame record.
#pragma once

#include "frontend/pregame.h"

namespace commenttest {

inline void SetNoIntroductionGame() { Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE; }

}  // namespace commenttest
