// Our ADPCM encoder, the resampler and the WAV files of the tools.
#include <gtest/gtest.h>

#include <cmath>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/resample.h"
#include "audiobuild/wav.h"
#include "platform/sndlib.h"
#include "platform/sndlib_support.h"

namespace {

using sndtest::kPi;
using sndtest::Tone;

// Signal-to-noise ratio in dB of `b` against the reference `a`, over samples `from` up to but not
// including `to`; both must hold at least `to` samples. With 1000 in `a` and 990 in `b`
// throughout, the power ratio is 1,000,000 / 100, which gives 40 dB. Equal inputs have no noise,
// and the tiny floor then keeps the division finite.
f64 SnrOver(const std::vector<i16>& a, const std::vector<i16>& b, size_t from, size_t to) {
  f64 signal = 0.0, noise = 0.0;
  for (size_t i = from; i < to; ++i) {
    signal += static_cast<f64>(a[i]) * a[i];
    const f64 d = static_cast<f64>(a[i]) - b[i];
    noise += d * d;
  }
  return 10.0 * std::log10(signal / (noise > 0.0 ? noise : 1e-9));
}

// One input and the lowest ratio, in dB, its decoded copy may have. Noise gets a lower bar than
// the tones, as a predicting coder gains little from samples that don't follow from the ones
// before.
struct SnrCase {
  const char* name;
  std::vector<i16> input;
  f64 atLeast;
};

TEST(AdpcmEncode, TonesChirpsAndNoiseDecodeCloseToTheInput) {
  std::vector<i16> noise(22050);
  u32 x = 99;
  // A fixed seed and wrapping 32-bit arithmetic give the same noise on every run. The upper 16
  // bits are reduced to 0..39999 and then shifted to -20000..19999; the signed cast lets the
  // subtraction go below zero.
  for (i16& v : noise) v = static_cast<i16>(static_cast<i32>((x = x * 1664525u + 1013904223u) >> 16) % 40000 - 20000);
  const SnrCase cases[] = {
      // name                   input                                        dB
      {"tone 440 Hz at 22050", Tone(440.0, 22050, 22050, 20000.0), 30.0},
      {"tone 1 kHz at 24000", Tone(1000.0, 24000, 24000, 20000.0), 30.0},
      {"chirp 100-4000 Hz", Tone(100.0, 22050, 22050, 20000.0, 4000.0), 30.0},
      {"white noise", noise, 20.0},
  };
  for (const SnrCase& c : cases) {
    const std::vector<u8> frames = Adpcm_Encode(c.input.data(), c.input.size());
    // Each ADPCM frame is 16 bytes for 28 samples.
    ASSERT_EQ(frames.size(), Adpcm_FrameCount(c.input.size()) * 16);
    const std::vector<i16> decoded = Adpcm_DecodeAll(frames.data(), frames.size());
    // Only as many samples as went in are compared, since the decoded audio comes in whole frames
    // and may run longer.
    const f64 snr = SnrOver(c.input, decoded, 0, c.input.size());
    EXPECT_GE(snr, c.atLeast) << c.name;
  }
}

TEST(AdpcmEncode, TheSameInputGivesTheSameBytes) {
  const std::vector<i16> chirp = Tone(50.0, 22050, 10000, 25000.0, 10000.0);
  EXPECT_EQ(Adpcm_Encode(chirp.data(), chirp.size()), Adpcm_Encode(chirp.data(), chirp.size()));
}

// The options list end, repeat and the frame of the loop start, where -1 sets no loop start.
struct FlagCase {
  const char* name;
  AdpcmEncodeOptions options;
  u8 loopFrame;  // the flags expected on frame 2
  u8 lastFrame;  // and on the last
};

TEST(AdpcmEncode, FlagsLandWhereAsked) {
  // 163 samples: five full frames and a sixth of 23 samples, so the flags of the last frame are
  // checked on a partly filled one.
  const std::vector<i16> tone = Tone(300.0, 22050, 28 * 6 - 5, 8000.0);
  const FlagCase cases[] = {
      // name           end   repeat loop   frame 2  last
      {"one-shot", {true, false, -1}, 0, ADPCM_FLAG_END},
      {"looped", {true, true, 2}, ADPCM_FLAG_LOOP_START, ADPCM_FLAG_END | ADPCM_FLAG_REPEAT},
      {"no end", {false, false, -1}, 0, 0},
      {"loop start last", {true, true, 5}, 0, ADPCM_FLAG_END | ADPCM_FLAG_REPEAT | ADPCM_FLAG_LOOP_START},
  };
  for (const FlagCase& c : cases) {
    const std::vector<u8> frames = Adpcm_Encode(tone.data(), tone.size(), c.options);
    ASSERT_EQ(frames.size(), 6u * 16) << c.name;
    for (size_t f = 0; f < 6; ++f) {
      // Frames other than 2 and 5 must carry no flags. When the loop starts on the last frame, its
      // flag joins the end flags there instead of replacing them.
      const u8 want = f == 5 ? c.lastFrame : f == 2 ? c.loopFrame : 0;
      // The flags are the second byte of each frame.
      EXPECT_EQ(frames[f * 16 + 1], want) << c.name << ", frame " << f;
    }
  }
}

TEST(Resample, A1kHzToneAt48kHzBecomesTheSameToneAt22050) {
  // Sampled from time 0 at both rates.
  auto at = [](u32 rate, size_t count) {
    std::vector<i16> s(count);
    for (size_t i = 0; i < count; ++i)
      s[i] = static_cast<i16>(std::lround(12000.0 * Resample_Sin(2.0 * kPi * 1000.0 * static_cast<f64>(i) / rate)));
    return s;
  };
  const std::vector<i16> high = at(48000, 48000);
  // One second in and one second out: 48,000 samples become 22,050.
  const std::vector<i16> low = Resample(high.data(), high.size(), 48000, 22050);
  ASSERT_EQ(low.size(), 22050u);
  const std::vector<i16> direct = at(22050, 22050);
  // The ends are left out, where a resampling filter reaches past the input. Comparing sample by
  // sample checks timing as well as pitch: a delay of one output sample would turn the 1 kHz tone
  // by 0.285 rad and leave only about 11 dB.
  EXPECT_GT(SnrOver(direct, low, 100, 21900), 40.0);
  EXPECT_EQ(Resample(high.data(), high.size(), 48000, 22050), low);
}

TEST(Wav, BuildAndParseRoundTripAndOtherFormatsAreRefused) {
  WavData w;
  w.rate = 22050;
  w.channels = 2;
  // Three stereo frames, with both extremes of the 16-bit range, so a lost sign or a clipped value
  // would show.
  w.samples = {1, -2, 300, -32768, 32767, 0};
  std::vector<u8> bytes = Wav_Build(w);
  WavData back;
  std::string error;
  ASSERT_TRUE(Wav_Parse(bytes.data(), bytes.size(), &back, &error)) << error;
  EXPECT_EQ(back.rate, w.rate);
  EXPECT_EQ(back.channels, w.channels);
  EXPECT_EQ(back.samples, w.samples);
  // Byte 20 is the low byte of the format tag in the WAV header.
  bytes[20] = 3;  // a float format
  EXPECT_FALSE(Wav_Parse(bytes.data(), bytes.size(), &back, &error));
  EXPECT_EQ(error, "not PCM");
  bytes.resize(30);
  EXPECT_FALSE(Wav_Parse(bytes.data(), bytes.size(), &back, &error));
}

}  // namespace
