// The application-mode director: the program is always in exactly one of
// 19 modes; requests are stored and applied at a fixed point of the update
// step, and the current mode's handlers run from the fixed mode table.
#pragma once

#include "platform/types.h"

enum AppModeId : u8 {
  APPDIR_MODE_NULL = 0,
  APPDIR_MODE_LOADINGMOVIE = 1,
  APPDIR_MODE_TITLE = 2,
  APPDIR_MODE_SHELLDMV_ATTRACT = 3,
  APPDIR_MODE_SHELLDMV = 4,
  APPDIR_MODE_PRE_GAMEINIT = 5,
  APPDIR_MODE_GAMEINIT = 6,
  APPDIR_MODE_GAME = 7,
  APPDIR_MODE_SLOMO = 8,
  APPDIR_MODE_CUTSCENE2 = 9,
  APPDIR_MODE_ACTIONREPLAY = 10,
  APPDIR_MODE_PAUSE = 11,
  APPDIR_MODE_INSTANTREPLAY2 = 12,
  APPDIR_MODE_SWIPE = 13,
  APPDIR_MODE_LASTPITCH = 14,
  APPDIR_MODE_TRAXA = 15,
  APPDIR_MODE_GAMETOSHELL = 16,
  APPDIR_MODE_CUTSCENE_EDITOR = 17,
  APPDIR_MODE_QUIT = 18,
  APPDIR_MODE_COUNT = 19,
};

inline constexpr f32 APPDIR_STEP_SECONDS = 0.016666668f;
inline constexpr u32 APPDIR_MARKER = 0xDEADBEEF;

// One record of the mode table (fixed data). Empty handlers are null.
struct AppMode {
  char name[32];
  u32 reserved;
  void (*enter)(u8 mode);
  void (*input)(u32 step, u8 mode, f32 dt);
  int (*update)(u32 step, u8 mode, f32 dt);
  void (*render)(u32 step, u32 frame, u8 mode, f32 dt);
  void (*exit)(u8 mode);
};

// The director: built by its static initialiser; never saved.
struct AppDirector {
  u32 marker;
  u8 current;
  u8 previous;
  u8 requested;  // 0 = no request
  u32 updating;  // 1 while the current mode's update handler runs
  const AppMode* table;
};

extern AppDirector gAppDirector;
extern const AppMode gAppModes[APPDIR_MODE_COUNT];

// Sets the marker, mode NULL, no request, not updating, and the table.
void AppDir_Construct(AppDirector* director, const AppMode* table);
u8 AppDir_GetMode(const AppDirector* director);
u8 AppDir_GetPreviousMode(const AppDirector* director);
u8 AppDir_GetRequestedMode(const AppDirector* director);
u32 AppDir_IsUpdating(const AppDirector* director);
// A later request before the switch replaces an earlier one. Modes outside
// 0-18 are refused (the request is ignored).
void AppDir_RequestMode(AppDirector* director, u8 mode);
void AppDir_Input(AppDirector* director, u32 step);
// Applies a pending request: event 87 (old, new), old exit, new enter.
void AppDir_SwitchPending(AppDirector* director);
int AppDir_Update(AppDirector* director, u32 step);
void AppDir_Render(AppDirector* director, u32 step, u32 frame);

// Handlers of the director's own modes.
void AppDir_DefaultInput(u32 step, u8 mode, f32 dt);
void AppDir_FlipOnly(u32 step, u32 frame, u8 mode, f32 dt);
int AppDir_QuitUpdate(u32 step, u8 mode, f32 dt);
// Clears the quit update's once-only flag (the program's start).
void AppDir_ResetQuit();
