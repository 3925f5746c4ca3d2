// The shell's first menus (the title, the main selection, the game modes),
// the start of a game from them, and the roster check before a game.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The menu the "ATTRACT" movie starts on: the splash on the first start,
// the title after an attract demo or at a later start, else the menu after
// the game just played.
i32 Shell_GetStartMenu();
// The menu after a game of the current game mode.
i32 Shell_AfterGameMenu(int played);
// A CPU-against-CPU demo of random teams (game mode 9).
void Shell_StartAttractDemo();
// Checks the 30 major-league rosters; a failing one is fixed (autoFix) or
// asked about in a box, which stops the check (0). When all pass, goes to
// the menu (unless 0) -> 1.
int Shell_CheckRostersThenGoto(int autoFix, i32 menu);
// 1 once after the movie's start marker was answered (the shell then
// switches to SHELLDMV).
int Shell_TakeStartMarker();
// The memory card's scan reports its end here.
void Shell_SetCardScanDone(int done);
int Shell_IsCardScanDone();
// Tests: the menus' timers and flags as at program start; the idle
// countdown (s).
void Shell_ResetMenusForTest();
f32 Shell_GetIdleCountdown();
