// The test hook's statistic panel: at its step the overlay puts the panel
// up once, through its own entry (the cut-scene cue of the player of the game or
// of the pitcher's final line, or a tip), so a test can take its picture
// in a game that would reach it only at its end or by chance.
#include "base/event.h"
#include "game/gameblock.h"
#include "hud/hud_local.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

enum TestPanel : int { TEST_PANEL_NONE, TEST_PANEL_POG, TEST_PANEL_RANKS, TEST_PANEL_LEADERS, TEST_PANEL_FINAL };

constexpr u32 CUE_PLAYER_OF_THE_GAME = 4;
constexpr u32 CUE_FINAL_LINE = 65;
constexpr i32 TIP_FIELDING_RANKS = 1;
constexpr i32 TIP_AL_HITTING_LEADERS = 2;

void Cue(u32 id) {
  EventMessage message{};
  message.b = id;
  HUD_OnCutsceneCue(&message);
}

}  // namespace

void HUD_UpdateTestPanel() {
  static const int panel = Host_TestHudPanel();
  static const int step = Host_TestHudPanelStep();
  static bool posted = false;
  if (panel == TEST_PANEL_NONE || step <= 0 || posted || gGame.stepCounter < step) return;
  posted = true;
  Sys_Printf("hud: test panel %d at step %d\n", panel, static_cast<int>(gGame.stepCounter));
  switch (panel) {
    case TEST_PANEL_POG: Cue(CUE_PLAYER_OF_THE_GAME); break;
    case TEST_PANEL_RANKS: HUD_ShowTip(TIP_FIELDING_RANKS); break;
    case TEST_PANEL_LEADERS: HUD_ShowTip(TIP_AL_HITTING_LEADERS); break;
    case TEST_PANEL_FINAL: Cue(CUE_FINAL_LINE); break;
    default: break;
  }
}
