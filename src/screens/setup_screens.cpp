// The set-up screens' chain entry. One entry of the front end's handler
// chain, and of the pause chain, answers the game options screens, the
// situation page, the player card's pages, the statistics menus and the
// team select, so that the same pages work in the front end and in a
// game. Each share answers only the menus it owns and gives null for the
// rest, so the chain goes on.
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "hud/hud_pause.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "screens/situation.h"
#include "screens/statmenus.h"

namespace {

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

bool Online() {
  const u8* record = Pregame_GetSettings();
  return record && record[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_ONLINE;
}

// The shares after the team select, each over its own menus.
constexpr ScreenHostHandler kShares[] = {
    Options_ScreensHandler,  // the options hub, the settings variants, sliders, camera, audio
    Situation_PageHandler,   // Situation_Rules_Menu
    CareerCard_PageHandler,  // the player card's six pages
    StatMenus_MenuHandler,   // standings, leaders, team and player statistics
};

}  // namespace

void* SetupScreens_MenuHandler(const ScreenMessage& m) {
  // The online pause clock, whatever the menu: its film loop shows only in
  // an online game, its text is the pause time left.
  switch (Key(m.kind, m.object)) {
    case Key(SYM_filmLoopInfoRequest, SYM_Timer_Floop): return Online() ? m.reply : nullptr;
    case Key(SYM_stringDataRequest, SYM_Timer_Field): {
      static char text[32];
      HUD_FormatPauseTimer(text, sizeof text);
      return Screen_ReplyText(text);
    }
    default: break;
  }
  // Every message of the team select is that screen's, answered or not.
  if (m.menu == SYM_TeamSelect1_Menu) return TeamSelect_MenuHandler(m);
  for (ScreenHostHandler share : kShares)
    if (void* reply = share(m)) return reply;
  return nullptr;
}
