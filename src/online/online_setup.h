// What the game set-up screens ask of the online session.
#pragma once

#include "platform/types.h"

// 1 while the session's match word is clear (the length of an online game
// may still be chosen).
int Online_IsMatchWordClear();
