// Stand-ins until the career's screens and the draft exist: detaching is
// logged.
#include "base/standin_log.h"
#include "franchise/career_shell.h"

void GMCareer_DetachScreens() { StandIn_Log("GMCareer_DetachScreens"); }
void Draft_Detach() { StandIn_Log("Draft_Detach"); }
