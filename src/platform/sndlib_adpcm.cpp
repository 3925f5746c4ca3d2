// The 4-bit ADPCM frame decoder (docs/formats/adpcm.md).
#include "platform/sndlib.h"
#include "platform/sndlib_local.h"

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

// Disc data can hold anything: shifts past 12 decode as 12, filters past 4
// as 0. The nibbles' part, low nibble first: a signed nibble in the top
// four bits of 16, shifted down. -> the filter.
i32 Parts(const u8* frame, i32* part) {
  i32 shift = frame[0] & 0x0F;
  if (shift > 12) shift = 12;
  i32 filter = frame[0] >> 4;
  if (filter > 4) filter = 0;
  for (int i = 0; i < ADPCM_FRAME_SAMPLES / 2; ++i) {
    const u8 byte = frame[2 + i];
    part[2 * i] = static_cast<i32>(static_cast<i16>(static_cast<u16>((byte & 0x0F) << 12))) >> shift;
    part[2 * i + 1] = static_cast<i32>(static_cast<i16>(static_cast<u16>((byte & 0xF0) << 8))) >> shift;
  }
  return filter;
}

void DecodeParts(i32 filter, const i32* part, i32 history[2], i16* out) {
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

constexpr i32 kFilters[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

}  // namespace

void Adpcm_DecodeFrame(const u8* frame, i32 history[2], i16 out[ADPCM_FRAME_SAMPLES]) {
  i32 part[ADPCM_FRAME_SAMPLES];
  DecodeParts(Parts(frame, part), part, history, out);
}

namespace sndlib {

// Two frames of two channels at once: each sample depends on the one
// before, so one frame alone waits on that chain; two chains side by side
// keep the processor busy. Same results as two Adpcm_DecodeFrame calls.
void Adpcm_DecodeFramePair(const u8* frameA, i32 historyA[2], i16* outA, const u8* frameB, i32 historyB[2],
                           i16* outB) {
  i32 partA[ADPCM_FRAME_SAMPLES], partB[ADPCM_FRAME_SAMPLES];
  const i32 fa = Parts(frameA, partA), fb = Parts(frameB, partB);
  const i32 a0 = kFilters[fa][0], a1 = kFilters[fa][1], b0 = kFilters[fb][0], b1 = kFilters[fb][1];
  i32 ha1 = historyA[0], ha2 = historyA[1], hb1 = historyB[0], hb2 = historyB[1];
  u32 outside = 0;
  for (int i = 0; i < ADPCM_FRAME_SAMPLES; ++i) {
    const i32 sa = partA[i] + ((a0 * ha1 + a1 * ha2) >> 6);
    const i32 sb = partB[i] + ((b0 * hb1 + b1 * hb2) >> 6);
    outside |= (static_cast<u32>(sa + 32768) > 65535u) | (static_cast<u32>(sb + 32768) > 65535u);
    outA[i] = static_cast<i16>(sa);
    outB[i] = static_cast<i16>(sb);
    ha2 = ha1;
    ha1 = sa;
    hb2 = hb1;
    hb1 = sb;
  }
  if (outside) {
    // One of them left 16 bits: both again, clamped, one by one.
    DecodeParts(fa, partA, historyA, outA);
    DecodeParts(fb, partB, historyB, outB);
    return;
  }
  historyA[0] = ha1;
  historyA[1] = ha2;
  historyB[0] = hb1;
  historyB[1] = hb2;
}

}  // namespace sndlib
