#include "core/pad.h"

// Stand-in until the controller module exists: no pads, every snapshot ready.
void Pad_Init() {}
void Pad_Poll() {}
int Pad_Snapshot() { return 1; }
