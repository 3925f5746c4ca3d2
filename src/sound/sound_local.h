// What the sound system's files share among themselves.
#pragma once

#include "platform/types.h"

// Reads up to `capacity` bytes of a disc file whole (name as the disc
// spells it, below the boot directory). -> bytes read, 0 when it cannot be
// opened or read.
u32 Audio_ReadHeader(const char* name, u8* out, u32 capacity);
inline constexpr u32 AUDIO_HEADER_CAPACITY = 4096;
