// Stand-in for the intercept evaluation's first and second choices until
// it exists: the first choice is the play estimates' intercepting fielder,
// the second none unless a test names one.
#include "play/ai.h"
#include "play/pitcher_neighbours.h"
#include "play/pitcher_standin.h"

namespace {
// Set by tests only; never saved.
i32 sSecondary = -1;
}  // namespace

i32 PlayBase_GetPrimaryFielder() { return gAIState.interceptingFielder; }
i32 PlayBase_GetSecondaryFielder() { return sSecondary; }
void PlayBase_StandInSetSecondaryFielder(i32 slot) { sSecondary = slot; }
