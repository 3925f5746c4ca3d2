// Stand-in for the pitching record inside each GameTeam, until the teams on
// the field carry it: one record per side, kept here, which tests fill.
#include "game/game.h"
#include "play/pitchingstate.h"

namespace {
// The two sides' records: zero until a test fills them; never saved.
PitchingState sStates[2];
}  // namespace

PitchingState* Team_GetPitchingState(GameTeam* team) {
  if (!team) return nullptr;
  return &sStates[team == Team_Get(0) ? 0 : 1];
}
