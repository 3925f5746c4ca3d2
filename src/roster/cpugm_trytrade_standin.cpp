// Stand-in until the trades between clubs exist: an attempt makes no
// trade (unless a test says it does), involves no user's club and moves
// nobody.
#include "roster/cpugm_trytrade_standin.h"

namespace {
i32 sResult = 0;
i32 sAttempts = 0;
}  // namespace

i32 CpuGM_TryTrade(i32, i32, i32* userInvolved, int) {
  if (userInvolved) *userInvolved = 0;
  ++sAttempts;
  return sResult;
}

void CpuGM_StandInSetTradeResult(i32 made) {
  sResult = made;
  sAttempts = 0;
}

i32 CpuGM_StandInTradeAttempts() { return sAttempts; }
