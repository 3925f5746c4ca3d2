// The clubs' owners in a general-manager career: a fixed personality drawn
// when the career is created and a focus drawn each season from it, the
// club's payroll and its overall rating. The records (OwnerRecord, 44
// bytes, one per club) live in the career record.
#pragma once

#include "platform/types.h"

enum OwnerPersonality : u8 { OWNER_INVESTOR = 0, OWNER_FAN = 1, OWNER_DICTATOR = 2, OWNER_MAVERICK = 3 };
enum OwnerFocus : u8 { OWNER_FOCUS_WIN = 0, OWNER_FOCUS_IMPROVE = 1, OWNER_FOCUS_MONEY = 2 };

// The three focus weights of the club's owner (they sum to 200); all 0
// without a career or for a club outside 0-29.
void Owner_GetFocusWeights(i32 team, i32* win, i32* improve, i32* money);
// The weights of a personality for a payroll and a rating (tests and the
// owner page).
void Owner_GetWeightsFor(i32 personality, i32 payroll, i32 rating, i32* win, i32* improve, i32* money);
// Draws every club owner's focus (one franchise draw, mod 200, a club).
void Owner_DrawFocusForAll();
// "Investor", "Fan", "Dictator", "Maverick"; "" for another value.
const char* Owner_GetPersonalityName(i32 personality);
// "Win", "Improve Team", "Make Money"; "" for another value or none.
const char* Owner_GetFocusName(const u8* owner);
// The owner record of a club (null without a career or outside 0-29).
u8* Owner_GetRecord(i32 team);
