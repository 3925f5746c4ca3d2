// The general manager's screens as the front end's chain asks them.
#pragma once

#include "frontend/movie.h"

void* GMScreens_Handler(const ScreenMessage& message);
