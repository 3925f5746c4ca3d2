// The music and crowd track sets: a pair of disc files (a header ".MIH"
// and an interleaved body ".MIB") streamed on channels 0 (left) and 1
// (right) through streams 0 and 1.
#pragma once

#include "platform/types.h"

inline constexpr i32 MUSIC_SETS = 9;
inline constexpr i32 MUSIC_SET_SILENCE = 2;
inline constexpr i32 MUSIC_SET_CROWD = 1;
inline constexpr u32 MUSIC_HEADER_WORDS = 6;
inline constexpr u32 MUSIC_BUFFER_LIMIT = 0x70810 - 0x5010;  // up to the bank

// Starts a set (any set playing is stopped first); set 2 and sets outside
// 0-8 start nothing.
void Music_StartTrackSet(i32 set, i32 player);
void Music_Restart(i32 set, i32 player);
void Music_StopTrackSets();
// level clamped to 0.01..1.0, stored x 1.4, applied at once.
void Music_SetVolume(f32 level);
f32 Music_GetVolume();
void Music_CreatePlayer();
int Music_IsPlaying();
i32 Music_GetCurrentSet(i32 player);

// The header checks: -> nullptr when the header can start the set, else
// the reason it is refused. Fills block size, rate and track count.
const char* Music_CheckHeader(const u8* header, u32 size, u32* blockSize, u32* rate, u32* tracks);

// Test hook (not a feature): forget the player.
void Music_ForgetPlayer();
