// Stand-in until the career's screens exist: detaching is logged.
#include "base/standin_log.h"
#include "franchise/career_shell.h"

void GMCareer_DetachScreens() { StandIn_Log("GMCareer_DetachScreens"); }
