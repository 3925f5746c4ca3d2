// Stand-ins of the season's chain entries until its screens exist: the list
// sub-chain asks the scroll bars' thumbs and nothing else, the others answer
// nothing; the information pages' flag is logged.
#include "base/standin_log.h"
#include "frontend/optlist.h"
#include "season/season_menus.h"

void* ListChain_Handler(const ScreenMessage& m) { return Shell_ScrollBarHandler(m); }
void* Franchise_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Playoffs_PromptHandler(const ScreenMessage&) { return nullptr; }
void InfoPages_KeepMenuOnce(i32 flag) { StandIn_Log("InfoPages_KeepMenuOnce", flag); }
