// Stand-in of the season's information pages until their screens exist:
// the pages' flag is logged.
#include "base/standin_log.h"
#include "season/season_menus.h"

void InfoPages_KeepMenuOnce(i32 flag) { StandIn_Log("InfoPages_KeepMenuOnce", flag); }
