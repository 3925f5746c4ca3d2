// Film loops: movie clips whose frames are organised as states (0 at rest,
// 1 and up shown), moved between states by game code through a table of
// transitions to the clip's markers. One set of tables is installed at a
// time.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// One loop; a table of them ends with a record whose id is negative.
struct FilmLoopState {
  i8 id;
  u8 autoReturn;  // settled in a state other than 0: asks for 0 again
  i8 state;
  i8 request;
  u16 clip;            // symbol id of the clip that shows the loop
  u8 freezeAtRest;     // frozen while resting in 0; the settle countdown runs
  u8 resettable;       // FilmLoop_ResetAll puts it back to 0
  u8 spare;
  u8 countdown;        // settle countdown (frames)
};
static_assert(sizeof(FilmLoopState) == 10);

// One move; a table of them ends with a record whose from-state is negative.
struct FilmLoopTransition {
  i32 from;
  i32 to;
  u16 marker;  // 0: no jump
  u8 play;     // 1 plays on from the marker, 0 holds at its frame
  u8 pad;
};
static_assert(sizeof(FilmLoopTransition) == 12);

// The step run at the start of every update: (loop index, object) -> the
// step to install next.
struct FilmLoopHook;
using FilmLoopHookFn = FilmLoopHook (*)(i32 loop, FlashObjectRef* object);
struct FilmLoopHook {
  FilmLoopHookFn step;
};

// hook.step null: the default step (does nothing). Null tables uninstall.
void FilmLoop_SetTables(FilmLoopHook hook, FilmLoopState* loops, const FilmLoopTransition* transitions);
void FilmLoop_ResetAll(i32 clearRequests);
i32 FilmLoop_IsIdle(i32 loop);
i32 FilmLoop_IsSettled(i32 loop);
void FilmLoop_Restart(i32 loop);
i32 FilmLoop_GetState(i32 loop);
i32 FilmLoop_GetRequest(i32 loop);
void FilmLoop_RequestState(i32 loop, i32 state);
// On filmLoopInfoRequest for the loop's clip, once a frame -> object.
FlashObjectRef* FilmLoop_Update(i32 loop, FlashObjectRef* object);

// The dialog box's tables: one loop on `helpmenu` and 110 transitions (into
// n from each other state 0-10 at LinesN_In, held; n to 0 at LinesN_Out,
// playing), each ended by its end record. Built once.
FilmLoopState* FilmLoop_DialogLoops();
const FilmLoopTransition* FilmLoop_DialogTransitions();
inline constexpr u32 FILMLOOP_DIALOG_TRANSITIONS = 110;
