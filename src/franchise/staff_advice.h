// What the coaching staff's advice pages read of the franchise: the
// manager's advice and outlook texts, the general manager's shown name and
// the manager's trade idea.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The manager's advice and outlook (budget and standing) texts for the
// user's team, written into out (at most capacity bytes, terminated).
void Staff_WriteAdviceText(char* out, i32 capacity);
void Staff_WriteOutlookText(char* out, i32 capacity);
// The name text the career screens keep for the advice page.
const char* GMCareer_GetShownName();
// Non-zero while a trade idea is shown; the player of side 0 (the other
// team) or 1 (the user's team), index 0-3, of the idea (null none).
i32 Staff_GetTradeOptionState();
PlayerRecord* Staff_GetTradeOptionPlayer(i32 side, i32 index);
