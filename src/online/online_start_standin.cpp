#include "online/online_start.h"

#include "core/ps2main.h"

// Stand-ins until the online services exist: no headset; the start-up
// hooks start the power-off handling as they must.
void HeadsetInit() {}
void Online_StartupHooks() { Power_Start(); }
void Online_StepHook() {}
