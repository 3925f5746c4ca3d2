// The online screens as the front end's dispatcher asks them.
#pragma once

#include "frontend/movie.h"

void* OnlineMenuEvent(const ScreenMessage& message);
