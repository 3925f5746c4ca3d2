// Stand-in for the lineups' players until the roster management exists:
// every position is empty unless a test fills it.
#include "roster/lineup.h"

namespace {
// Set by tests only; never saved. Positions 1-10 of sides 0 and 1.
PlayerRecord* sPlayers[2][11] = {};
}  // namespace

PlayerRecord* Lineup_GetPlayerFromPosition(i32 side, i32 position) {
  if (side < 0 || side > 1 || position < 1 || position > 10) return nullptr;
  return sPlayers[side][position];
}
void Lineup_StandInSetPlayer(i32 side, i32 position, PlayerRecord* record) {
  if (side < 0 || side > 1 || position < 1 || position > 10) return;
  sPlayers[side][position] = record;
}
void Lineup_StandInClearPlayers() {
  for (auto& side : sPlayers)
    for (PlayerRecord*& p : side) p = nullptr;
}
