// Stand-in for the steal query the throws ask until the base runners
// exist: nobody steals unless a test names the stealer.
#include "game/onfield.h"
#include "play/fielder_throw_neighbours.h"

namespace {
Player* sStealer = nullptr;  // set by tests only; never saved
}  // namespace

Player* BaseRunner_FindStealer() { return sStealer; }
void BaseRunner_StandInSetStealer(Player* runner) { sStealer = runner; }
