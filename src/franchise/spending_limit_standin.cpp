// Stand-in until the owner's goals and temper exist: the owner sets no
// limit of his own (a test may set one).
#include <limits>

#include "franchise/spending_limit.h"
#include "franchise/spending_limit_standin.h"

namespace {
i32 sLimit = std::numeric_limits<i32>::max();
}

i32 GMCareer_GetSpendingLimit() { return sLimit; }
void GMCareer_StandInSetSpendingLimit(i32 limit) { sLimit = limit; }
