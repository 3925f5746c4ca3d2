// The roster editing screens outside a game: each team's players (and the
// free agents) by pitchers or hitters with three sets of rating columns,
// ratings changed in place, players moved, released, sent down or brought
// up and put on the disabled list, the rosters' summary by team, and the
// player finder. The chain entry RosterEdit_MenuHandler is declared with
// the other screens' in screens/screen_handlers.h.
#pragma once

#include "league/statsdb.h"
#include "platform/types.h"

// Limits of a team's roster the move and the disabled list keep.
inline constexpr i32 ROSTEREDIT_MAX_PER_GROUP = 22;  // pitchers, or hitters, on one team
inline constexpr i32 ROSTEREDIT_SEARCH_BYTES = 23;   // the finder's text, terminator included

// 1 for the roster and player-editor menus (symbol ids 409 to 433), else 0.
i32 RosterEdit_IsRosterMenu(i32 menu);

// The finder: the next league player (team -1 or above) after `previous`
// (null: from the first) whose name, read within its field and upper-cased,
// contains the upper-cased search text, after `skip` matches; null at the
// end. It walks the current view in its order, as the lists do.
StatsSlot* PlayerFinder_NextMatch(StatsSlot* previous, i32 skip);
// Counts the matches once and keeps the count; -> the count.
i32 RosterEdit_CountFoundPlayers();
i32 RosterEdit_GetFoundCount();
// The search text the keyboard edits (ROSTEREDIT_SEARCH_BYTES bytes).
char* RosterEdit_GetSearchText();

// The roster-edited flag: set when a roster file replaced the league's
// players (a restore, a download), cleared when the league was reloaded.
void RosterEdit_SetChanged();
void RosterEdit_ClearChanged();
i32 RosterEdit_HasChanged();

// The quit question of the season and franchise set-up screens (a dialog
// answer function): yes puts the league, season and franchise data back to
// their defaults and goes back a page.
int RosterEdit_QuitAnswer(int event, int value, char* text);
