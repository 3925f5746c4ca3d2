// The mode table: one record per mode, indexed by the mode number. The
// handlers belong to the subsystems that own the modes.
#include "camera/camera.h"
#include "core/appdir.h"
#include "core/gameinit.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "hud/hud.h"
#include "render/render.h"

namespace {

// Adapters where an owner's handler has a shorter signature than its slot.
int LoadingMovieUpdate(u32, u8, f32 dt) { return Screen_Update(dt); }
// The director passes step, mode and dt to each update slot; these adapters drop the first two and
// hand on the handler's own result.
int TitleUpdate(u32, u8, f32 dt) { return Title_Update(dt); }
int ShellUpdate(u32, u8, f32 dt) { return Shell_Update(dt); }
// Reports 1 on each step whatever the swipe does, where a mode with a null update slot would
// report 0.
int SwipeUpdate(u32, u8, f32 dt) {
  Swipe_ModeUpdate(dt);
  return 1;
}

}  // namespace

// Short names for the shared handlers keep each table row on one line. They expand to plain
// function names, so a row stores the same pointer as if it were written out.
#define IN AppDir_DefaultInput
#define FLIP AppDir_FlipOnly
#define GAME_RENDER GameRender_ModeRender

// Rows are found by position alone, so their order must follow the mode numbers; the name is used
// for the trace text and must fit 31 characters plus the terminator. A null slot is skipped, and
// NULL and QUIT, with no input handler, do not poll the pads or keyboard. Enter and exit belong to
// the mode, not to a pair of modes: going from LASTPITCH to TRAXA runs Traxa_ExitMode and then
// Traxa_EnterMode, while the way back runs only the enter. Between GAME and PAUSE neither slot is
// filled, so the switch itself calls no mode handler in either direction.
const AppMode gAppModes[APPDIR_MODE_COUNT] = {
  //  name                           res enter                   input update                   render          exit
  {"APPDIR_MODE_NULL",                0, nullptr,                nullptr, nullptr,              FLIP,           nullptr},             // APPDIR_MODE_NULL
  {"APPDIR_MODE_LOADINGMOVIE",        0, LoadingMovie_Enter,     IN, LoadingMovieUpdate,        Shell_Render,   nullptr},             // APPDIR_MODE_LOADINGMOVIE
  {"APPDIR_MODE_TITLE",               0, Title_Enter,            IN, TitleUpdate,               Shell_Render,   Title_Exit},          // APPDIR_MODE_TITLE
  {"APPDIR_MODE_SHELLDMV_ATTRACT",    0, Shell_EnterAttract,     IN, ShellUpdate,               FLIP,           nullptr},             // APPDIR_MODE_SHELLDMV_ATTRACT
  {"APPDIR_MODE_SHELLDMV",            0, nullptr,                IN, ShellUpdate,               Shell_Render,   Shell_Exit},          // APPDIR_MODE_SHELLDMV
  {"APPDIR_MODE_PRE_GAMEINIT",        0, nullptr,                IN, PreGameInit_Update,        FLIP,           nullptr},             // APPDIR_MODE_PRE_GAMEINIT
  {"APPDIR_MODE_GAMEINIT",            0, GameInit_Enter,         IN, GameInit_Update,           GameInit_Render, GameInit_Exit},      // APPDIR_MODE_GAMEINIT
  {"APPDIR_MODE_GAME",                0, nullptr,                IN, Game_Step,                 GAME_RENDER,    nullptr},             // APPDIR_MODE_GAME
  {"APPDIR_MODE_SLOMO",               0, nullptr,                IN, Game_StepSlowMotion,       GAME_RENDER,    nullptr},             // APPDIR_MODE_SLOMO
  {"APPDIR_MODE_CUTSCENE2",           0, nullptr,                IN, Game_Step,                 GAME_RENDER,    Cutscene_ExitMode},   // APPDIR_MODE_CUTSCENE2
  {"APPDIR_MODE_ACTIONREPLAY",        0, Replay_EnterMode,       IN, ActionReplay_UpdateMode,   GAME_RENDER,    nullptr},             // APPDIR_MODE_ACTIONREPLAY
  {"APPDIR_MODE_PAUSE",               0, nullptr,                IN, Pause_UpdateMode,          GAME_RENDER,    nullptr},             // APPDIR_MODE_PAUSE
  {"APPDIR_MODE_INSTANTREPLAY2",      0, Replay_EnterMode,       IN, Replay_UpdateMode,         GAME_RENDER,    Replay_ExitMode},     // APPDIR_MODE_INSTANTREPLAY2
  {"APPDIR_MODE_SWIPE",               0, nullptr,                IN, SwipeUpdate,               GAME_RENDER,    nullptr},             // APPDIR_MODE_SWIPE
  {"APPDIR_MODE_LASTPITCH",           0, Traxa_EnterMode,        IN, Traxa_UpdateMode,          GAME_RENDER,    Traxa_ExitMode},      // APPDIR_MODE_LASTPITCH
  {"APPDIR_MODE_TRAXA",               0, Traxa_EnterMode,        IN, Traxa_UpdateMode,          GAME_RENDER,    nullptr},             // APPDIR_MODE_TRAXA
  {"APPDIR_MODE_GAMETOSHELL",         0, GameToShell_Enter,      IN, GameToShell_Update,        FLIP,           GameToShell_Exit},    // APPDIR_MODE_GAMETOSHELL
  {"APPDIR_MODE_CUTSCENE_EDITOR",     0, nullptr,                IN, nullptr,                   GAME_RENDER,    nullptr},             // APPDIR_MODE_CUTSCENE_EDITOR
  {"APPDIR_MODE_QUIT",                0, nullptr,                nullptr, AppDir_QuitUpdate,    FLIP,           nullptr},             // APPDIR_MODE_QUIT
};
static_assert(sizeof(gAppModes) / sizeof(gAppModes[0]) == APPDIR_MODE_COUNT);
