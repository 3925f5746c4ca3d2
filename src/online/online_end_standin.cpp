// Stand-ins for what the end of an online game asks of the lobby, the
// statistics server, until they exist: requests are logged,
// replies arrive at once, uploads finish at once, and the match words are
// plain words. Tests steer them with the
// controls below. Cleared at program start; never saved.
#include "base/standin_log.h"
#include "online/online.h"

namespace {
int sUploadDone = 1;
int sMatchEnded = 0;
}  // namespace

void OnlineStats_AccountMatch() { StandIn_Log("OnlineStats_AccountMatch"); }
void OnlineStats_UploadResults() { StandIn_Log("OnlineStats_UploadResults"); }
void OnlineStats_UploadStats() { StandIn_Log("OnlineStats_UploadStats"); }
int OnlineStats_PollUpload() { return sUploadDone; }
void StatsServer_Reset() { StandIn_Log("StatsServer_Reset"); }
void Online_SetMatchEnded(int flag) { sMatchEnded = flag; }
int Online_GetMatchEnded() { return sMatchEnded; }

void Online_StandInSetEnd(int uploadDone) {
  sUploadDone = uploadDone;
}
