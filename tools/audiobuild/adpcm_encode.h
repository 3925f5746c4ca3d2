// Our 4-bit ADPCM encoder (docs/formats/adpcm.md): per frame of 28
// samples every filter (0-4) and shift (0-12) is tried against the
// decoder's own history, and the least squared error wins (ties go to the
// lower filter, then the lower shift). The same input gives the same bytes.
#pragma once

#include <vector>

#include "platform/types.h"

struct AdpcmEncodeOptions {
  bool end = true;          // the end flag on the last frame
  bool repeat = false;      // the repeat flag on the last frame (a looped sample)
  i32 loopStartFrame = -1;  // the loop-start flag on this frame (-1 none)
};

// Encodes count samples (the last frame zero-padded) into 16-byte frames.
std::vector<u8> Adpcm_Encode(const i16* samples, size_t count, const AdpcmEncodeOptions& options = {});
// Decodes whole frames from a zero history (flags are not followed).
std::vector<i16> Adpcm_DecodeAll(const u8* frames, size_t bytes);
// Frames needed for count samples.
inline size_t Adpcm_FrameCount(size_t count) { return (count + 27) / 28; }
