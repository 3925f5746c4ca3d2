// Stand-in until the option vocabulary exists: the difficulty preset is
// logged.
#include "base/standin_log.h"
#include "screens/screen_handlers.h"

void Options_ApplyDifficultyPreset(i32 difficulty) { StandIn_Log("Options_ApplyDifficultyPreset", difficulty); }
