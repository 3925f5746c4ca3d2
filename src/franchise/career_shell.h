// What the front end's shell asks of the general-manager career when a
// game ends and when it leaves a game mode.
#pragma once

#include "franchise/career.h"
#include "platform/types.h"

// Let go of the career's screens' blocks (the draft's: franchise/draft.h).
void GMCareer_DetachScreens();
