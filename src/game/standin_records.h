// The stand-in records of the teams and players, until the teams on the
// field exist: shared by the game folder's stand-ins only.
#pragma once

#include "game/gameblock.h"

struct CharBody;

struct GameTeam {
  i32 side;               // 0 or 1: GameTeam 0 or 1
  i32 battingOrderIndex;
  TeamControl* control;   // the side's TeamControl half (set by Team_Init)
  i32 command;            // the side's control command of this step
  i32 selectedPitch;      // -1 none
  i32 initialised;
};
struct Player {
  i32 lineupPosition;
  CharBody* character;
};

GameTeam* StandIn_GetTeams();
