// The career statistics graph and what the player card shares with it.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The statistic the graph shows (the card's items); set before it opens.
void CareerGraph_SetItem(i32 item);
i32 CareerGraph_GetItem();
// A bar's height, 2-100: the item's value of season n x 100 / the scale.
i32 CareerGraph_GetBarHeight(i32 item, i32 n, i32 pitcher);
// The graph's seasons, the scale and the first season shown (tests).
i32 CareerGraph_GetSeasons();
i32 CareerGraph_GetScale();
i32 CareerGraph_GetFirstShown();

// The card's side: its pages' handler (a part of the set-up screens'
// handler), the last column-cursor result, its rows loaded when a visit
// of the card asked for them (none for a player made in the game), and
// its state as at start-up (tests).
void* CareerCard_PageHandler(const ScreenMessage& message);
i32 CareerCard_GetColumnWord();
// The card page a trigger or the white button leads to from a page, for
// the card's player (0 none).
u16 CareerCard_NextPage(u16 menu, u16 button);
void CareerCard_LoadPendingRows();
void CareerCard_ResetState();
