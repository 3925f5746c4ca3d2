// The end of an online game: both consoles agree the game is over, the
// lobby is told, the result is accounted and uploaded in two steps. Every
// wait has a limit so a peer or a server that never answers cannot hold
// the game for ever.
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "online/online.h"
#include "online/online_start.h"
#include "platform/sys.h"

namespace {

constexpr f32 UPLOAD_LIMIT = 30.0f;  // s per step

void GiveUp(i32 state) {
  Sys_Warnf("hud: online result upload gave up in state %d\n", static_cast<int>(state));
  StatsServer_Reset();
  gHudWords.onlineEnd = 5;
}

}  // namespace

void HUD_UpdateOnlineEnd(f32 dt) {
  f32* timer = gHudWords.onlineTimer;
  switch (gHudWords.onlineEnd) {
    case 1:
      Link_SetSyncFlag(1);
      Online_SetMatchEnded(1);
      Online_EndVoiceChat();
      Online_LeaveGame();
      Online_LeaveLobby();
      OnlineStats_AccountMatch();
      timer[0] = UPLOAD_LIMIT;
      gHudWords.onlineEnd = 2;
      break;
    case 2:
      if (Link_BothSynced() && Online_HasLeaveReplies()) {
        OnlineStats_UploadResults();
        timer[0] = UPLOAD_LIMIT;
        gHudWords.onlineEnd = 3;
        break;
      }
      timer[0] -= dt;
      if (timer[0] < 0.0f) GiveUp(2);
      break;
    case 3:
      timer[0] -= dt;
      if (OnlineStats_PollUpload()) {
        StatsServer_Reset();
        OnlineStats_UploadStats();
        timer[1] = UPLOAD_LIMIT;
        gHudWords.onlineEnd = 4;
      } else if (timer[0] < 0.0f) {
        GiveUp(3);
      }
      break;
    case 4:
      timer[1] -= dt;
      if (OnlineStats_PollUpload()) {
        StatsServer_Reset();
        gHudWords.onlineEnd = 5;
      } else if (timer[1] < 0.0f) {
        GiveUp(4);
      }
      break;
    default:  // 0 idle, 5 final
      break;
  }
}
