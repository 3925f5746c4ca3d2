// The save and load screens as the front end's chain asks them.
#pragma once

#include "frontend/movie.h"

void* SaveGame_MenuHandler(const ScreenMessage& message);
