// Stand-ins for what the end of an online game asks of the lobby, the
// statistics server and the match, until they exist: requests are logged,
// replies arrive at once, uploads finish at once, and the match words are
// plain words. Tests steer them with the
// controls below. Cleared at program start; never saved.
#include "base/standin_log.h"
#include "online/online.h"

namespace {
int sUploadDone = 1;
int sLocalWon = 0;
int sLocalLost = 0;
int sMatchEnded = 0;
}  // namespace

void OnlineStats_AccountMatch() { StandIn_Log("OnlineStats_AccountMatch"); }
void OnlineStats_UploadResults() { StandIn_Log("OnlineStats_UploadResults"); }
void OnlineStats_UploadStats() { StandIn_Log("OnlineStats_UploadStats"); }
int OnlineStats_PollUpload() { return sUploadDone; }
void StatsServer_Reset() { StandIn_Log("StatsServer_Reset"); }
int Online_GetLocalWon() { return sLocalWon; }
int Online_GetLocalLost() { return sLocalLost; }
void Online_SetLocalWon(int flag) { sLocalWon = flag; }
void Online_SetLocalLost(int flag) { sLocalLost = flag; }
void Online_SetMatchEnded(int flag) { sMatchEnded = flag; }
int Online_GetMatchEnded() { return sMatchEnded; }

void Online_StandInSetEnd(int uploadDone) {
  sUploadDone = uploadDone;
}
void Online_StandInSetResult(int localWon, int localLost) {
  sLocalWon = localWon;
  sLocalLost = localLost;
}
