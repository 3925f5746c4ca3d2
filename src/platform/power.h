// The power button. On the host, SIGINT and SIGTERM stand for it: they only
// call the registered callback (which sets a flag); the game then shuts
// down in order.
#pragma once

using PowerOffCallback = void (*)();

// Registers the callback and installs the signal handlers.
void PowerOff_SetCallback(PowerOffCallback callback);
// Called from the main loop: runs the callback once per press.
void PowerOff_Dispatch();
