// Stand-ins for the computer players' decisions until they exist: the
// cut-off base is none; the defensive replacements are logged.
#include "base/standin_log.h"
#include "play/ai.h"
#include "play/play.h"
#include "play/roles.h"

i32 AI_GetCutoffBase() { return 0; }
void AI_ClearCutoffBase() { StandIn_Log("AI_ClearCutoffBase"); }
void AI_MakeDefensiveReplacements() { StandIn_Log("AI_MakeDefensiveReplacements"); }
