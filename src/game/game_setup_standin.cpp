#include "base/standin_log.h"
#include "game/game.h"

// Stand-ins until the teams on the field exist: two empty sides, the
// visitors at bat; substitutions are logged.
#include "game/standin_records.h"

namespace {
GameTeam sTeams[2] = {{0, 0, nullptr, 0, -1, 0}, {1, 0, nullptr, 0, -1, 0}};
Player sPlayer = {0, nullptr};
}  // namespace

GameTeam* StandIn_GetTeams() { return sTeams; }

GameTeam* HomeTeam = &sTeams[1];
GameTeam* VisitorTeam = &sTeams[0];
GameTeam* BattingTeam = &sTeams[0];
GameTeam* FieldingTeam = &sTeams[1];

i32 Wind_Init(i32 state, GameSettings*) {
  StandIn_Log("Wind_Init", state);
  return 0;
}
void Team_ApplySubstitution(GameTeam* team, i32 position) {
  StandIn_Log("Team_ApplySubstitution", team->side, position);
}
void Team_ApplySwap(i32 kind, GameTeam* team, i32 position) {
  StandIn_Log("Team_ApplySwap", kind, team->side, position);
}
i32 Team_GetBattingOrderIndex(const GameTeam* team) { return team->battingOrderIndex; }
i32 Player_GetLineupPosition(const Player* player) { return player->lineupPosition; }

void Game_StandInSetBatting(i32 homeBats, i32 battingOrderIndex) {
  BattingTeam = homeBats ? HomeTeam : VisitorTeam;
  FieldingTeam = homeBats ? VisitorTeam : HomeTeam;
  BattingTeam->battingOrderIndex = battingOrderIndex;
}
Player* Player_StandInGet(i32 lineupPosition) {
  sPlayer.lineupPosition = lineupPosition;
  return &sPlayer;
}
