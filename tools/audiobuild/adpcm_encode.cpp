#include "audiobuild/adpcm_encode.h"

#include <cstring>

#include "platform/sndlib.h"

namespace {

constexpr i32 kPredict[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

// Quantises one frame with a filter and a shift from the history given;
// writes the nibbles and returns the squared error, or stops once the
// error reaches `bound` (the best so far: such a try cannot win).
u64 TryFrame(const i32* x, i32 filter, i32 shift, const i32 history[2], u64 bound, u8 nibbles[28]) {
  const i32 k0 = kPredict[filter][0], k1 = kPredict[filter][1];
  const i32 step = 1 << (12 - shift);  // what one nibble unit is worth
  const i32 round = 13 - shift;        // dividing by 2 x step, rounded down
  i32 h1 = history[0], h2 = history[1];
  u64 error = 0;
  for (int i = 0; i < 28; ++i) {
    const i32 predicted = (k0 * h1 + k1 * h2) >> 6;
    const i32 r = x[i] - predicted;
    i32 n = (2 * r + step) >> round;  // nearest
    if (n > 7) n = 7;
    if (n < -8) n = -8;
    i32 s = ((n * 4096) >> shift) + predicted;
    if (s > 32767) s = 32767;
    if (s < -32768) s = -32768;
    const i64 d = x[i] - s;
    error += static_cast<u64>(d * d);
    if (error >= bound) return error;
    nibbles[i] = static_cast<u8>(n & 0x0F);
    h2 = h1;
    h1 = s;
  }
  return error;
}

}  // namespace

std::vector<u8> Adpcm_Encode(const i16* samples, size_t count, const AdpcmEncodeOptions& options) {
  const size_t frames = Adpcm_FrameCount(count);
  std::vector<u8> out(frames * ADPCM_FRAME_BYTES, 0);
  i32 history[2] = {0, 0};
  i32 prevFilter = 0, prevShift = 0;
  for (size_t f = 0; f < frames; ++f) {
    i32 x[28];
    for (int i = 0; i < 28; ++i) {
      const size_t k = f * 28 + static_cast<size_t>(i);
      x[i] = k < count ? samples[k] : 0;
    }
    // The first try with the least error wins. The previous frame's choice
    // is usually close, so its error bounds the search: a try that passes
    // it cannot win and stops early; one that does not runs whole.
    u8 nibbles[28];
    const u64 guess = TryFrame(x, prevFilter, prevShift, history, ~u64{0}, nibbles);
    u64 best = ~u64{0};
    i32 bestFilter = 0, bestShift = 0;
    u8 bestNibbles[28] = {};
    for (i32 filter = 0; filter < 5; ++filter) {
      for (i32 shift = 0; shift <= 12; ++shift) {
        const u64 bound = best < guess + 1 ? best : guess + 1;
        const u64 e = TryFrame(x, filter, shift, history, bound, nibbles);
        if (e < bound) {
          best = e;
          bestFilter = filter;
          bestShift = shift;
          std::memcpy(bestNibbles, nibbles, sizeof(nibbles));
        }
      }
    }
    prevFilter = bestFilter;
    prevShift = bestShift;
    u8* frame = out.data() + f * ADPCM_FRAME_BYTES;
    frame[0] = static_cast<u8>(bestShift | (bestFilter << 4));
    u8 flags = 0;
    if (static_cast<i64>(f) == options.loopStartFrame) flags |= ADPCM_FLAG_LOOP_START;
    if (f + 1 == frames) {
      if (options.end) flags |= ADPCM_FLAG_END;
      if (options.repeat) flags |= ADPCM_FLAG_END | ADPCM_FLAG_REPEAT;
    }
    frame[1] = flags;
    for (int i = 0; i < 14; ++i) frame[2 + i] = static_cast<u8>(bestNibbles[2 * i] | (bestNibbles[2 * i + 1] << 4));
    // The decoder's own history follows the frame as written.
    i16 decoded[28];
    Adpcm_DecodeFrame(frame, history, decoded);
  }
  return out;
}

std::vector<i16> Adpcm_DecodeAll(const u8* frames, size_t bytes) {
  const size_t n = bytes / ADPCM_FRAME_BYTES;
  std::vector<i16> out(n * 28);
  i32 history[2] = {0, 0};
  for (size_t f = 0; f < n; ++f) Adpcm_DecodeFrame(frames + f * ADPCM_FRAME_BYTES, history, out.data() + f * 28);
  return out;
}
