#include "base/event.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "game/game.h"
#include "hud/hud.h"
#include "league/gstats.h"

// Stand-ins until the HUD exists. The game start does the least that keeps
// the program going: play state 1, the opening cut-scene and event 14; the
// box score's player lines that the pre-game substitution pass would end
// with, so that real play books runs, hits and outs to someone.
void HUD_StartGame() {
  StandIn_Log("HUD_StartGame");
  GStats_EnsurePlayerLines();
  Game_RequestPlayState(PLAYSTATE_HALF_START);
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
  Cutscene_SetPending(1);  // the opening
  Event_Post(EVT_GAMEINIT_DONE, 0, 0);
}
