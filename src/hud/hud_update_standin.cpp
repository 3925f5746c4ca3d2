// Stand-ins for what the game in progress asks of the HUD and Ziv Azuz,
// until they exist: calls are logged; the pause menu always opens; no
// injury notice is pending (its player none, its kind 0) and Ziv Azuz has
// no state unless a test says so. Film loops, the pause and the online
// end belong to the HUD itself.
#include "base/standin_log.h"
#include "hud/hud.h"

namespace {
// Set by tests only; never saved.
int sInjuryNotice = 0;
Player* sInjuredPlayer = nullptr;
i32 sInjuryKind = 0;
int sDuelOver = 0;
}  // namespace

void HUD_UpdateSportsmanship(f32) { StandIn_Log("HUD_UpdateSportsmanship"); }
int HUD_OpenPauseMenu(i32 slot, i32 flag) {
  StandIn_Log("HUD_OpenPauseMenu", slot, flag);
  return 1;
}
void HUD_ShowPitcherChangeNotice() { StandIn_Log("HUD_ShowPitcherChangeNotice"); }
void HUD_ShowTickerPanel() { StandIn_Log("HUD_ShowTickerPanel"); }
int HUD_IsInjuryNoticePending() { return sInjuryNotice; }
Player* HUD_GetInjuryNoticePlayer() { return sInjuredPlayer; }
i32 HUD_GetInjuryNoticeClass() { return sInjuryKind; }
void Duel_ApplyPendingPitcher() { StandIn_Log("Duel_ApplyPendingPitcher"); }
int Duel_IsSideSwapPending() { return 0; }
int Duel_GetDecisionFlag() { return 0; }
int Duel_IsGameOver() { return sDuelOver; }
int Duel_IsScoreGapDecisive() { return 0; }
void Duel_ResetTurn() { StandIn_Log("Duel_ResetTurn"); }
int Duel_GetSideFlag0() { return 0; }
int Duel_GetSideFlag1() { return 0; }

void HUD_StandInSetInjuryNotice(int pending) { sInjuryNotice = pending; }
void HUD_StandInSetInjuryNoticePlayer(Player* player, i32 kind) {
  sInjuredPlayer = player;
  sInjuryKind = kind;
}
void Duel_StandInSetGameOver(int over) { sDuelOver = over; }
