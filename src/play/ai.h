// The computer players' decisions and play estimates: what the rest of the
// game asks of them.
#pragma once

#include "platform/types.h"

// Position number (field slot + 1) of the fielder who has a sure play on
// the ball, or 0 when nobody has one.
u8 AI_GetPlayingFielderPosition(i32 flag);

// The AI's cut-off base (0 none) and its clearing once a relay man has
// received the throw.
i32 AI_GetCutoffBase();
void AI_ClearCutoffBase();

// Test control of the stand-in (removed with it): the answer it gives.
void AI_StandInSetPlayingFielderPosition(u8 position);
