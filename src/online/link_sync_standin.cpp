#include "base/standin_log.h"
#include "online/online_start.h"

// Stand-ins until the end of an online match exists: the voice chat's end
// is logged, the session ends with the game, and the result report answers
// 1 (sent).
void Online_EndVoiceChat() { StandIn_Log("Online_EndVoiceChat"); }
int Online_GetEndSessionFlag() { return 1; }
int Online_ReportGameResult() {
  StandIn_Log("Online_ReportGameResult");
  return 1;
}
