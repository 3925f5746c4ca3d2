// Sound effects and the audio director's event clock, as the rendering
// layer's swipe uses them.
#pragma once

#include "platform/types.h"

// Plays effect `effect` -> the voice it took (-1 none).
i32 Sfx_Play(i32 effect, i32 a, i32 b, i32 c);
// Sets the voice's volume (mode 0: absolute).
void Sfx_SetVolume(i32 voice, i32 mode, f32 volume);
// Restarts the audio director's event timing for the frame.
void Audio_ResetEventClock();
