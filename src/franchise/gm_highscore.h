// The general managers' high-score table: the ten best careers, kept in the
// memory card's settings file (280 bytes, little endian).
#pragma once

#include "platform/types.h"

inline constexpr u32 GM_HIGHSCORE_ENTRIES = 10;
inline constexpr u32 GM_HIGHSCORE_NAME_BYTES = 24;
inline constexpr u32 GM_HIGHSCORE_ENTRY_SIZE = 28;  // char name[24], i32 score
inline constexpr u32 GM_HIGHSCORE_TABLE_SIZE = GM_HIGHSCORE_ENTRIES * GM_HIGHSCORE_ENTRY_SIZE;
static_assert(GM_HIGHSCORE_TABLE_SIZE == 280);

// The table to its defaults.
void GMHighScore_Reset();
// The table's 280 bytes (the settings file copies them in and out).
u8* GMHighScore_GetTable();
// The check of a table that comes from outside (a settings file), on its
// bytes before anything is copied -> 1 when it may be taken.
int GMHighScore_ValidateTable(const u8* table);
// Enters the general manager's score ("first last", his GM score) above the
// first entry it beats, the last entry dropping out -> 1 when it entered.
int GMHighScore_Insert();
// The entry's name and score (tests and the high-score page).
const char* GMHighScore_GetName(i32 entry);
i32 GMHighScore_GetScore(i32 entry);
