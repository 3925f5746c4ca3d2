// Stand-in of the game set-up screens' chain entry until team select
// exists: the advance on team select commits the record as it stands and
// starts the game; nothing else is answered.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell_start.h"
#include "screens/screen_handlers.h"

void* SetupScreens_MenuHandler(const ScreenMessage& m) {
  if (m.menu != SYM_TeamSelect1_Menu || m.kind != SYM_advanceButton) return nullptr;
  StandIn_Log("SetupScreens_MenuHandler: team select starts the game");
  Shell_CommitGameSetup(0);
  Shell_RequestGameStart(0);
  return Screen_ReplyInt(-1);
}

// Until team select exists nobody rests: the main menu follows.
i32 Exhibition_AfterGame() {
  StandIn_Log("Exhibition_AfterGame");
  return SYM_MainSel_Menu;
}
