// Test controls of the pitcher's stand-ins (removed with them).
#pragma once

#include "platform/types.h"

struct Player;

// The intercept evaluation's second choice (field slot, -1 none).
