// What the front end's game set-up asks of the in-game HUD and its ticker.
#pragma once

#include "platform/types.h"

// The resumed-from-save word: set by the in-game save loader after a saved
// game is restored, cleared by the front end.
void HUD_SetResumedFromSave(int flag);
int HUD_IsResumedFromSave();
// The page-resume word: the overlay reopens its side-choice page when set.
void HUD_SetPageResumePending(int flag);
int HUD_IsPageResumePending();
// Rebuilds the score ticker's entries for the two teams of the coming game.
void Ticker_BuildEntries(i32 teamA, i32 teamB);
