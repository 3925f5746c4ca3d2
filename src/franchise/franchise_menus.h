// What the season's menus ask of the franchise and the general manager's
// career: the screens handed whole (the amateur draft), the job search's
// available clubs and the season profile's values.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// Screen handlers: (message) -> the reply, null when not answered.
void* Draft_MenuHandler(const ScreenMessage& message);        // Season_Draft_Menu
void* Draft_UserMenuHandler(const ScreenMessage& message);    // Season_UserDraft_Menu
void* Draft_RosterMenuHandler(const ScreenMessage& message);  // Season_Draft_Roster_Menu
// 1 when the career's availability words list the club (0-29) as one the
// general manager may take.
int GMCareer_IsTeamAvailable(i32 team);
// The season profile's value of row 0-17 for a season (-1 the whole
// career), and the season the profile page shows (-1 the career).
i32 GMCareer_GetProfileValue(i32 row, i32 season);
i32 GMCareer_GetShownSeason();
