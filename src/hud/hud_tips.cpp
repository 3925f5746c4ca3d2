// The tips between pitches: now and then, while the batter gets ready, a
// panel of team ranks or league leaders comes up; each of the 62 tips is
// shown once before any repeats.
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "league/statsdb.h"

namespace {

constexpr i32 TIP_STEP = 120;          // steps into play state 9
constexpr i32 TIP_CHANCE = 70;         // in 100
constexpr i32 FIRST_CREATED_TEAM = 30;  // created teams have no league figures
constexpr i32 FIRST_NL_TIP = 32;
constexpr u8 kFirstPicks[] = {0, 1, 2, 3, 4, 29, 30, 31, 32, 33, 34, 59, 60, 61};
constexpr i32 FIRST_PICK_COUNT = sizeof(kFirstPicks);

i32 Draw(i32 line) { return Game_RandomInt("HUD", line); }

i32 PickTip() {
  i32 tip = kFirstPicks[Draw(HUD_DRAW_TIP_PICK) % FIRST_PICK_COUNT];
  if (!gHud.tipShown[tip]) return tip;
  tip = Draw(HUD_DRAW_TIP_RETRY) % HUD_TIP_COUNT;
  for (i32 n = 0; n < HUD_TIP_COUNT; ++n) {
    if (!gHud.tipShown[tip]) return tip;
    tip = (tip + 1) % HUD_TIP_COUNT;
  }
  for (i32& shown : gHud.tipShown) shown = 0;
  return Draw(HUD_DRAW_TIP_AFTER_ALL) % HUD_TIP_COUNT;
}

void ShowTeamRanks() {
  HUD_ShowDisplay(15);
  FilmLoop_RequestState(22, 42);
  HUD_SetLoopGroup10(0);
  HUD_SetLoops7And18(0);
  FilmLoop_Restart(22);
}

void ShowLeaders(i32 tip) {
  const StatField field = static_cast<StatField>(HUD_GetLeaderField(tip));
  const i32 position = HUD_GetLeaderPosition(tip);
  const int league = tip >= FIRST_NL_TIP ? 1 : 0;
  const PlayerRecord* a = StatsDB_FindLeagueLeader(field, position, league, nullptr, nullptr);
  const PlayerRecord* b = a ? StatsDB_FindLeagueLeader(field, position, league, a, nullptr) : nullptr;
  const PlayerRecord* c = b ? StatsDB_FindLeagueLeader(field, position, league, a, b) : nullptr;
  gHud.contenders[0] = a;
  gHud.contenders[1] = b;
  gHud.contenders[2] = c;
  if (!c) return;  // the tip still counts as shown
  HUD_ShowDisplay(16);
  FilmLoop_RequestState(23, 43);
  HUD_SetLoopGroup10(0);
  HUD_SetLoops7And18(0);
  FilmLoop_Restart(23);
}

}  // namespace

void HUD_UpdateTips() {
  if (gGame.playState != PLAYSTATE_BATTER_READY || gGame.framesInState != TIP_STEP) return;
  if (HUD_GameMode() == HUD_MODE_ONLINE) return;
  if (!FilmLoop_IsIdle(22) || !FilmLoop_IsIdle(23)) return;
  if (gHudText.visitorTeam >= FIRST_CREATED_TEAM || gHudText.homeTeam >= FIRST_CREATED_TEAM) return;
  if (Draw(HUD_DRAW_TIP_CHANCE) % 100 >= TIP_CHANCE) return;
  const i32 tip = PickTip();
  gHud.tipShown[tip] = 1;
  HUD_ShowTip(tip);
}

void HUD_ShowTip(i32 tip) {
  gHud.tip = static_cast<u8>(tip);
  if (tip <= 1)
    ShowTeamRanks();
  else
    ShowLeaders(tip);
}
