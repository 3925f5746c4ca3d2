// The test game log's commentary lines (a host test hook, not a feature):
// each play call of a selector, each entry the voice starts and each one
// lost, with the game's state at the call and the clips' texts.
#pragma once

#include "platform/types.h"

// A play call: `line` the comment id (-1 for raw clips), the clips in
// speaking order (second -1 for one).
void CommentLog_Play(i32 line, i32 clip, i32 clip2, u8 category, f32 delay, bool queued);
// The voice starts an entry.
void CommentLog_Start(i32 line, i32 clip, i32 clip2);
// An entry is lost: "stale", "marker", "full", "reset", "closed" or "thinned".
void CommentLog_Drop(i32 line, const char* reason);
// While on, play calls replay queued entries (logged when they were made).
void CommentLog_SetReplay(bool on);
