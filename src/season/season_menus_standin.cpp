// Stand-ins of the season's chain entries until their screens exist: the
// playoffs' prompt answers nothing; the information pages' flag is logged.
#include "base/standin_log.h"
#include "season/season_menus.h"

void* Playoffs_PromptHandler(const ScreenMessage&) { return nullptr; }
void InfoPages_KeepMenuOnce(i32 flag) { StandIn_Log("InfoPages_KeepMenuOnce", flag); }
