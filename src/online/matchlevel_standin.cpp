// Stand-ins until the online records exist: the match's level (0, an
// exhibition lobby's, at program start; tests set it), the signed-in user's
// name from the account form and the opponent's from the lobby's users.
#include <cstring>

#include "online/flow.h"
#include "online/http/account.h"
#include "online/online.h"
#include "online/session.h"

namespace {
int sLevel = 0;
}  // namespace

int OnlineStats_IsUnranked() { return sLevel == 0; }

const char* Online_GetUserName() {
  const char* name = Account_GetUserName();
  return name && name[0] ? name : nullptr;
}

const char* Online_GetOpponentName() {
  const char* name = Online_FindUser(Online_GetOpponentId());
  return name && name[0] ? name : nullptr;
}

void OnlineStats_StandInSetLevel(int level) { sLevel = level; }
