// Test controls of the franchise stand-ins (removed with them).
#pragma once

#include "platform/types.h"

// How often GMCareer_OnPlayerAcquired was called.
int GMCareer_StandinAcquiredCount();
