// Stand-ins of the season's chain entries until its screens exist: the list
// chain asks the scroll bars' thumbs, then walks the lists' handlers; the
// franchise pages pass their messages to the career graph; the prompt
// answers nothing; the information pages' flag is logged.
#include "base/standin_log.h"
#include "frontend/optlist.h"
#include "screens/screen_handlers.h"
#include "season/season_menus.h"

// The front end's list chain: the scroll bars' thumbs, then the lists' own
// handlers (cursor, column bar, scroll arrows) and the pending restore; the
// franchise pages' sort on the right thumb joins it with those pages.
void* ListChain_Handler(const ScreenMessage& message) {
  if (void* reply = Shell_ScrollBarHandler(message)) return reply;
  return ListView_InGameDispatcher(message);
}
// The franchise pages pass their messages to the career graph.
void* Franchise_MenuHandler(const ScreenMessage& message) { return CareerGraph_MenuHandler(message); }
void* Playoffs_PromptHandler(const ScreenMessage&) { return nullptr; }
void InfoPages_KeepMenuOnce(i32 flag) { StandIn_Log("InfoPages_KeepMenuOnce", flag); }
