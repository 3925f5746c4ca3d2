// Stand-ins of the franchise's screens the season's menus hand on to, until
// they exist: the draft screens answer nothing, every club is available
// and the profile's values are 0.
#include "franchise/franchise_menus.h"


void* Draft_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Draft_UserMenuHandler(const ScreenMessage&) { return nullptr; }
void* Draft_RosterMenuHandler(const ScreenMessage&) { return nullptr; }
int GMCareer_IsTeamAvailable(i32 team) { return team >= 0 && team < 30; }
i32 GMCareer_GetProfileValue(i32, i32) { return 0; }
i32 GMCareer_GetShownSeason() { return -1; }
