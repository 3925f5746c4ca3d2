// The current pitcher's record lives inside each side's GameTeam.
#include "play/pitchingstate.h"

#include "game/onfield.h"

PitchingState* Team_GetPitchingState(GameTeam* team) { return team ? &team->pitching : nullptr; }
