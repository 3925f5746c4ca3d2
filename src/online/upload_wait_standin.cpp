// Stand-in until the online wait screens exist: the league-result upload's
// wait logs its events and closes at once.
#include "base/standin_log.h"
#include "frontend/frontend.h"
#include "online/online_matchflags.h"

int OnlineWait_UploadLeagueResult(int event, int value, char*) {
  StandIn_Log("OnlineWait_UploadLeagueResult", event, value);
  if (event == 1) DMV_CloseDialog();
  return 0;
}
