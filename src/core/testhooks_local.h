// Between the test hooks' files (core/testhooks.h is their face to the
// engine).
#pragma once

#include "platform/types.h"

// Registers the test game's log listener (all codes) and clears its
// tallies; the bus must have just been emptied, so it comes first.
void TestHooks_RegisterGameLog();
// At the game's end: the line score (traced too), the box score's lines
// and the counts, to the game log.
void TestHooks_WriteBoxScore();
// Unregisters the listener and closes the log file.
void TestHooks_EndGameLog();
// The steps since the play state last changed, and that state (-1 none
// yet).
i32 TestHooks_GetPlayStateAge(i32* state);
// The pitches set up in the game so far.
i32 TestHooks_GetPitchesStarted();
// At a game's end in a run of several: the box score's plausibility and
// the event stream's counts against it, each breach traced as "season
// fault: ..."; then the game's "season game ..." summary line. Returns the
// number of breaches.
int TestHooks_CheckGame(int game, u32 seed);

// A game whose frames run on while its step counter stays where it is has
// stalled even though its game time never reaches the six-hour limit.
// Counts the frames of the game's step modes in a row on which the step
// counter was the same; a new counter value starts the count again.
struct TestStepWatch {
  i32 step = -1;
  i32 frames = 0;
};
// One frame with the game's step counter: 1 once the counter has stayed
// the same for more than `limit` frames in a row, else 0.
int TestHooks_StepsStopped(TestStepWatch* watch, i32 step, i32 limit);

// The headless season of VARDLE_TEST_SEASON, once a frame after the frame
// (core/testhooks_season.cpp): waits for the front end to be ready, then
// runs the season's day loop to the end of its regular season, prints its
// books and quits. Nothing without the hook.
void TestHooks_SeasonAfterFrame(bool frontEndReady);
// 1 once the headless season broke one of its checks, else 0.
int TestHooks_SeasonExitStatus();
