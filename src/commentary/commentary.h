// Play-by-play commentary: what the engine core calls.
#pragma once

// Stops the speech clip in progress and resets the commentary queue
// (called with 0 when the loading screen is dismissed).
void Comment_Reset(int flag);
