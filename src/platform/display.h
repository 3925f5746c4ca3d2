// The picture the game shows: the last finished frame, kept for the window
// and the frame dumper.
#pragma once

#include "platform/types.h"

// Copies a finished frame (tightly packed 8-bit R, G, B, A rows, top row
// first) as the picture the display keeps.
void Display_Present(const u8* rgba, i32 width, i32 height);
// The last presented picture (640 x 448 black before any).
const u8* Display_GetPicture(i32* width, i32* height);
