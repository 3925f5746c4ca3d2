// Stand-ins until the general-manager career exists: detaching and the
// refresh mark are logged, the kind is a plain word, and after a game the
// main menu follows.
#include "base/standin_log.h"
#include "franchise/career_shell.h"
#include "frontend/flash_symbol_ids.h"

namespace {
int sKind = 0;
}  // namespace

void GMCareer_MarkRefresh() { StandIn_Log("GMCareer_MarkRefresh"); }
void GMCareer_Detach() { StandIn_Log("GMCareer_Detach"); }
void GMCareer_DetachScreens() { StandIn_Log("GMCareer_DetachScreens"); }
void Draft_Detach() { StandIn_Log("Draft_Detach"); }
void Franchise_SetKind(int kind) { sKind = kind; }
int Franchise_GetKind() { return sKind; }
i32 GMCareer_AfterGameMenu(int) { return SYM_MainSel_Menu; }
