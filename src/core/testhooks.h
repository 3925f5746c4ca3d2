// The game's side of the host's test hooks (platform/testhooks.h): what a
// scripted run does in place of the player and of subsystems not built yet.
#pragma once

// Called by the main loop after each frame; does nothing unless a test
// hook is switched on. With Host_TestStartGame: once the loading movie has
// been entered it requests PRE_GAMEINIT, ends the loading screen's wait as
// a button press would, skips the opening cut-scene into GAME and leaves
// the game for the front end after its first frame; one game per run.
void TestHooks_AfterFrame();
