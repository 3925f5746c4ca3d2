// Stand-ins until the playoffs exist: after a playoff game the menu is the
// main menu; recording a playoff game is logged.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "season/season_shell.h"

i32 Playoffs_AfterGameMenu(int) { return SYM_MainSel_Menu; }
void Playoffs_RecordGame() { StandIn_Log("Playoffs_RecordGame"); }
