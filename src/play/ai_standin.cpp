// Stand-in for the play estimates until the AI exists: nobody has a sure
// play unless a test says so.
#include "play/ai.h"

namespace {
// Set by tests only; never saved.
u8 sPlayingFielder = 0;
}  // namespace

u8 AI_GetPlayingFielderPosition(i32) { return sPlayingFielder; }
void AI_StandInSetPlayingFielderPosition(u8 position) { sPlayingFielder = position; }
