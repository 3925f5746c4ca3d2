// What the player editor's two files share: the pages' flows, the commit
// and the rating pages' entry.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"
#include "screens/editpreview.h"

struct PlayerRecord;

// The create flow's pages (an entry of the created-player table) or the
// edit flow's (a league player).
bool EditPlayer_IsCreatePage(u16 menu);
bool EditPlayer_IsRatingPage(u16 menu);
// The working copy's pitch repertoire helpers.
i32 EditPlayer_CountPitches(const PlayerRecord* record);
// The commit: derived values, the new player's extras when asked, the
// working copy into the source record, the changed flag; the menu stack is
// unwound by the pages counted and the screen goes back. With markDirty
// the save is marked dirty. menu: the page committing.
void EditPlayer_Commit(u16 menu, bool extras, bool markDirty);
// The page depth's bookkeeping of each page's first and every start.
void EditPlayer_CountPageFirst(i32 pages);
void EditPlayer_CountPageStart();
// The preview's frame step on every editor page.
void EditPlayer_PreviewFrame();
// The rating pages' messages; null for other menus.
void* EditPlayer_RatingPagesHandler(const ScreenMessage& message);
