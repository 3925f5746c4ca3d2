// Test controls of the franchise stand-ins (removed with them).
#pragma once

#include "platform/types.h"

// Attaches a career record (null detaches).
void GMCareer_StandinAttach(u8* record);
// How often GMCareer_OnPlayerAcquired was called.
int GMCareer_StandinAcquiredCount();
