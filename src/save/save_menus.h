// The save and load screens as the front end's chain asks them.
#pragma once

#include "frontend/movie.h"

void* SaveGame_MenuHandler(const ScreenMessage& message);

// The steps the online menus share with the save screens: the screen first
// shown, its start, a frame, and the save button (damaged saves not
// refused).
void SaveGame_OnlineScreenFirstShown();
void SaveGame_OnlineScreenStart(const ScreenMessage& message);
void SaveGame_OnlineScreenFrame();
void SaveGame_OnlineSavePressed();
