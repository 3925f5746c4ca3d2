// Stand-in for the character pass's draw of one figure until the frame
// renderer's character pass exists: the call is logged and draws nothing.
#include "base/standin_log.h"
#include "render/shadow_neighbours.h"

void CharPass_DrawChar(CharBody*, i32 shadowFlag) { StandIn_Log("CharPass_DrawChar", shadowFlag); }
