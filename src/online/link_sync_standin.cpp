#include "base/standin_log.h"
#include "online/online.h"
#include "online/online_start.h"

// Stand-ins until the match link exists: the link
// counts as synchronised at once; the result report answers 1 (sent).
namespace {
int sLocalSync = 0;
int sRemoteSync = 0;
int sBothSynced = 1;
int sSharedSeed = 0;
}  // namespace

void Link_SetSyncFlag(int flag) {
  StandIn_Log("Link_SetSyncFlag", flag);
  sLocalSync = flag;
}
int Link_GetLocalSyncFlag() { return sLocalSync; }
int Link_GetRemoteSyncFlag() { return sRemoteSync; }
int Link_BothSynced() { return sBothSynced; }
int Link_GetSharedSeed() { return sSharedSeed; }
void Link_Deactivate() {
  StandIn_Log("Link_Deactivate");
  Link_StandInSet(0, 1, Link_GetRemoteSide());
}
void Online_EndVoiceChat() { StandIn_Log("Online_EndVoiceChat"); }
int Online_GetEndSessionFlag() { return 1; }
int Online_ReportGameResult() {
  StandIn_Log("Online_ReportGameResult");
  return 1;
}
void Link_StandInSetSync(int remoteSync, int bothSynced, int sharedSeed) {
  sRemoteSync = remoteSync;
  sBothSynced = bothSynced;
  sSharedSeed = sharedSeed;
}
