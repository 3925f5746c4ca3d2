// The power button. On the host, SIGINT and SIGTERM stand for it, and so
// does closing the window: they only set a flag (the callback runs from
// the main loop); the game then shuts down in order.
#pragma once

using PowerOffCallback = void (*)();

// Registers the callback and installs the signal handlers.
void PowerOff_SetCallback(PowerOffCallback callback);
// Presses the button (the window's close does): the callback runs at the
// next dispatch, as for a signal.
void PowerOff_Press();
// Called from the main loop: runs the callback once per press.
void PowerOff_Dispatch();
