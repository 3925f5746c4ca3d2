// Stand-ins until the season's menus and the playoffs exist: after a game
// both go back to the main menu; recording a playoff game is logged.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "season/season_shell.h"

i32 Season_AfterGameMenu(int) { return SYM_MainSel_Menu; }
i32 Playoffs_AfterGameMenu(int) { return SYM_MainSel_Menu; }
void Playoffs_RecordGame() { StandIn_Log("Playoffs_RecordGame"); }
