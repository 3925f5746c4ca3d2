// Stand-ins until the game block keeps the pause's words: the team-input
// hold is logged; no view path sets the replay/cut-scene mode word yet (0).
#include "base/standin_log.h"
#include "game/game.h"

void Game_SetTeamInputHold(i32 flag) { StandIn_Log("Game_SetTeamInputHold", flag); }
i32 Game_GetLastModeWord() { return 0; }
