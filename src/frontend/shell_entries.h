// Chain entries of the front end's later screens (the main menus, Ziv
// Azuz's menus) and the pictures the shell draws.
#pragma once

#include "frontend/movie.h"

void* Shell_MainMenuHandler(const ScreenMessage& message);
void* Duel_FrontEndHandler(const ScreenMessage& message);
// Draws a player's portrait into the object.
void Shell_DrawPlayerPortrait(FlashRtcObject* object, const void* player);
// Draws a team's icon (the team index) into the object.
void Shell_DrawTeamIcon(i32 icon, FlashRtcObject* object);
// Draws the controller picture into the object, fading it in by a quarter
// a draw. -> 1 once it is fully shown.
int Shell_DrawControllerPicture(FlashRtcObject* object);
