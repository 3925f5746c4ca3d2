// The franchise's and the general manager's menus as the front end's chain
// asks them: the set-up and option pages, the club and job pick, the main,
// end-of-season and off-season menus, the league pages of the franchise,
// and the pages handed whole to their own handlers.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct OptionRow;
struct PlayerRecord;

// The chain's entry: (message) -> the answer, null when not answered.
void* GMCareer_MenuHandler(const ScreenMessage& message);

// The rules pages' option rows (ended by a row without a definition): the
// franchise's 16 rows, or the career's 15 (no "Season Length").
OptionRow* GMCareer_GetRulesRows(u16 menu);
// The franchise's own set-up choices from the rules rows' current values.
void GMCareer_ChoicesFromRulesRows();
// The in-season option rows of Franchise_MngOptions_Menu.
OptionRow* GMCareer_GetInSeasonRows();
// The arrow frame of a player's overall change over a year (-1 for no
// player): 0 for 4 or more ... 4 for -2 or less.
i32 GMCareer_ProgressArrowFrame(const PlayerRecord* player);
i32 GMCareer_ArrowFrameOfChange(i32 change);
