// What only the resource manager's own files use.
#pragma once

// The player-look hook of the animation layer.
#include "anim/anim.h"
