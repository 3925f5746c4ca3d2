// Stand-in for the cut-scene player until it exists: a pending scene
// starts and finishes at once, as a scene without a script does. Scene 1
// (the opening) goes on to play state 2, scene 4 (the end of the game)
// back to the front end, any other to play state 8; then the GAME mode.
// The half-inning's end, chosen between plays once the half is over, ends
// as it is chosen: play state 3.
#include "base/standin_log.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "core/gameinit.h"
#include "game/game.h"
#include "game/gameblock.h"

namespace {
constexpr i32 SCENE_OPENING = 1;
constexpr i32 SCENE_GAME_OVER = 4;
// The stand-in player's state: cleared by Cutscene_Init and tests; never
// saved.
struct CutsceneStandIn {
  int playing;
  i32 pending;
  i32 lastEnded;
  int skip;
  u8 presentationMode;
  int halfOver;
};
CutsceneStandIn s;
}  // namespace

void Cutscene_Init() {
  StandIn_Log("Cutscene_Init");
  s = CutsceneStandIn{};
}
void Cutscene_SetPending(i32 scene) {
  StandIn_Log("Cutscene_SetPending", scene);
  s.pending = scene;
}
void Cutscene_ClearPending() {
  StandIn_Log("Cutscene_ClearPending");
  s.pending = 0;
}
void Cutscene_StartPending() {
  StandIn_Log("Cutscene_StartPending", s.pending);
  // The next batter's scene the game waits for in play state 5 (asked for
  // only while presentation is not skipped) ends as it would start: play
  // state 8.
  if (s.pending == 0 && gGame.playState == PLAYSTATE_NEXT_BATTER && gGame.requestedPlayState == 0)
    Game_RequestPlayState(PLAYSTATE_RESET);
  if (s.pending != 0 && AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2)
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
}
void Cutscene_StartScene4() {
  StandIn_Log("Cutscene_StartScene4");
  s.pending = SCENE_GAME_OVER;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
}
void Cutscene_Update() {
  StandIn_Log("Cutscene_Update");
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2) return;
  i32 scene = s.pending;
  s.pending = 0;
  s.skip = 0;
  if (scene != 0) s.lastEnded = scene;
  if (scene == SCENE_GAME_OVER) {
    GameInit_RequestGameToShell();
    return;
  }
  if (scene == SCENE_OPENING) {
    Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);

  } else if (scene != 0) {
    Game_RequestPlayState(PLAYSTATE_RESET);
  }
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
}
void Cutscene_SetHalfOver() {
  StandIn_Log("Cutscene_SetHalfOver");
  s.halfOver = 1;
}
void Cutscene_ResetPitchRecord() { StandIn_Log("Cutscene_ResetPitchRecord"); }
void Cutscene_ChooseIntroduction() { StandIn_Log("Cutscene_ChooseIntroduction"); }
void Cutscene_ChooseInjury() { StandIn_Log("Cutscene_ChooseInjury"); }
void Cutscene_ChooseEndOfPlay() { StandIn_Log("Cutscene_ChooseEndOfPlay"); }
// After the third out the half-inning's end plays; nothing between other
// plays.
void Cutscene_ChooseBetweenPlays() {
  StandIn_Log("Cutscene_ChooseBetweenPlays");
  if (s.halfOver) {
    // The half-inning's scene ends as it is chosen, so the batter's scene
    // between pitches is no longer the last to have ended.
    s.halfOver = 0;
    s.lastEnded = 0;
    Game_RequestPlayState(PLAYSTATE_SCENE_ENDED);
  }
}
int Cutscene_IsPlaying() { return s.playing; }
i32 Cutscene_GetPending() { return s.pending; }
i32 Cutscene_GetLastEnded() { return s.lastEnded; }
void Cutscene_SetSkipFlag() {
  StandIn_Log("Cutscene_SetSkipFlag");
  s.skip = 1;
}
int Cutscene_GetSkipFlag() { return s.skip; }
void Cutscene_ClearPresentationMode() { s.presentationMode = 0; }

void Cutscene_StandInReset() { s = CutsceneStandIn{}; }
void Cutscene_StandInSetPlaying(int playing) { s.playing = playing; }
