// The season's screens as the front end's chain asks them.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"
#include "season/info_pages.h"

// Chain entries: (message) -> the answer, null when not their own.
void* Franchise_MenuHandler(const ScreenMessage& message);
void* Playoffs_PromptHandler(const ScreenMessage& message);
// The information pages keep their menu-stack entry once.
void InfoPages_KeepMenuOnce(i32 flag);
// Test control of the stand-in: the tournament lineup screens build their
// lists afresh at their next start, as after their Back button.
void Season_StandInReopenLineupScreens();
