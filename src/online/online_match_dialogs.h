// The in-match dialog driver of online games (disconnect, controller,
// pause time, forfeit), run once per frame of the screens that wait on the
// remote console.
#pragma once

#include "platform/types.h"

void OnlineMatchDialogs();
