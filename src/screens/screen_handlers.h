// The set-up, roster and statistics screens as the front end's dispatcher,
// its small handlers and the overlay's pause chain ask them.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"
#include "screens/listview.h"

// Chain entries: (message) -> the answer, null when not their own.
void* BoxScore_MenuHandler(const ScreenMessage& message);
void* SetupScreens_MenuHandler(const ScreenMessage& message);
void* RosterEdit_MenuHandler(const ScreenMessage& message);
void* SubScreen_MessageHandler(const ScreenMessage& message);
void* Profile_ScreenHandler(const ScreenMessage& message);
void* EditPlayer_MenuHandler(const ScreenMessage& message);
void* ListView_InGameDispatcher(const ScreenMessage& message);
void* TeamSelect_MenuHandler(const ScreenMessage& message);
void* CareerGraph_MenuHandler(const ScreenMessage& message);

// The in-game substitution screens: the substitution state opened for a
// side (0/1, or 255 for the side-by-side pass) with the designated-hitter
// word, the no-menu flag and the extra word -> the menu to show, 0 none
// (screens/subscreen.h); the pre-game lineup screen's pads set again after
// a controller came back.
u16 SubScreen_Open(i32 side, i32 designatedHitter, i32 noMenu, i32 extra);
void SubScreen_SetPregamePads();
// The "Game Difficulty" preset applied to the gameplay options.
void Options_ApplyDifficultyPreset(i32 difficulty);

// List views: the item at a visible row of a slot (null none), the cursor
// row (a move by 0), the focused slot (0 or 1) and the list messages.
// A cell's text written into out (at most capacity bytes, terminated) ->
// out, null when the slot's list has no text callback (out is then empty).
char* ListView_FormatCell(char* out, i32 capacity, i32 slot, u16 field);
void* ListView_HandleCursorMessages(const ScreenMessage& message);
void* ListView_HandleColumnBar(const ScreenMessage& message);
void* ListView_HandleScrollArrows(const ScreenMessage& message);
// A sprite or film-loop request for a mark sprite: moved down to the
// slot's first marked row (slot 1 while the trade focus is on it) and
// shown -> the reply, or null when that row is above the visible rows or
// nothing is marked.
void* ListView_PositionMarkSprite(i32 slot, const ScreenMessage& message);
// The pending restore of the list states (ListView_RequestPopState):
// taken and cleared -> 1 when one was pending.
i32 ListView_TakePopRequest();

// The player card's player.
void CareerCard_SetPlayer(const void* player);
const void* CareerCard_GetPlayer();
// After an exhibition (game modes 2 and 7): the teams rest; -> the menu
// that follows.
i32 Exhibition_AfterGame();
