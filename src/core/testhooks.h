// The game's side of the host's test hooks (platform/testhooks.h): what a
// scripted run does in place of the player and of subsystems not built yet.
#pragma once

#include "platform/types.h"

struct GameSettings;

// Called by the main loop after each frame; does nothing unless a test
// hook is switched on. With Host_TestStartGame: once the title has loaded
// the league it sets a game up as the front end's commit would (the
// pregame record's two clubs, the home club's ballpark, nine innings, the
// designated hitter by the home club's league, both sides played by the
// computer on controllers 4 and 5, "Quick Play" on unless
// Host_TestPresentation asks for the cut-scenes, the game team block
// built and both lineups prepared), requests PRE_GAMEINIT
// and ends the loading screen's wait as a button press would. The game is
// left for the front end at play state 26, or after Host_TestGameSteps
// game steps when a test asks for that cap. A game still under way after
// six hours of game time, or whose step counter stays the same for a
// minute of frames, has stalled: "game stalled at step S" is traced, the
// game is left and the run ends with a non-zero exit status; so does a run
// that is not back at the title five minutes of frames after leaving a
// game (a "season fault"). With
// Host_TestGameDigestInterval N it prints "game digest step S: H" every N
// game steps and at the game's end, then the count of game draws made
// outside a step. With Host_TestRecorderCount the replay recorder numbers
// its frames without writing them. With Host_TestInstantReplay N the N-th
// replay made available is watched in the instant replay (auto-play, back
// to GAME at its last frame). Without Host_TestStartGame but with a game
// log (Host_TestGameLogPath) or digests asked for, a game started from the
// front end is followed in the same way (its log from the empty bus, its
// digests, and at its way back to the front end the last digest and, after
// its game over, the box score with "innings: N"); the front end keeps
// the run.
void TestHooks_AfterFrame();
// Called by the in-game initialisation right after it empties the event
// bus: with the game-start hook on, or a front end's game followed, the
// test game's log listener goes first on the new bus, so it sees every
// event of the game.
void TestHooks_OnEventBusReset();
// The game log (VARDLE_TEST_GAME_LOG) gets the set-up record's words:
// "setup WHEN mode=.. innings=.. home=.. team0=.. uniform0=.. control0=..
// pad0=.. team1=.. ..." (WHEN "commit" as the front end commits it, "start"
// as the game's log starts). Nothing without the log.
void TestHooks_LogSetup(const char* when, const GameSettings* settings);
// With several test games in the run (Host_TestGameCount): 1 and the
// seed of the game being set up (its number); else 0.
int TestHooks_GetGameSeed(u32* seed);
// The game steps of the test games played so far in the run, each counted
// to its end (a bench's measure of simulated time: 60 steps a second).
i64 TestHooks_GetGameStepsPlayed();
// The program's exit status for the test hooks: 1 once a test game has
// stalled or a run of checked games has found a fault, else 0.
int TestHooks_GetExitStatus();
// Called by the front end's update after the screen's frame (its walk):
// with Host_TestPreview the player preview of the league's first player
// is started, stepped, framed and drawn into a 192 x 336 window at (400,
// 56) of the picture, over the menu, as an editor page's window would be.
void TestHooks_ShellFrame();
// Called by the league's load after the player table is in: with
// Host_TestGeneratedLeague every record of the league view (the editor's
// spare records passed by) is made a generated player by the generated
// league's own step, between loading and freeing the name tables; then, as
// a new season of such a league, every club's roster is brought into order
// and its four stored lineups are built, and the rating ranges are taken
// again.
void TestHooks_AfterLeagueLoad();
