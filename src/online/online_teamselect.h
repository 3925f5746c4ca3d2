// What the set-up screens read of an online match: the session's match
// word, the local player's index, the per-frame match dialogs and the
// answer of the cancelled match.
#pragma once

#include "online/link.h"
#include "platform/types.h"

// 1 when the online session's match word is zero.
int Online_IsMatchWordClear();
// The in-match dialog driver, once a frame of a pre-game screen.
void OnlineMatchDialogs();
// The "Game has been canceled" wait of "Saving_Dialog", opened by the team
// select's Back online.
int OnlineDlg_CancelledWait(int event, int value, char* text);
