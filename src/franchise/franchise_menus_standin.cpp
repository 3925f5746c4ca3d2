// Stand-ins of the franchise's screens the season's menus hand on to, until
// they exist: the draft screens answer nothing, the
// minor-league draft's box closes at once, every club is available and the
// profile's values are 0.
#include "franchise/franchise_menus.h"

#include <cstdio>

#include "frontend/frontend.h"

void* Draft_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Draft_UserMenuHandler(const ScreenMessage&) { return nullptr; }
void* Draft_RosterMenuHandler(const ScreenMessage&) { return nullptr; }
// The box shows its text and closes on its first shown frame, drafting
// nobody.
int Draft_MinorDraftTask(int event, int, char* text) {
  if (event == 4 && text) std::snprintf(text, 64, "Drafting the minor league players!");
  if (event == 2 && DMV_IsDialogShown()) DMV_CloseDialog();
  return 0;
}
int GMCareer_IsTeamAvailable(i32 team) { return team >= 0 && team < 30; }
i32 GMCareer_GetProfileValue(i32, i32) { return 0; }
i32 GMCareer_GetShownSeason() { return -1; }
