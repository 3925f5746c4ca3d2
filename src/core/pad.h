// Controllers: polled once per update step into six PadSlot records.
#pragma once

#include "platform/types.h"

void Pad_Init();
void Pad_Poll();
// 1, or 0 when an online match's exchanged input is not ready (the frame
// loop then skips the rest of the step).
int Pad_Snapshot();
