// The front end's mode handlers and start-up hooks that the engine core calls.
#pragma once

#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "platform/types.h"

int Screen_Update(f32 dt);
void Shell_Render(u32 step, u32 frame, u8 mode, f32 dt);
// LOADINGMOVIE: the "LOADING" set, whose host is the loading handler.
void LoadingMovie_Enter(u8 mode);
void* Shell_LoadingMovieHandler(const ScreenMessage& message);
// TITLE: the start-up loads (first pass only) and the shell's resources.
void Title_Enter(u8 mode);
int Title_Update(f32 dt);
// The title's start-up loader: -> 1 once everything is loaded.
int Title_LoadStep();
void Title_Exit(u8 mode);
// Tests: the next title pass is a later one (the start-up loads done).
void Title_SkipStartUpLoadsForTest();
// SHELLDMV_ATTRACT and SHELLDMV: the "ATTRACT" set and the menus.
void Shell_EnterAttract(u8 mode);
void Shell_StartAttract();
int Shell_Update(f32 dt);
void Shell_Exit(u8 mode);
// The movie player's timing set-up at start-up.
void Movie_TimingSetup();

// ---- The front end's part in a game's initialisation and its end ----
struct GameSettings;

// A screen set's descriptor: the name of its movie chunk, its host handler,
// the resource slot of its movie file (0 the loading movie, 1 attract, 2
// in-game) and a reserved word. DMV_LoadScreenSet (frontend/dmv_host.h)
// opens one.
struct ScreenSet {
  const char* name;
  ScreenHostHandler handler;
  i32 movieSlot;
  i32 reserved;
};
// The front end's menu-sound mask (bits 0-4 mute the value-step, trigger,
// Back, advance and menu-move sounds).
void Shell_SetMenuSoundMask(u32 mask);
u32 Shell_GetMenuSoundMask();
// Starts a switch of the screen (0: the current one) to a menu: 0 and
// nothing done for 0 or the current menu; else 1 (queued while a
// transition runs). Also PreviousPage, TwoPagesBack, ThreePagesBack.
int Screen_GotoMenu(void* screen, i32 menuSymbol);
// Screen_Release (frontend/movie.h) clears the current movie screen record.
// At the start of a game's initialisation: the quick simulation's data is
// let go and the resource manager makes room for the game (the front end's
// set goes; the end of the game has the title load it again).
void Title_PrepareGameResources();
// The loading screens' matchup: the show-matchup flag is set when a game
// finishes initialising (not online); the matchup-showing flag while a
// matchup page is up (the last initialisation step waits on it).
void Shell_SetShowMatchup();
int Shell_GetShowMatchup();
void Shell_SetMatchupShowing(int flag);
int Shell_IsMatchupShowing();
// The loading film loop's frame (1-3): 3 in an attract demo, 2 while the
// matchup is to be shown, else 1.
i32 Shell_LoadingFloopFrame();
// The tip the tips page shows (0-10).
i32 Shell_GetLoadingTipIndex();
// The answer of Loading_Dialog, up while the trophy room loads: each frame
// one load step (the box closes when the room is loaded); its text
// "Loading..."; closed, the trophy room's menu.
int Shell_LoadingDialogAnswer(int event, int value, char* text);
// The pause menu's camera (frontend/shell_pause_camera.h), set up by the
// game's first initialisation step.
void Shell_PauseCameraSetup();

// The in-game GameSettings record: Shell_GetGameSettings (frontend/pregame.h).

// ---- The shell's screen handlers that the in-game chains name ----
// Each takes a screen message -> its answer, null when not its own.
void* DMV_DialogHandler(const ScreenMessage& message);
void* OptList_MenuHandler(const ScreenMessage& message);
void* Shell_ScrollBackgroundStrips(const ScreenMessage& message);
void* Shell_PlayMenuSounds(const ScreenMessage& message);
void* Shell_MatchupScreenHandler(const ScreenMessage& message);
void* Shell_OpenPlayerCard(const ScreenMessage& message);
void* Shell_ControllerMenuHandler(const ScreenMessage& message);
// 1 for the twelve controller-layout menus (front end and in-game).
i32 Shell_IsControllerPage(u16 menu);
