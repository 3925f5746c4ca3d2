#include "online/online_start.h"

// Stand-in until the headset exists: no headset.
void HeadsetInit() {}
