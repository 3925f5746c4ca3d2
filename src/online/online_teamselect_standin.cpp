// Stand-in until the online match exists (game mode 6 cannot be entered
// yet): the match word is clear, the dialogs
// do nothing and the cancel answer is logged.
#include "base/standin_log.h"
#include "online/online_teamselect.h"

int Online_IsMatchWordClear() { return 1; }

void OnlineMatchDialogs() {}

int Online_CancelAnswer(int event, int value, char*) {
  StandIn_Log("Online_CancelAnswer", event, value);
  return 0;
}
