// Test controls of the commentary's stand-ins (not features): the answer a
// stand-in gives by its operation's name (0 unless set). Calls are logged
// in base/standin_log.h with a player logged as his lineup position (-1
// none).
#pragma once

#include "platform/types.h"

void CommentStandIn_SetAnswer(const char* name, i32 value);
void CommentStandIn_ClearAnswers();
i32 CommentStandIn_GetAnswer(const char* name);
