// What the profile database and the pitch tendencies share inside the
// screens folder: the user block's work areas and the log bookkeeping kept
// beside the block.
#pragma once

#include "platform/types.h"

// The ring (PITCH_LOG_RING_ENTRIES little-endian entries), the 16 index
// entries; null before a load.
u8* UserBlock_GetRing();
u8* UserBlock_GetIndex();

// Log bookkeeping beside the block (not saved): the last sequence number
// given and the ring entry the next game is written at.
u32 UserBlock_GetSequence();
void UserBlock_SetSequence(u32 sequence);
u32 UserBlock_GetWriteEntry();
void UserBlock_SetWriteEntry(u32 entry);

// The tendencies' part of the block's checks: clears index entries whose
// range lies outside the ring or is too long, and resumes the sequence and
// the write position after the newest game. Returns the entries cleared.
i32 Tendency_ValidateLogs();
// Clears the counters of a profile index and every index entry naming it.
void Tendency_ForgetUser(i32 index);
