// Stand-in declarations until the injury questions exist.
#pragma once

#include "league/playerrecord.h"

// The player the open injury question is about.
void Injury_SetPromptPlayer(PlayerRecord* player);
PlayerRecord* Injury_GetPromptPlayer();
// The self-managed injury question (a dialog box's answer callback on
// "Franchise_SelfManageInjury_Dialog").
int Injury_SelfManageCallback(int event, int value, char* text);
