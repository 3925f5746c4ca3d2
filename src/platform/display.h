// The display: the one picture the machine shows. The graphics kit presents
// each finished frame here; the window (when one is open) shows the last
// picture presented and the frame dumper writes it to PNG files.
#pragma once

#include "platform/types.h"

// The display's size in pixels: the kit's frame buffer.
inline constexpr i32 DISPLAY_WIDTH = 640;
inline constexpr i32 DISPLAY_HEIGHT = 448;

// Copies a finished frame as the picture the display keeps: tightly packed
// 8-bit R, G, B, A rows, top row first, width x height pixels. A frame of
// any other size than the display's is scaled to it by nearest pixel; a
// null frame or a size below 1 is refused with a message and ignored.
void Display_Present(const u8* rgba, i32 width, i32 height);

// The same for a producer that writes a display-sized frame in place:
// Display_PictureToFill gives the picture's own rows to write (they keep
// the last picture until written), and Display_PresentFilled presents
// what was written there.
u8* Display_PictureToFill();
void Display_PresentFilled();

// The last picture presented (opaque black before any), DISPLAY_WIDTH x
// DISPLAY_HEIGHT RGBA rows; width and height (either may be null) receive
// its size. The pointer stays valid until the next Display_Present.
const u8* Display_GetPicture(i32* width, i32* height);

// How many frames have been presented since the start (or the last reset).
u32 Display_PresentCount();

// Back to the starting black picture (tests).
void Display_Reset();
