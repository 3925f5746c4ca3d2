// What the batter's files share: the batter in field slot 9 and the
// pitcher's and teams' facts they read.
#pragma once

#include "platform/types.h"

struct Player;
struct PlayerBatter;
struct GameTeam;

// The player in field slot 9 with a batter part, else null.
Player* Batter_GetCurrent();
PlayerBatter* Batter_GetCurrentPart();
// 1 when the pitcher (field slot 0) throws left-handed.
int Batter_PitcherThrowsLeft();
// 1 when the team's control byte says computer.
int Batter_IsComputerTeam(const GameTeam* team);
