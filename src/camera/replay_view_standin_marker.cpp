// Stand-ins for what the replay and Traxa views hand the ball and marker
// passes until they exist: the look-at cursor is shown unless a test hides
// it, and the Traxa trail is empty unless a test fills it.
#include "render/ballpass.h"

namespace {
// Set by tests; never saved.
int sCursorHidden = 0;
TraxaTrail sTrail{};
}  // namespace

int Replay_IsCursorHidden() { return sCursorHidden; }
void Replay_StandInSetCursorHidden(int hidden) { sCursorHidden = hidden; }
TraxaTrail* Traxa_GetTrail() { return &sTrail; }
