#include "base/standin_log.h"
#include "game/game.h"

// Stand-ins until the game state exists: two empty sides, the visitors at
// bat; the game set-up and the wind are done at once; every call is logged.
struct GameTeam {
  i32 side;
  i32 battingOrderIndex;
};
struct Player {
  i32 lineupPosition;
};

namespace {
GameTeam sTeams[2] = {{0, 0}, {1, 0}};
Player sPlayer = {0};
i32 sActive = 0;
i32 sKeepCount = 0;
}  // namespace

GameTeam* HomeTeam = &sTeams[1];
GameTeam* VisitorTeam = &sTeams[0];
GameTeam* BattingTeam = &sTeams[0];
GameTeam* FieldingTeam = &sTeams[1];

void Game_SeedRandom(i32 seed) { StandIn_Log("Game_SeedRandom", seed); }
i32 Game_SetupStep(GameSettings*, GameOptions*, i32 step) {
  StandIn_Log("Game_SetupStep", step);
  return 0;
}
i32 Wind_Init(i32 state, GameSettings*) {
  StandIn_Log("Wind_Init", state);
  return 0;
}
void Game_SetActive(i32 flag) { sActive = flag; }
i32 Game_IsActive() { return sActive; }
void Game_SetKeepCount(i32 flag) { sKeepCount = flag; }
i32 Game_GetKeepCount() { return sKeepCount; }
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
