// Stand-in for the steal query until the base runners exist: nobody steals
// unless a test names the stealer.
#include "play/pitcher_neighbours.h"
#include "play/pitcher_standin.h"

namespace {
// Set by tests only; never saved.
Player* sStealer = nullptr;
}  // namespace

Player* BaseRunner_FindStealer() { return sStealer; }
void BaseRunner_StandInSetStealer(Player* runner) { sStealer = runner; }
