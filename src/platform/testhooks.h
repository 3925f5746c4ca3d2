// Test hooks of the host: switches with which a scripted run (ctest) takes
// the program to a point that it would otherwise reach only through the
// player. They are not user features: they come from the environment and
// are not listed by --help.
#pragma once

// 1 when the environment variable VARDLE_TEST_START_GAME is "1": the run
// starts a game from the loading movie and leaves it again at once.
int Host_TestStartGame();
