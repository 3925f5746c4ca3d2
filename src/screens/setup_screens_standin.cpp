// Stand-in of the game set-up screens' chain entry until team select
// exists: the advance on team select leads to the exhibition's settings,
// whose advance stores the options, commits the record and starts the game.
// The player card's pages and the game options screens are answered by
// their own handlers.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "screens/situation.h"

void* SetupScreens_MenuHandler(const ScreenMessage& m) {
  if (void* reply = CareerCard_PageHandler(m)) return reply;
  if (void* reply = Situation_PageHandler(m)) return reply;
  if (m.menu == SYM_TeamSelect1_Menu && m.kind == SYM_advanceButton) {
    StandIn_Log("SetupScreens_MenuHandler: team select leads to the rules");
    Screen_GotoMenu(nullptr, SYM_Exhibition_Rules_Menu);
    return Screen_ReplyInt(-1);
  }
  if (m.menu == SYM_Exhibition_Rules_Menu && m.kind == SYM_advanceButton) {
    StandIn_Log("SetupScreens_MenuHandler: the rules start the game");
    Shell_ReadOptionTables(Options_GetScreenState().editSide);
    Shell_CommitGameSetup(0);
    Shell_RequestGameStart(0);
    return Screen_ReplyInt(-1);
  }
  return Options_ScreensHandler(m);
}

// Until team select exists nobody rests: the main menu follows.
i32 Exhibition_AfterGame() {
  StandIn_Log("Exhibition_AfterGame");
  return SYM_MainSel_Menu;
}
