// Stand-in of the game set-up screens' chain entry: the player card's
// pages, the statistics menus, the situation page, the team select and the
// game options screens answer through their own handlers; until the set-up
// flow goes back to the team select from the exhibition's settings, their
// advance stores the options for the edit side, commits the record and
// starts the game.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "screens/situation.h"
#include "screens/statmenus.h"
#include "screens/teamselect.h"

void* SetupScreens_MenuHandler(const ScreenMessage& m) {
  if (void* reply = CareerCard_PageHandler(m)) return reply;
  if (void* reply = StatMenus_MenuHandler(m)) return reply;
  if (void* reply = Situation_PageHandler(m)) return reply;
  if (m.menu == SYM_TeamSelect1_Menu) return TeamSelect_MenuHandler(m);
  if (m.menu == SYM_Exhibition_Rules_Menu && m.kind == SYM_advanceButton) {
    StandIn_Log("SetupScreens_MenuHandler: the rules start the game");
    Shell_ReadOptionTables(Options_GetScreenState().editSide);
    Shell_CommitGameSetup(0);
    Shell_RequestGameStart(0);
    return Screen_ReplyInt(-1);
  }
  return Options_ScreensHandler(m);
}
