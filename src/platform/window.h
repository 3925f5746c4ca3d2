// The window: shows the display's picture on the machine's screen and
// takes the player's live input from its keyboard and the first two game
// controllers (SDL2). Only a run without --headless asks for it; headless
// runs (and every test program that does not ask) never start SDL, so they
// need no screen.
//
// The graphics kit opens the window when its engine opens and closes it
// when the engine closes; the main loop refreshes it at the end of every
// frame. Closing the window presses the power button (platform/power.h).
#pragma once

#include "platform/types.h"

// Asks for a window of 640 x 480 x scale pixels (the 640 x 448 picture
// stretched to 4:3); scale is clamped to 1..HOST_MAX_SCALE. Without this
// call Window_Open does nothing.
void Window_Request(i32 scale);
// Opens the window when one was asked for and none is open. A machine
// that cannot show one (no screen) is reported and the run goes on
// without. -> 1 open, 0 not.
int Window_Open();
// Closes the window and its controllers; stops the rumble.
void Window_Close();
bool Window_IsOpen();
// The end of a frame of the main loop (numbered from 1): takes the
// window's events (close, keys, controllers plugged in or out), feeds the
// live input, drives the rumble from the pads' motors and shows the
// display's picture. Nothing without an open window.
void Window_Refresh(u32 frame);
// Frames shown since the window opened.
u32 Window_ShownCount();
