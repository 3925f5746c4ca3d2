// The playoff record of a season, as the season's life cycle hands it on.
#pragma once

#include "platform/types.h"

// Makes the postseason record (inside the season record) the current
// playoff record.
void Playoffs_Attach(u8* record);

// Eight seed entries of 12 bytes, as the playoff record stores them: i32
// team index, i32 user profile (-1 the computer), i32 place (lower is
// better); little-endian words.
inline constexpr u32 PLAYOFFS_SEED_SIZE = 12;
inline constexpr u32 PLAYOFFS_SEEDS_SIZE = 8 * PLAYOFFS_SEED_SIZE;
// Builds a season's postseason in its record from the eight seeds (kept
// in the record's bytes 12-107).
void Playoffs_CreateFromSeason(u8* record, const u8* seeds);
// The user profile of a team's seeded entry in the current playoffs; -1
// when none.
i32 Playoffs_GetSeededUserProfile(i32 team);
