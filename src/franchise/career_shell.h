// What the front end's shell asks of the general-manager career when a
// game ends and when it leaves a game mode.
#pragma once

#include "platform/types.h"

// The career's screens reload their league data on their next show.
void GMCareer_MarkRefresh();
// Let go of the career's block and of its screens' and the draft's.
void GMCareer_Detach();
void GMCareer_DetachScreens();
void Draft_Detach();
// 0 general-manager career, 1 franchise.
void Franchise_SetKind(int kind);
int Franchise_GetKind();
// The menu after a game of the career.
i32 GMCareer_AfterGameMenu(int played);
