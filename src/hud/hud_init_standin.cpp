#include "base/event.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "hud/hud.h"

// Stand-ins until the HUD exists. The game start does the least that keeps
// the program going: the opening cut-scene's mode and event 14.
i32 Hud_Init(i32 state, GameSettings*) {
  StandIn_Log("Hud_Init", state);
  return 0;
}
int HUD_PauseMenuHandler(void*, int) { return 0; }
void HUD_StartGame() {
  StandIn_Log("HUD_StartGame");
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
  Event_Post(EVT_GAMEINIT_DONE, 0, 0);
}
void HUD_SetReturnedFromGame(int flag) { StandIn_Log("HUD_SetReturnedFromGame", flag); }
void Duel_RegisterListener() { StandIn_Log("Duel_RegisterListener"); }
