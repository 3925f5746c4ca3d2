// The ADPCM frame decoder against hand-computed frames.
#include <gtest/gtest.h>

#include "platform/sndlib.h"

namespace {

struct DecodeCase {
  const char* name;
  u8 header;     // shift (low nibble), filter (high nibble)
  u8 nibbles;    // every data byte: sample 2k in the low nibble, 2k+1 in the high
  i32 h1, h2;    // history: the last sample, the one before
  i32 out0, out1;
};

// sample = (nibble << 12) >> shift + (k0 x h1 + k1 x h2) >> 6, clamped.
const DecodeCase kCases[] = {
    //  name                  header nibbles    h1      h2     out0    out1
    {"filter0_shift0",         0x00,  0x11,       0,      0,   4096,   4096},
    {"filter0_shift12",        0x0C,  0x77,       0,      0,      7,      7},
    {"low_nibble_first",       0x0C,  0x71,       0,      0,      1,      7},
    {"most_negative_nibble",   0x00,  0x88,       0,      0, -32768, -32768},
    {"negative_shift4",        0x04,  0xFF,       0,      0,   -256,   -256},
    {"filter1",                0x1C,  0x00,    1000,      0,    937,    878},
    {"filter2",                0x2C,  0x00,    1000,    500,   1390,   1685},
    {"filter3_negative",       0x3C,  0x00,   -1000,      0,  -1532,  -1487},
    {"filter4",                0x4C,  0x00,    2000,   1000,   2875,   3605},
    {"clamp_high",             0x40,  0x77,   32767,  32767,  32767,  32767},
    {"clamp_low",              0x10,  0x88,  -32768,      0, -32768, -32768},
    {"shift13_is_12",          0x0D,  0x77,       0,      0,      7,      7},
    {"shift15_is_12",          0x0F,  0x77,       0,      0,      7,      7},
    {"filter5_is_0",           0x5C,  0x11,    1000,    500,      1,      1},
    {"filter15_is_0",          0xFC,  0x11,    1000,    500,      1,      1},
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheHandComputedSamplesAndHistory) {
  const DecodeCase& c = GetParam();
  u8 frame[ADPCM_FRAME_BYTES];
  frame[0] = c.header;
  frame[1] = ADPCM_FLAG_END | ADPCM_FLAG_REPEAT;  // flags never change the samples
  for (int i = 2; i < ADPCM_FRAME_BYTES; ++i) frame[i] = c.nibbles;
  i32 history[2] = {c.h1, c.h2};
  i16 out[ADPCM_FRAME_SAMPLES];
  Adpcm_DecodeFrame(frame, history, out);
  EXPECT_EQ(out[0], c.out0);
  EXPECT_EQ(out[1], c.out1);
  EXPECT_EQ(history[0], out[27]);
  EXPECT_EQ(history[1], out[26]);
}

INSTANTIATE_TEST_SUITE_P(Frames, DecodeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
