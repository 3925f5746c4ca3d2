// What the catch choices and the base cover ask of the intercept
// evaluation and the live-play roles (play/playbase_live.h) and the
// computer team (play/ai.h) beyond the fielder record (play/roles.h).
#pragma once

#include "play/ai.h"
#include "play/playbase_live.h"
