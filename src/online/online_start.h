// The online services' hooks in the program's start-up and frame.
#pragma once

// Loads the network I/O-processor modules (first of all modules).
int NetStartupLoadModules();
void HeadsetInit();
// Among other things starts the power-off handling (Power_Start).
void Online_StartupHooks();
// Per update step, after the mode's input slot, before the pad snapshot.
void Online_StepHook();
// Brings the network down when it is up.
void Net_Shutdown();
