// Stand-ins for what the game in progress asks of the HUD, until they
// exist: calls are logged; no injury notice is pending (its player none,
// its kind 0) unless a test says so.
#include "base/standin_log.h"
#include "hud/hud.h"

namespace {
// Set by tests only; never saved.
int sInjuryNotice = 0;
Player* sInjuredPlayer = nullptr;
i32 sInjuryKind = 0;
}  // namespace

int HUD_IsInjuryNoticePending() { return sInjuryNotice; }
Player* HUD_GetInjuryNoticePlayer() { return sInjuredPlayer; }
i32 HUD_GetInjuryNoticeClass() { return sInjuryKind; }

void HUD_StandInSetInjuryNotice(int pending) { sInjuryNotice = pending; }
void HUD_StandInSetInjuryNoticePlayer(Player* player, i32 kind) {
  sInjuredPlayer = player;
  sInjuryKind = kind;
}
