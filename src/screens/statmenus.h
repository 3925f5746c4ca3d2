// The league statistics menus (standings, leaders, team and player
// statistics, post-season player statistics) and the two box-score pages:
// each is one list view in slot 0, driven by the pad. The box-score pages'
// entry of the handler chain is BoxScore_MenuHandler (screen_handlers.h).
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// 1 while the leaders show hitters, 0 pitchers; the leaders lists read it.
int Leaders_IsBatting();
// The statistics menus' messages (answered through SetupScreens_MenuHandler)
// -> the reply, null when not theirs.
void* StatMenus_MenuHandler(const ScreenMessage& message);
// The leaders' categories: the length of the category list the toggle
// shows.
i32 Leaders_CategoryCount();
// The menus' words back at their start-up values.
void StatMenus_ResetState();
