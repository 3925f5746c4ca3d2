// The overlay's pause chain: while the game is paused or outside the GAME
// mode the pause pages, settings pages, list views and substitution
// screens answer the overlay's messages; the first answer wins.
#include "core/appdir.h"
#include "frontend/shell.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "screens/screen_handlers.h"

namespace {

const ScreenHostHandler kPauseChain[HUD_PAUSE_CHAIN_COUNT + 1] = {
    ListView_InGameDispatcher,   // the in-game list views
    OptList_MenuHandler,         // option lists
    Shell_ScrollBackgroundStrips,
    TeamSelect_MenuHandler,
    SetupScreens_MenuHandler,    // the game settings pages
    CareerGraph_MenuHandler,     // the career card's graph
    Shell_OpenPlayerCard,        // the shell's list menus
    Shell_ControllerMenuHandler, // the shell's controller-layout frames
    Shell_MatchupScreenHandler,  // the loading screen's matchup
    Shell_PlayMenuSounds,
    HUD_PauseMenuHandler,        // the pause pages
    SubScreen_MessageHandler,    // lineups and the pitching staff
    nullptr,
};

}  // namespace

const ScreenHostHandler* HUD_GetPauseChain() { return kPauseChain; }

int HUD_PauseChainAsked() {
  return gGame.paused || gAppDirector.current != APPDIR_MODE_GAME ? 1 : 0;
}

void* HUD_WalkPauseChain(const ScreenMessage& m) {
  for (const ScreenHostHandler* h = kPauseChain; *h; ++h)
    if (void* answer = (*h)(m)) return answer;
  return nullptr;
}
