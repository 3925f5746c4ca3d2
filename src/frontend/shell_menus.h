// The shell's first menus (the title, the main selection, the game modes),
// the start of a game from them, and the roster check before a game.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The menu the "ATTRACT" movie starts on: the splash on the first start,
// the title after an attract demo or at a later start, else the menu after
// the game just played.
i32 Shell_GetStartMenu();
// The menu after a game of the current game mode (the pause menu's
// save-and-quit leads to the main menu).
i32 Shell_AfterGameMenu(int played);
// A game's results by game mode: the league's statistics of a game that is
// over, the users' records, the autosave offer and the game copy closed.
void Shell_FinishGameResults();
// Reloads the player and team databases; the career refreshes its data.
void Shell_RefreshLeagueData();
// The game modes' blocks let go: the record as reset (keeping the sound
// options), the league reloaded, the playoffs, season, career and draft
// blocks detached, game mode 0 and no unsaved changes.
void Shell_DropModeBlocks();
// The same blocks let go on the way back to the main menu (go: and there).
void Shell_ReturnToMainMenu(int go);
// The kill-game box's answer: choice 1 pops the game's heap mark and
// returns to the main menu.
int Shell_KillGameAnswer(int event, int value, char* text);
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
// The test hooks' season: the idle countdown of the title and the main
// menus starts again, as a person's presence would keep it.
void Shell_RestartIdleCountdown();
