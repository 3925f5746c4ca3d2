// Between the test hooks' files (core/testhooks.h is their face to the
// engine).
#pragma once

// Registers the test game's log listener (all codes) and clears its
// tallies; the bus must have just been emptied, so it comes first.
void TestHooks_RegisterGameLog();
// At the game's end: the line score (traced too), the box score's lines
// and the counts, to the game log.
void TestHooks_WriteBoxScore();
// Unregisters the listener and closes the log file.
void TestHooks_EndGameLog();
