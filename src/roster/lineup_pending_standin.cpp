// Stand-in for the lineup's pending substitution request after an injury,
// until the injury follow-up exists: none waits.
#include "roster/lineup.h"

i32 Lineup_GetPendingSubstitution() { return -1; }
