// The shell's request for a game: the start kind into the in-game settings
// and the switch to PRE_GAMEINIT.
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "game/game.h"
#include "game/gameblock.h"

namespace {
constexpr i32 START_KIND_DUEL = 3;
constexpr i32 DUEL_MONTH_WORD_VALUE = 6;
}  // namespace

void Shell_RequestGameStart(i32 kind) {
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = kind;
  if (kind == START_KIND_DUEL) settings->word[GAMESETTINGS_WORD_MONTH] = DUEL_MONTH_WORD_VALUE;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_PRE_GAMEINIT);
}
