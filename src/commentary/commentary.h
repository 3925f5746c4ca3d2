// Play-by-play commentary: what the engine core calls.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// Cuts off an interruptible line in progress and empties the speech
// queue (the argument is not read: the core passes 0 when the loading
// screen is dismissed, the audio routing the event's first word).
void Comment_Reset(int flag);

// The base nearest a field point (ft): 1 first, 2 second, 3 third, 4 home,
// tested in that order, a later base winning only when strictly nearer; 0
// when none lies within 10,000 ft. The distance (10,000 for none) goes to
// distance when it is not null.
i32 Comment_NearestBase(const Vec3& point, f32* distance);

// The commentary's speech as the sound system drives it: its start-up at
// game start, its per-update clock, its volume and its shut-down.
void InitCommentary();
void UpdateCommentary();
void Comment_SetSpeechVolume(f32 volume);
f32 Comment_GetSpeechVolume();
void Comment_CloseSpeech();
// Seconds since the speech voice last played.
f32 Comment_GetSilenceClock();
