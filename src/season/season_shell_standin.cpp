// Stand-in until the season's menus exist: after a game of a season the
// main menu follows.
#include "frontend/flash_symbol_ids.h"
#include "season/season_shell.h"

i32 Season_AfterGameMenu(int) { return SYM_MainSel_Menu; }
