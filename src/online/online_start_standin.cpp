#include "online/online_start.h"

#include "core/ps2main.h"

// Stand-ins until the online services exist: no headset, no per-step hook.
void HeadsetInit() {}
void Online_StepHook() {}
