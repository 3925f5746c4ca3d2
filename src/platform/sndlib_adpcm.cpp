// The 4-bit ADPCM frame decoder (docs/formats/adpcm.md).
#include "platform/sndlib.h"

namespace {

// One prediction filter: sample = part + (K0 x last + K1 x the one before)
// >> 6 (a floor division by 64), clamped to 16 bits. The filter is a
// template argument so its constants fold into the loop.
template <i32 K0, i32 K1>
void Predict(const i32* part, i32 history[2], i16* out) {
  // Samples rarely leave 16 bits: the frame is first decoded without the
  // clamp (which would lengthen the chain from one sample to the next) and
  // only decoded again with it when a sample did.
  i32 h1 = history[0], h2 = history[1];
  u32 outside = 0;
  for (int i = 0; i < ADPCM_FRAME_SAMPLES; ++i) {
    const i32 s = part[i] + ((K0 * h1 + K1 * h2) >> 6);
    outside |= static_cast<u32>(s + 32768) > 65535u;
    out[i] = static_cast<i16>(s);
    h2 = h1;
    h1 = s;
  }
  if (outside) {
    h1 = history[0];
    h2 = history[1];
    for (int i = 0; i < ADPCM_FRAME_SAMPLES; ++i) {
      i32 s = part[i] + ((K0 * h1 + K1 * h2) >> 6);
      s = s > 32767 ? 32767 : s < -32768 ? -32768 : s;
      out[i] = static_cast<i16>(s);
      h2 = h1;
      h1 = s;
    }
  }
  history[0] = h1;
  history[1] = h2;
}

}  // namespace

void Adpcm_DecodeFrame(const u8* frame, i32 history[2], i16 out[ADPCM_FRAME_SAMPLES]) {
  // Disc data can hold anything: shifts past 12 decode as 12, filters past
  // 4 as 0.
  i32 shift = frame[0] & 0x0F;
  if (shift > 12) shift = 12;
  i32 filter = frame[0] >> 4;
  if (filter > 4) filter = 0;
  // The nibbles' part, low nibble first: a signed nibble in the top four
  // bits of 16, shifted down.
  i32 part[ADPCM_FRAME_SAMPLES];
  for (int i = 0; i < ADPCM_FRAME_SAMPLES / 2; ++i) {
    const u8 byte = frame[2 + i];
    part[2 * i] = static_cast<i32>(static_cast<i16>(static_cast<u16>((byte & 0x0F) << 12))) >> shift;
    part[2 * i + 1] = static_cast<i32>(static_cast<i16>(static_cast<u16>((byte & 0xF0) << 8))) >> shift;
  }
  switch (filter) {
    case 0:
      // No prediction: the part is already within 16 bits.
      for (int i = 0; i < ADPCM_FRAME_SAMPLES; ++i) out[i] = static_cast<i16>(part[i]);
      history[0] = part[ADPCM_FRAME_SAMPLES - 1];
      history[1] = part[ADPCM_FRAME_SAMPLES - 2];
      break;
    case 1: Predict<60, 0>(part, history, out); break;
    case 2: Predict<115, -52>(part, history, out); break;
    case 3: Predict<98, -55>(part, history, out); break;
    default: Predict<122, -60>(part, history, out); break;
  }
}
