// Stand-ins until the career's screens, its refresh and the draft exist:
// detaching and the refresh mark are logged.
#include "base/standin_log.h"
#include "franchise/career_shell.h"

void GMCareer_MarkRefresh() { StandIn_Log("GMCareer_MarkRefresh"); }
void GMCareer_DetachScreens() { StandIn_Log("GMCareer_DetachScreens"); }
void Draft_Detach() { StandIn_Log("Draft_Detach"); }
