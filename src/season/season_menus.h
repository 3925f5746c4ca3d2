// The season's screens as the front end's chain asks them.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"
#include "season/info_pages.h"
#include "season/playoffs_menus.h"

// Chain entries: (message) -> the answer, null when not their own.
void* Franchise_MenuHandler(const ScreenMessage& message);
