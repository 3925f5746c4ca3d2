// The overlay's test log (VARDLE_TEST_HUD_LOG=FILE): one line for each
// step at whose end the overlay shows something else than at the last
// line's: the menu, both runs texts, the inning text, the count line, the
// banner and the scoreboard's, banner's and swing line's loop states, the
// information panels' loop states (and on the team set-up page its title),
// followed by what the game itself holds (the box score's runs and the game
// block's inning, half, balls, strikes and outs), so a test can hold the
// two side by side. Nothing is written without the hook.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "game/gameblock.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "platform/testhooks.h"

namespace {

constexpr std::size_t kLineBytes = 256;

// Opened at the first line of a run; never saved.
std::FILE* sLog = nullptr;
bool sChecked = false;
char sLast[kLineBytes] = {};

}  // namespace

void HUD_TestLogStep() {
  if (!sChecked) {
    sChecked = true;
    if (const char* path = Host_TestHudLogPath()) sLog = std::fopen(path, "w");
  }
  if (!sLog) return;
  const u16 menu = Screen_GetCurrentMenu();
  const char* menuName = menu ? Flash_GetSymbolName(nullptr, menu) : nullptr;
  char shown[kLineBytes];
  std::snprintf(shown, sizeof shown, "menu %s runs %s-%s inning \"%s\" count \"%s\" banner \"%s\" loops %d %d %d",
                menuName ? menuName : "-", gHudText.visitorRunsText, gHudText.homeRunsText, gHudText.inning,
                gHudText.countLine, gHud.banner ? gHud.banner : "", static_cast<int>(FilmLoop_GetState(10)),
                static_cast<int>(FilmLoop_GetState(14)), static_cast<int>(FilmLoop_GetState(16)));
  // The panels' loops: intro banner (1), pitcher plates (2, 3), player
  // plates (4, 5), line score (6), player of the game (13).
  {
    const std::size_t n = std::strlen(shown);
    std::snprintf(shown + n, sizeof shown - n, " panels %d %d %d %d %d %d %d", static_cast<int>(FilmLoop_GetState(1)),
                  static_cast<int>(FilmLoop_GetState(2)), static_cast<int>(FilmLoop_GetState(3)),
                  static_cast<int>(FilmLoop_GetState(4)), static_cast<int>(FilmLoop_GetState(5)),
                  static_cast<int>(FilmLoop_GetState(6)), static_cast<int>(FilmLoop_GetState(13)));
  }
  // The team set-up page names its page too.
  if (menu == SYM_TeamSetup_Menu) {
    const std::size_t n = std::strlen(shown);
    std::snprintf(shown + n, sizeof shown - n, " page \"%s\"", HUD_TeamSetupPageName());
  }
  // The score ticker, while it is up, with what it shows.
  HUD_AppendTickerLog(shown, sizeof shown);
  if (std::strcmp(shown, sLast) == 0) return;
  std::memcpy(sLast, shown, sizeof sLast);
  std::fprintf(sLog, "step %d %s | box %d-%d inning %d%c balls %d strikes %d outs %d\n",
               static_cast<int>(gGame.stepCounter), shown, static_cast<int>(GStats_GetTeamRuns(0)),
               static_cast<int>(GStats_GetTeamRuns(1)), static_cast<int>(gGame.inning), gGame.half ? 'b' : 't',
               static_cast<int>(gGame.balls), static_cast<int>(gGame.strikes), static_cast<int>(gGame.outs));
  std::fflush(sLog);
}
