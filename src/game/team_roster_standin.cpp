// Stand-in for finding a team's on-field players by their records until the
// game state exists: nobody is on the field unless a test places him.
#include "base/standin_log.h"
#include "roster/lineup_neighbours.h"
#include "game/team_roster_standin.h"

namespace {

struct Placed {
  GameTeam* team;
  const PlayerRecord* record;
  Player* player;
  CharModel* model;
};
// Set by tests only; never saved.
Placed sPlaced[8] = {};
u32 sCount = 0;

}  // namespace

void Team_StandInPlacePlayer(GameTeam* team, const PlayerRecord* record, Player* player, CharModel* model) {
  if (sCount < 8) sPlaced[sCount++] = Placed{team, record, player, model};
}
void Team_StandInClearPlaced() { sCount = 0; }

Player* Team_FindPlayerByRoster(GameTeam* team, const PlayerRecord* record) {
  for (u32 i = 0; i < sCount; ++i)
    if (sPlaced[i].team == team && sPlaced[i].record == record) return sPlaced[i].player;
  return nullptr;
}
CharModel* Player_GetCharModel(Player* player) {
  for (u32 i = 0; i < sCount; ++i)
    if (sPlaced[i].player == player) return sPlaced[i].model;
  return nullptr;
}
PlayerRecord* Player_GetRecord(const Player* player) {
  for (u32 i = 0; i < sCount; ++i)
    if (sPlaced[i].player == player) return const_cast<PlayerRecord*>(sPlaced[i].record);
  return nullptr;
}
