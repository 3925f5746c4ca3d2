// Sound effects and the audio director's event clock, as the rendering
// layer's swipe uses them; the menus' sound block the action replay sets.
#pragma once

#include "platform/types.h"

// Plays effect `effect` -> the voice it took (-1 none).
i32 Sfx_Play(i32 effect, i32 a, i32 b, i32 c);
// Sets the voice's volume (mode 0: absolute).
void Sfx_SetVolume(i32 voice, i32 mode, f32 volume);
// Restarts the audio director's event timing for the frame.
void Audio_ResetEventClock();
// The menus' own sounds are held back (an action replay plays) and let
// through again.
void Sfx_BlockMenuSounds();
void Sfx_UnblockMenuSounds();
