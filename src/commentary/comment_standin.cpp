#include "base/standin_log.h"
#include "commentary/commentary.h"

// Stand-in until the commentary exists: nothing is spoken.
void Comment_Reset(int flag) { StandIn_Log("Comment_Reset", flag); }
